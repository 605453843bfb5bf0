// The arithmetic of temperature regulation, apart from the camera.
#pragma once

#include <cstdint>
#include <optional>

namespace oru {

// Drops readings that moved faster than a sensor's temperature can.
class RateFilter {
public:
    // °C/s since the last reading that was taken, or nothing if that reaches `limit`.
    std::optional<float> Take(float temperature, uint32_t nowMs, float limit);

private:
    uint32_t uiLastTick = 0;  // 0: no reading yet
    float fPrevTemp = -100;
};

class CoolerPid {
public:
    static constexpr float fKp = 0.2f;
    static constexpr float fKi = 0.0f;
    static constexpr float fKd = 0.6f;

    // The percentage to take off the power; negative when the sensor is too warm.
    float Step(float target, float temperature);

private:
    std::optional<float> fPrevErr;
    float fIntegral = 0;
};

}  // namespace oru
