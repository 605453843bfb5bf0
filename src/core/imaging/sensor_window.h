#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/imaging/frame_geometry.h"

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

// One offset for each phase, and no overlap.
constexpr BinBayerOffsets PhaseOffsets(int8_t evenX, int8_t evenY, int8_t oddX, int8_t oddY) {
    BinBayerOffsets offsets;
    offsets.x[0] = evenX;
    offsets.y[0] = evenY;
    offsets.x[1] = oddX;
    offsets.y[1] = oddY;
    return offsets;
}

// The part of the sensor that a frame shows: what a full-sensor map must be cut and binned to.
struct SensorWindow {
    int startX = 0;  // unbinned pixels
    int startY = 0;
    int wireWidth = 0;  // samples as the camera delivers them
    int wireHeight = 0;
    int sensorBin = 1;
    bool bBinSum = false;  // the sensor's bin adds rather than averages
    BinBayerOffsets offsets;

    constexpr int UnbinnedWidth() const { return wireWidth * sensorBin; }
    constexpr int UnbinnedHeight() const { return wireHeight * sensorBin; }
    constexpr size_t WireSamples() const { return static_cast<size_t>(wireWidth) * wireHeight; }
    constexpr bool Fits(const FrameGeometry& geometry) const {
        return wireWidth == geometry.WireWidth() && wireHeight == geometry.WireHeight();
    }
    constexpr bool Contains(int x, int y) const {
        return x >= 0 && x < wireWidth && y >= 0 && y < wireHeight;
    }
    // The sensor's index of the first pixel in the window's unbinned row `y`.
    constexpr int64_t RowStart(int y, int sensorWidth) const {
        return (int64_t{startY} + y) * sensorWidth + startX;
    }
    // The column or row that the sensor bins an unbinned one into. It keeps the Bayer phase.
    constexpr int Binned(int position, int8_t offset) const {
        const int shifted = position + (offset == BinBayerOffsets::kNone ? 0 : offset);
        return shifted / (2 * sensorBin) * 2 + position % 2;
    }

    bool operator==(const SensorWindow&) const = default;
};

}  // namespace oru
