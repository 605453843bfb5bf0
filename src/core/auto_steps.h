// The measurements and arithmetic behind automatic exposure, gain and white balance.
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <span>

#include "core/imaging/frame_geometry.h"
#include "core/imaging/image_proc.h"

namespace oru {

// The brightness, 1 to 255, that the middle of a received frame will have in the caller's image.
// Nothing for a frame too small to sample. `jitter` moves the samples over the colour cell.
std::optional<int> MeasureBrightness(std::span<const uint8_t> frame, const FrameGeometry& geometry,
                                     std::minstd_rand& jitter);

struct Colour {
    int red;
    int green;
    int blue;
};

// The colour of a received frame on the 8-bit scale. Blocks count by their texture, so that a plain
// background does not decide it.
Colour MeasureColour(const ImageProc& imgProc, std::span<const uint8_t> frame,
                     const FrameGeometry& geometry);

// Whether red and blue both lie within `percent` of green.
bool IsBalanced(const Colour& colour, int percent);

// The white-balance setting that brings a channel to the level of green.
int BalanceChannel(int setting, int level, int green);

}  // namespace oru
