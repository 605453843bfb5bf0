// The log and the time limits that every shape of capture loop has.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/debug_log.h"

namespace oru {

// A single exposure is tried again only within this time of its start.
constexpr uint32_t kSnapLimitMs = 1000;

template <typename... Args>
void LogCapture(std::string_view format, const Args&... args) {
    DebugLog("WorkingFunc", format, args...);
}

// The wait for a frame whose exposure is longer than the frame period.
inline int ExposureWaitMs(int64_t exposureUs) {
    return static_cast<int>(exposureUs / 1000) + (exposureUs < 1'000'000 ? 1000 : 2000);
}

}  // namespace oru
