// The shutter of the Hazel and Holly sensors.
#pragma once

#include <algorithm>
#include <cstdint>

#include "cameras/common/timing.h"

namespace oru {

// For a sensor that exposes `extraUs` beyond the programmed lines and counts them in 20 bits. A
// frame that the exposure lengthens is exposed from line 0.
constexpr Shutter ShutterWithExtraTime(int64_t us, float lineUs, float extraUs, int frameLines,
                                       int frameTimeUs) {
    constexpr int kMaxSensorFrameLines = 0xFFFFF;
    const int lines = Trunc((Single(us) - extraUs) / lineUs);
    if (us > frameTimeUs) {
        return {std::min(lines, kMaxSensorFrameLines - 1) + 1, 0};
    }
    return {frameLines, frameLines - std::max(lines, 1)};
}

}  // namespace oru
