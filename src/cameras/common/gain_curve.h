// The gain of sensors whose analogue code divides the signal's scale, and which go on from there in
// digital steps. Gains are in tenths of a decibel.
#pragma once

#include <cmath>

#include "cameras/common/timing.h"

namespace oru {

constexpr int kDigitalGainStep = 60;

// The fewest digital steps that leave at most `analogueLimit` to the amplifier.
constexpr int DigitalGainSteps(int gain, int analogueLimit) {
    return gain > analogueLimit ? (gain - analogueLimit + kDigitalGainStep - 1) / kDigitalGainStep
                                : 0;
}

// The code for an amplifier that multiplies by fullScale / (fullScale - code).
inline int AnalogueGainCode(double gain, int fullScale) {
    return Trunc(fullScale - fullScale * std::pow(10.0, -gain / 200.0));
}

}  // namespace oru
