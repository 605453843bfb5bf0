// How a camera's request log shows a long exposure that the host times.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "sim/registers.h"
#include "sim/sim.h"

namespace oru::test {

inline bool IsSoftTriggerWrite(const sim::Request& r, bool raised) {
    return r.code == sim::kWriteFpga && r.value == sim::fpga::kSoftTrigger.reg &&
           ((r.index & sim::fpga::kSoftTrigger.mask) != 0) == raised;
}

inline bool BeginsLongExposure(const sim::Request& r) {
    return r.code == sim::kLongExpOn || IsSoftTriggerWrite(r, true);
}

// After it the camera sends the frame.
inline bool EndsLongExposure(const sim::Request& r) {
    return r.code == sim::kLongExpOff || IsSoftTriggerWrite(r, false);
}

// The closing steps of a stopped exposure end it, so that the frame comes, before the capture
// thread stops the stream at its end.
inline void ExpectEndedBeforeTheStreamStops(const std::vector<sim::Request>& sentSinceTheStop) {
    const auto ending = std::ranges::find_if(sentSinceTheStop, EndsLongExposure);
    const auto streamStop =
        std::ranges::find(sentSinceTheStop, sim::kStopStream, &sim::Request::code);
    EXPECT_NE(ending, sentSinceTheStop.end());
    EXPECT_LT(ending, streamStop);
}

}  // namespace oru::test
