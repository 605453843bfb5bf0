#pragma once

#include "cameras/common/capture_loop.h"

namespace oru {

// For sensors whose chunks follow each other closely, so that a late one means a lost frame.
constexpr CaptureProfile kShortWaitCapture{
    .waits = {.rule = ChunkWaits::Rule::kCapped, .ms = 100, .abortsOnFailure = true},
    .longWaits = {.rule = ChunkWaits::Rule::kFixed, .ms = 200, .abortsOnFailure = true},
};

}  // namespace oru
