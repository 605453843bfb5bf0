// The long exposure of the Acacia and Hornbeam cameras, which lasts while the FPGA's soft trigger
// is held.
#pragma once

#include <cstdint>
#include <functional>

#include "cameras/common/capture_loop.h"

namespace oru {

constexpr int64_t kHeldExposureUs = 2'000'000;  // the shortest one

constexpr CaptureProfile kHeldExposureCapture{
    .longFrameWaitMs = 2000,
    .longWaitCoversPeriod = true,
    .logsBufferStatus = false,
    .carriesReloadCount = true,
};

// The time between raising the trigger and dropping it. A sensor that rests meanwhile is put to
// rest soon after the start and woken shortly before the end.
void TimeHeldExposure(LongExposure& exposure, bool buffered, const std::function<void()>& rest = {},
                      const std::function<void()>& wake = {});

}  // namespace oru
