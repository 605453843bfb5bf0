#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "core/imaging/bit_plane.h"
#include "core/imaging/frame_geometry.h"
#include "core/imaging/sensor_window.h"

namespace oru {

// The defects of one window.
struct Defects {
    BitPlane pHPCMapROI;         // the single hot pixels; bad rows and columns are taken out
    std::vector<int> pHPCList;   // their indices, ascending; cut off if there are too many
    std::vector<bool> pBadRows;  // one flag for each row
    std::vector<bool> pBadCols;
};

// The defective pixels that the camera's maker found, and their repair.
class HotPixelMap {
public:
    // One bit for each pixel, lowest bit first, in rows without padding. Frames stay as they are
    // until the next AdjustHPCTable.
    void Load(std::span<const uint8_t> bitmap, int sensorWidth, int sensorHeight);
    void AdjustHPCTable(const SensorWindow& window);

    // Leaves a frame alone whose size is not that of the window. `distance` is that to the nearest
    // pixel of the same colour, and `bitDepth` that of the sensor.
    void RemoveHotPixels(std::span<uint8_t> frame, const FrameGeometry& geometry, int distance,
                         int bitDepth) const;

private:
    mutable std::mutex csHPC;  // guards the rest
    BitPlane pHPCMapFull;
    std::optional<SensorWindow> mapped;
    Defects defects;
};

}  // namespace oru
