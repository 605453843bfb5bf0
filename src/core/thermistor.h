// The cameras' NTC thermistor, of 10 kΩ at 25 °C.
#pragma once

#include <optional>

namespace oru {

// °C for what an ADC of `adcBits` bits reads across the thermistor. Nothing outside -50 to 113 °C,
// which is also what an open or shorted thermistor gives.
std::optional<float> ThermistorToTemp(int value, int adcBits);

}  // namespace oru
