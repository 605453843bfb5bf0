#pragma once

#include <cstdint>
#include <optional>

#include "api/model_row.h"
#include "support/image.h"

namespace oru::test {

// Which frame of the simulator's pattern gives this image, worked out pixel by pixel for neutral
// controls. The edge is left out: markers and the rules for missing neighbours reach into it.
std::optional<uint32_t> FrameShownBy(const Image& image, const ModelRow& model, int softwareBin);

}  // namespace oru::test
