// The defective pixels of one window, and their repair. Throughout, `distance` is that to the
// nearest pixel of the same colour.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/imaging/bit_plane.h"
#include "core/imaging/frame_geometry.h"

namespace oru {

struct Defects {
    BitPlane pHPCMapROI;         // the single hot pixels; bad rows and columns are taken out
    std::vector<int> pHPCList;   // their indices, ascending; cut off if there are too many
    std::vector<bool> pBadRows;  // one flag for each row
    std::vector<bool> pBadCols;
};

// Replaces the single pixels that stand out in this frame, then the bad rows, then the bad columns.
// `bitDepth` is that of the sensor.
void RepairDefects(std::span<uint8_t> frame, const FrameGeometry& geometry, const Defects& defects,
                   int distance, int bitDepth);

// Replaces each listed pixel, whatever its value, by the mean of its neighbours left and right.
void InterpolatePixels(std::span<uint8_t> frame, const FrameGeometry& geometry,
                       std::span<const int> indices, int distance);

}  // namespace oru
