#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <span>

#include "core/imaging/bit_plane.h"
#include "core/imaging/defects.h"
#include "core/imaging/frame_geometry.h"
#include "core/imaging/sensor_window.h"

namespace oru {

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
