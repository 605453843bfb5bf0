// A sensor on a thermo-electric cooler. Time is counted in readings, so that the loop behaves the
// same under any clock.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace oru::sim {

struct Cooler {
    // Code 255 is off, and 40 is full power.
    void SetCode(double code) { drive = std::clamp((255 - code) / (255 - 40), 0.0, 1.0); }
    // The FPGA's value rises with the power: 14 is off, and 199 is full power.
    void SetFpgaValue(double value) { drive = std::clamp((value - 14) / (199 - 14), 0.0, 1.0); }

    void Step(double limit) {
        constexpr double kFullPowerDrop = 45;  // degrees below ambient
        const double settled = ambient - kFullPowerDrop * drive;
        celsius += std::clamp((settled - celsius) * 0.3, -limit, limit);
    }

    // A 10 kilo-ohm thermistor against a 10 kilo-ohm resistor: 8 bits, shifted left by 4.
    uint16_t ThermistorWord() const {
        const double x = 1 / (celsius + 273.15) - 1 / 298.15;
        const double ratio = std::exp((3910 - 150000 * x) * x);
        return static_cast<uint16_t>(std::lround(256 * ratio / (1 + ratio)) << 4);
    }

    double ambient = 0;
    double celsius = 0;
    double drive = 0;  // 0 to 1
};

}  // namespace oru::sim
