/*
 * Measures the brightness and colour of a received frame and works out white-balance settings from
 * them. Brightness is the mean of a sparse grid over the middle of the frame. Colour comes from 16
 * x 16 blocks weighted by texture; IsBalanced then judges it and BalanceChannel corrects one
 * channel at a time against green. Nothing is kept between calls except the caller's random
 * generator.
 */
#include "core/auto_steps.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "core/imaging/samples.h"
#include "platform/debug_log.h"

namespace oru {
namespace {

constexpr int kGridColumns = 64;
constexpr int kGridRows = 48;
constexpr int kBlocksPerSide = 16;

using Blocks = std::array<BlockRGB, size_t{kBlocksPerSide} * kBlocksPerSide>;

// A point of the sampling grid along one axis, if it falls in the middle three fifths.
std::optional<int> GridPoint(int index, int points, int size, std::minstd_rand& jitter) {
    const float step = static_cast<float>(size) / static_cast<float>(points);
    const int position =
        static_cast<int>(static_cast<float>(index) * step) + static_cast<int>(jitter() & 1);
    // At a width of 3008 the points lie 47 apart and 601 to 2406 is kept: index 12 (564) falls
    // out, 13 (611) to 51 (2397) stay.
    if (position < size / 5 || position > 4 * size / 5) {
        return std::nullopt;
    }
    return position;
}

int WeightedLevel(const Blocks& blocks, size_t channel) {
    int texture = 0;
    for (const BlockRGB& block : blocks) {
        texture += block.dev[channel];
    }
    float level = 0;
    if (texture == 0) {
        // A frame without texture gives every block a weight of 0, so the first block's mean
        // stands in for the sum.
        level = static_cast<float>(blocks[0].mean[channel]);
    }
    for (const BlockRGB& block : blocks) {
        // The 1 added to the divisor pulls the level slightly down: blocks of mean 100 and 40 with
        // deviations 30 and 10 give 3400 / 41, cut to 82.
        level += static_cast<float>(block.mean[channel] * block.dev[channel]) /
                 static_cast<float>(texture + 1);
    }
    if (level <= 0) {
        DebugLog("CCameraBase::AutoWB_RAW", "err1\n");
    }
    return static_cast<int>(level);
}

}  // namespace

std::optional<int> MeasureBrightness(std::span<const uint8_t> frame, const FrameGeometry& geometry,
                                     std::minstd_rand& jitter) {
    const int width = geometry.WireWidth();
    const int height = geometry.WireHeight();
    int sum = 0;
    int count = 0;
    for (int i = 0; i < kGridColumns; ++i) {
        const std::optional<int> x = GridPoint(i, kGridColumns, width, jitter);
        // A column outside the middle leaves x empty, which ends this loop before its first row.
        for (int j = 0; x && j < kGridRows; ++j) {
            if (const std::optional<int> y = GridPoint(j, kGridRows, height, jitter)) {
                sum += HighByte(frame, static_cast<size_t>(*y) * width + *x, geometry.layout);
                ++count;
            }
        }
    }
    if (count == 0) {
        return std::nullopt;
    }
    // The 1 keeps a black frame from giving 0.
    int mean = sum / count + 1;
    // An 8-bit software bin adds its samples. What is left of a hardware bin counts at any depth.
    if (!geometry.Is16Bit() || geometry.sensorBin > 1) {
        // A software bin of 2 turns 60 into 240; 70 would become 280 and is capped below.
        mean *= geometry.softwareBin * geometry.softwareBin;
    }
    return std::min(mean, 255);
}

Colour MeasureColour(const ImageProc& imgProc, std::span<const uint8_t> frame,
                     const FrameGeometry& geometry) {
    const int width = geometry.WireWidth();
    const int height = geometry.WireHeight();
    Blocks blocks{};
    auto* block = blocks.begin();
    for (int row = 0; row < kBlocksPerSide; ++row) {
        // Multiplying before dividing keeps rounding from building up across the block starts.
        for (int column = 0; column < kBlocksPerSide; ++column) {
            *block++ = imgProc.GetBlockRGB(frame, geometry, column * width / kBlocksPerSide,
                                           row * height / kBlocksPerSide, width / kBlocksPerSide,
                                           height / kBlocksPerSide);
        }
    }
    return {WeightedLevel(blocks, 0), WeightedLevel(blocks, 1), WeightedLevel(blocks, 2)};
}

// Multiplying out avoids a division by green, which may be 0. With green at 100 and 10 percent,
// levels from 90 to 110 pass.
bool IsBalanced(const Colour& colour, int percent) {
    return std::abs(colour.green - colour.red) * 100 <= percent * colour.green &&
           std::abs(colour.green - colour.blue) * 100 <= percent * colour.green;
}

int BalanceChannel(int setting, int level, int green) {
    // Setting 50 with green 120 and level 99 gives 60. The 1 added keeps a black channel from
    // dividing by 0.
    const int next = green * setting / (level + 1);
    // Truncation would keep a small setting from ever rising.
    return next <= setting && green > level && setting < 5 ? next + 1 : next;
}

}  // namespace oru
