/*
 * Checks temperature readings by their rate of change and turns accepted ones into a power
 * correction. Both classes keep state between calls, so readings must come in time order.
 */
#include "cooling/regulator.h"

#include <cmath>

#include "platform/debug_log.h"

namespace oru {
namespace {

constexpr const char* kLogName = "CCameraCool::AutoTemp";

}  // namespace

std::optional<float> RateFilter::Take(float temperature, uint32_t nowMs, float limit) {
    float rate = 0;
    // A camera's temperature is exactly 0 until its source has first been read.
    if (uiLastTick != 0 && fPrevTemp != 0) {
        // Unsigned subtraction stays right when the tick counter wraps.
        const uint32_t elapsedMs = nowMs - uiLastTick;
        rate = (temperature - fPrevTemp) * 1000 / elapsedMs;
        DebugLog(kLogName, "fPreTemp%.2f, now_temp%.2f, deltaMs %d, %.3fC/S\n", fPrevTemp,
                 temperature, elapsedMs, rate);
        if (std::abs(rate) >= limit) {
            // The state stays as it was, so the next reading is measured from the last accepted
            // one. With a limit of 2, a lasting 5 °C jump is refused after 1.8 s (2.8 °C/s) but
            // accepted after 3.6 s (1.4 °C/s).
            return std::nullopt;
        }
    }
    fPrevTemp = temperature;
    uiLastTick = nowMs;
    return rate;
}

float CoolerPid::Step(float target, float temperature) {
    const float error = target - temperature;
    fIntegral += error;
    const float p = error * fKp;
    const float i = fIntegral * fKi;
    // The first step after a reset has no earlier error, and so no derivative.
    const float d = fPrevErr ? (error - *fPrevErr) * fKd : 0;
    const float output = p + i + d;
    DebugLog(kLogName, "T%.2f p%.2f i%.2f d%.2f cur%.2f\n", temperature, p, i, d, output);
    fPrevErr = error;
    return output;
}

}  // namespace oru
