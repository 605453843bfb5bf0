/*
 * Recomputes from the simulator's pattern what a pixel should hold, and finds the frame number at
 * which an image agrees. FrameShownBy gives PatternFrameOf a test that builds an Expectation for
 * one pixel and one candidate frame. Matches then picks the raw sample, the interpolated colours
 * or the luminance by image type, and all three rest on Raw, which reads the pattern through
 * FirstSample.
 */
#include "api/expected_image.h"

#include <string_view>

#include "sim/sim.h"

namespace oru::test {
namespace {

struct Expectation {
    // A colour image is binned from the samples of one colour, which lie two apart.
    int FirstSample(int position) const {
        // An odd position must start on an odd sample, or it would land on another colour: at bin
        // 3, positions 0 to 3 start at samples 0, 3, 6 and 9.
        const int phase = position % 2;
        return model.Is(kColor) ? (position - phase) * bin + phase * (1 + bin / 2 * 2)
                                : position * bin;
    }

    // Bytes are summed and words averaged.
    int Raw(int x, int y) const {
        const int step = model.Is(kColor) ? 2 : 1;
        const bool words = type == ORU_PIX_16BIT;
        const int shift = words && model.Is(kTenBitWords) ? 6 : 0;
        int sum = 0;
        for (int i = 0; i < bin * bin; ++i) {
            sum += sim::PatternSample(FirstSample(x) + i % bin * step,
                                      FirstSample(y) + i / bin * step, frame, words) >>
                   shift;
        }
        return words ? sum / (bin * bin) : sum;
    }

    char FilterAt(int x, int y) const {
        constexpr std::string_view kCells[] = {"RGGB", "BGGR", "GRBG", "GBRG"};
        return kCells[model.bayer][y % 2 * 2 + x % 2];
    }

    // A pixel's own sample, or else the mean of its neighbours of that colour.
    int Colour(int x, int y, char filter) const {
        if (FilterAt(x, y) == filter) {
            return Raw(x, y);
        }
        // A 3 by 3 block of the mosaic holds all three colours, so count cannot stay 0. x and y
        // must be at least 1, since FilterAt cannot take a negative position.
        int sum = 0;
        int count = 0;
        for (int row = y - 1; row <= y + 1; ++row) {
            for (int column = x - 1; column <= x + 1; ++column) {
                if (FilterAt(column, row) == filter) {
                    sum += Raw(column, row);
                    ++count;
                }
            }
        }
        return sum / count;
    }

    int Luminance(int x, int y) const {
        // Each product is cut to an integer and the shift cuts again: 100 in all three colours
        // gives 85, not 86.
        const auto weighted = [&](char filter, double weight) {
            return static_cast<int>(Colour(x, y, filter) * weight * 65536);
        };
        return (weighted('R', 0.257) + weighted('G', 0.504) + weighted('B', 0.098)) >> 16;
    }

    bool Matches(const Image& image, int x, int y) const {
        switch (type) {
        case ORU_PIX_BGR24:
            return image.At(x, y, 0) == Colour(x, y, 'B') &&
                   image.At(x, y, 1) == Colour(x, y, 'G') && image.At(x, y, 2) == Colour(x, y, 'R');
        case ORU_PIX_LUMA8:
            return image.At(x, y) == Luminance(x, y);
        default:
            return image.At(x, y) == Raw(x, y);
        }
    }

    const ModelRow& model;
    ORUImgType type;
    int bin;
    uint32_t frame;
};

}  // namespace

std::optional<uint32_t> FrameShownBy(const Image& image, const ModelRow& model, int softwareBin) {
    const bool raw = image.type == ORU_PIX_8BIT || image.type == ORU_PIX_16BIT;
    const int edge = raw && softwareBin == 1 ? 1 : 3;
    return PatternFrameOf(image, [&](int x, int y, uint32_t frame) {
        // The edge test comes first, so Colour is not reached where a neighbour would lie outside
        // the image.
        return x < edge || y < edge || x >= image.width - edge || y >= image.height - edge ||
               Expectation{model, image.type, softwareBin, frame}.Matches(image, x, y);
    });
}

}  // namespace oru::test
