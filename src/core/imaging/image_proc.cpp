// The settings of ImageProc, its block statistics, flips and lookup tables.
#include "core/imaging/image_proc.h"

#include <algorithm>
#include <cstdlib>

#include "core/imaging/avx2.h"
#include "core/imaging/samples.h"

namespace oru {
namespace {

// In the order of ORUBayerLayout: RGGB, BGGR, GRBG, GBRG.
constexpr std::array<BayerPattern, 4> kPatterns{
    {{false, false}, {true, true}, {true, false}, {false, true}}};

// 10 x 10 cells of 2 x 2 samples make 400: 100 red, 200 green and 100 blue.
constexpr int kCellsPerSide = 10;
// One more than the samples that a block has of each colour.
constexpr std::array<int, 3> kBlockDivisors{101, 201, 101};

// Calls `visit` with the position of each sample of the 2 x 2 cells that stand for a block.
template <typename Visit>
void ForEachBlockSample(int x0, int y0, int blockW, int blockH, Visit visit) {
    // Spreads the cells evenly but keeps the two samples of each side by side, so that every cell
    // has all its colours. In a block 640 wide from 100, the step is 64 and sample 5 is the second
    // of cell 2, at 100 + 128 + 1 = 229. Blocks under 20 have overlapping cells.
    const auto position = [](int start, int size, int sample) {
        const int cell = sample / 2;
        const float step = static_cast<float>(size) / kCellsPerSide;
        return start + static_cast<int>(static_cast<float>(cell) * step) + sample % 2;
    };
    for (int row = 0; row < 2 * kCellsPerSide; ++row) {
        for (int column = 0; column < 2 * kCellsPerSide; ++column) {
            visit(position(x0, blockW, column), position(y0, blockH, row));
        }
    }
}

template <typename Sample>
void Reverse(Sample* samples, size_t count) {
    // The count is that of samples done at each end, so the middle is what remains.
    const size_t done = avx2::Available() ? avx2::ReverseEnds(samples, count) : 0;
    std::reverse(samples + done, samples + count - done);
}

void SwapRows(uint8_t* first, uint8_t* second, size_t bytes) {
    const size_t done = avx2::Available() ? avx2::Swap(first, second, bytes) : 0;
    std::swap_ranges(first + done, first + bytes, second + done);
}

}  // namespace

void ImageProc::SetBayer(int layout) {
    // An unknown layout leaves the pattern as it was.
    if (layout >= 0 && layout < std::ssize(kPatterns)) {
        pattern = kPatterns[layout];
    }
}

void ImageProc::SetWBTables(int red, int blue) {
    // Gains are held as bytes; without the limits, 256 would wrap round to 0.
    const auto gain = [](int value) { return static_cast<uint8_t>(std::clamp(value, 0, 255)); };
    balance = WhiteBalance{gain(red), gain(blue)};
}

BlockRGB ImageProc::GetBlockRGB(std::span<const uint8_t> frame, const FrameGeometry& geometry,
                                int x0, int y0, int blockW, int blockH) const {
    BlockRGB block{};
    // Takes the smaller of the expected and the actual size, so a short frame is not read past its
    // end. The return on 0 also keeps the upper limit of the clamp below from being negative.
    const int64_t samples = std::min(geometry.WireSamples(), frame.size() / geometry.SampleBytes());
    if (samples == 0) {
        return block;
    }
    const auto sampleAt = [&](int x, int y) {
        const int64_t index = int64_t{y} * geometry.WireWidth() + x;
        return WireSample(frame, std::clamp<int64_t>(index, 0, samples - 1), geometry.layout);
    };
    const auto channelAt = [colours = pattern.Get()](int x, int y) {
        // The channel number is the index into the results, so green has to be 1 to match
        // kBlockDivisors.
        return static_cast<size_t>(colours.At(x, y));
    };

    ForEachBlockSample(x0, y0, blockW, blockH,
                       [&](int x, int y) { block.mean[channelAt(x, y)] += sampleAt(x, y); });
    for (size_t c = 0; c < kBlockDivisors.size(); ++c) {
        // The shift brings 16-bit sums down to an 8-bit scale. A hundred red samples of 32768 add
        // up to 3276800, which gives 12800 after the shift and a mean of 126.
        block.mean[c] = (block.mean[c] >> 8) / kBlockDivisors[c];
    }
    // Needs a second pass, because deviations are taken from the finished means.
    ForEachBlockSample(x0, y0, blockW, blockH, [&](int x, int y) {
        const size_t c = channelAt(x, y);
        block.dev[c] += std::abs((sampleAt(x, y) >> 8) - block.mean[c]);
    });
    for (size_t c = 0; c < kBlockDivisors.size(); ++c) {
        // The deviation is in tenths: a hundred samples that are each 2 off give 2000 / 101 = 19.
        block.dev[c] = 10 * block.dev[c] / kBlockDivisors[c];
    }
    return block;
}

void ImageProc::Flip(std::span<uint8_t> frame, int width, int height, bool is16, bool vflip,
                     bool hflip) {
    if (hflip) {
        // A half turn reverses the whole frame as if it were one row.
        const size_t length = static_cast<size_t>(width) * (vflip ? height : 1);
        // Reverses samples, not bytes, so the two halves of a 16-bit sample keep their order.
        WithSamples(frame, is16, [&](auto* samples) {
            for (int y = 0; y < (vflip ? 1 : height); ++y) {
                Reverse(samples + y * length, length);
            }
        });
    } else if (vflip) {
        const size_t rowBytes = static_cast<size_t>(width) * (is16 ? 2 : 1);
        // Stops at the middle, or each pair would be swapped back. An odd middle row stays where
        // it is.
        for (int y = 0; y < height / 2; ++y) {
            SwapRows(&frame[y * rowBytes], &frame[(height - 1 - y) * rowBytes], rowBytes);
        }
    }
}

void ImageProc::ApplyLUT8(std::span<uint8_t> samples, std::span<const uint8_t, 256> table) {
    // The vector code does the front of the frame and returns how far it got.
    const size_t done = avx2::Available() ? avx2::LookUp(samples, table) : 0;
    for (uint8_t& sample : samples.subspan(done)) {
        sample = table[sample];
    }
}

void ImageProc::ApplyLUT16(std::span<uint16_t> samples, std::span<const uint16_t, 65536> table) {
    for (uint16_t& sample : samples) {
        // The table has an entry for every 16-bit value, so no index needs checking.
        sample = table[sample];
    }
}

}  // namespace oru
