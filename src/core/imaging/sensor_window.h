#pragma once

#include <array>
#include <cstdint>

namespace oru {

// Where a sensor that bins with shifted or overlapping groups takes its pixels from. Even entries
// serve even columns and rows, odd entries odd ones. kNone counts as 0 in the first entry of a
// phase and ends the phase's list anywhere else.
struct BinBayerOffsets {
    static constexpr int8_t kNone = 127;
    std::array<int8_t, 8> x{kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone};
    std::array<int8_t, 8> y{kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone};

    bool operator==(const BinBayerOffsets&) const = default;
};

// The part of the sensor that a frame shows: what a full-sensor map must be cut and binned to.
struct SensorWindow {
    int startX = 0;  // unbinned pixels
    int startY = 0;
    int wireWidth = 0;  // samples as the camera delivers them
    int wireHeight = 0;
    int sensorBin = 1;
    bool bBinSum = false;  // the sensor's bin adds rather than averages
    BinBayerOffsets offsets;

    bool operator==(const SensorWindow&) const = default;
};

}  // namespace oru
