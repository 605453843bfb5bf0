/*
 * Works out a picture's red, green and blue levels for the white balance. MeasurePicture runs
 * WeightedMean once for each colour, on a view that starts at that colour's first byte, and
 * WeightedMean weighs the means from MeasureBlock by their deviations.
 */
#include "cameras/elm/beech_colour.h"

#include <array>
#include <cstdlib>

#include "cameras/common/timing.h"

namespace oru {
namespace {

constexpr int kBlocksPerSide = 16;
constexpr size_t kPixelBytes = 3;

// One colour of a picture.
struct Plane {
    int At(int x, int y) const { return bytes[kPixelBytes * (y * width + x)]; }

    std::span<const uint8_t> bytes;
    int width;
    int height;
};

struct Block {
    int mean;
    int deviation;
};

Block MeasureBlock(const Plane& plane, int left, int top) {
    const int width = plane.width / kBlocksPerSide;
    const int height = plane.height / kBlocksPerSide;
    const auto meanDistanceFrom = [&](int level) {
        int sum = 0;
        for (int y = top; y < top + height; ++y) {
            for (int x = left; x < left + width; ++x) {
                sum += std::abs(plane.At(x, y) - level);
            }
        }
        return sum / (width * height);
    };
    // The 1 keeps a flat block from losing all weight: if its bytes are all 100, the mean is 101
    // and the deviation 1.
    const int mean = meanDistanceFrom(0) + 1;
    return {mean, meanDistanceFrom(mean)};
}

int WeightedMean(const Plane& plane) {
    std::array<Block, size_t{kBlocksPerSide} * kBlocksPerSide> blocks{};
    int deviations = 0;
    int index = 0;
    for (Block& block : blocks) {
        // Multiplying before dividing spreads the blocks over the whole picture: 100 columns give
        // left edges of 0, 6, 12, 18, 25 and so on up to 93.
        block = MeasureBlock(plane, plane.width * (index % kBlocksPerSide) / kBlocksPerSide,
                             plane.height * (index / kBlocksPerSide) / kBlocksPerSide);
        deviations += block.deviation;
        ++index;
    }
    float level = 0;
    for (const Block& block : blocks) {
        level += Single(block.mean * block.deviation) / Single(deviations + 1);
    }
    return Trunc(level);
}

}  // namespace

std::optional<Colour> MeasurePicture(std::span<const uint8_t> bgr, int width, int height) {
    // A smaller side would make a block 0 pixels wide or high, and MeasureBlock would divide by
    // zero.
    if (width < kBlocksPerSide || height < kBlocksPerSide) {
        return std::nullopt;
    }
    const auto level = [&](size_t byte) {
        return WeightedMean({bgr.subspan(byte), width, height});
    };
    return Colour{.red = level(2), .green = level(1), .blue = level(0)};
}

}  // namespace oru
