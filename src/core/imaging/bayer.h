// The colour filter of a sensor, and the white balance that makes up for it.
#pragma once

#include <algorithm>
#include <cstdint>

namespace oru {

enum class Channel { kRed, kGreen, kBlue };

// A Bayer pattern, given by the place of red in its 2 x 2 cell. Blue lies diagonally opposite.
struct alignas(2) BayerPattern {
    bool redInOddColumn = false;
    bool redInOddRow = false;

    constexpr bool IsRedRow(int y) const { return (y % 2 != 0) == redInOddRow; }
    constexpr Channel At(int x, int y) const {
        const bool redColumn = (x % 2 != 0) == redInOddColumn;
        if (redColumn != IsRedRow(y)) {
            return Channel::kGreen;
        }
        return redColumn ? Channel::kRed : Channel::kBlue;
    }
    constexpr BayerPattern Flipped(bool vflip, bool hflip) const {
        return {redInOddColumn != hflip, redInOddRow != vflip};
    }
};

// Software white balance: the gains of red and blue in fiftieths.
struct alignas(2) WhiteBalance {
    static constexpr int kNeutral = 50;
    uint8_t red = kNeutral;
    uint8_t blue = kNeutral;

    constexpr bool IsActive() const { return red != kNeutral || blue != kNeutral; }
    static constexpr int Scale(int sample, int gain) {
        return std::min(sample * gain / kNeutral, 255);
    }
};

}  // namespace oru
