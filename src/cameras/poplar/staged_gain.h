// The gain of the sensors that amplify in up to three stages: a high conversion gain, an
// analogue code and digital steps. Gains are in tenths of a decibel.
#pragma once

#include <cstdint>

#include "cameras/common/gain_curve.h"

namespace oru {

struct StagedGain {
    bool highRange;
    int analogueCode;
    int digitalSteps;
    int digitalCode;  // the steps in the high nibble, where most sensors take them
};

// From `highRangeFrom` on, the conversion gain does that much; 0 for a sensor without one. What is
// above `analogueLimit` is made up in whole digital steps.
inline StagedGain SplitGain(int gain, int highRangeFrom, int analogueLimit, int fullScale = 4095) {
    const bool highRange = gain >= highRangeFrom;
    const int steps = DigitalGainSteps(gain, analogueLimit);
    const int analogue = gain - steps * kDigitalGainStep - (highRange ? highRangeFrom : 0);
    return {highRange, AnalogueGainCode(analogue, fullScale), steps, steps << 4};
}

// The Yew and Chestnut sensors also tune their amplifier to the band that the gain lies in.
struct GainBand {
    uint8_t range;
    uint8_t tuning;
    bool isTop = false;
};

constexpr GainBand GainBandOf(int gain) {
    if (gain < 100) {
        return gain < 60 ? GainBand{0x00, 0x08} : GainBand{0x04, 0x0A};
    }
    if (gain < 280) {
        return gain < 160 ? GainBand{0x01, 0x08} : GainBand{0x05, 0x0A};
    }
    return {0x05, 0x0C, true};
}

}  // namespace oru
