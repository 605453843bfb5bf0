#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "core/auto_steps.h"

namespace oru {

// The colour of a picture of blue, green and red bytes, from 16 x 16 blocks that count by how much
// they vary. Nothing if it is too small to have that many.
std::optional<Colour> MeasurePicture(std::span<const uint8_t> bgr, int width, int height);

}  // namespace oru
