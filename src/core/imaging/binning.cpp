// Software binning. It can work in place because no result lies behind its first source sample.
#include <algorithm>

#include "core/imaging/avx2.h"
#include "core/imaging/image_proc.h"
#include "core/imaging/samples.h"

namespace oru {
namespace {

// Bins the `bin` x `bin` samples that lie `step` apart from `first` on.
template <typename Sample>
Sample BinGroup(const Sample* first, size_t stride, int bin, int step) {
    int sum = 0;
    for (int i = 0; i < bin; ++i) {
        for (int j = 0; j < bin; ++j) {
            sum += first[step * (i * stride + j)];
        }
    }
    return sizeof(Sample) == 1 ? std::min(sum, 255) : sum / (bin * bin);
}

template <typename Sample>
void BinMonoFrame(Sample* samples, int width, int height, int bin) {
    const size_t stride = static_cast<size_t>(width) * bin;
    for (int y = 0; y < height; ++y) {
        const Sample* source = samples + stride * bin * y;
        Sample* target = samples + static_cast<size_t>(width) * y;
        int x = 0;
        if (bin == 2 && avx2::Available()) {
            x = avx2::Bin2Mono(source, source + stride, target, width);
        }
        for (; x < width; ++x) {
            target[x] = BinGroup(source + x * bin, stride, bin, 1);
        }
    }
}

// The first source column or row of a binned one. The odd colours start about half a binned cell
// later, so that the four colours stay evenly spaced.
int ColorGroupStart(int position, int bin) {
    const int phase = position % 2;
    return (position - phase) * bin + phase + phase * bin / 2 * 2;
}

// The groups of the last columns run on into the next row, and those of the last rows past the end
// of the frame. What is missing counts as the mean of the rest.
template <typename Sample>
Sample BinColorEdge(std::span<const Sample> source, size_t first, size_t stride, int bin) {
    int sum = 0;
    int used = 0;
    for (int i = 0; i < bin; ++i) {
        for (int j = 0; j < bin; ++j) {
            if (const size_t index = first + 2 * (i * stride + j); index < source.size()) {
                sum += source[index];
                ++used;
            }
        }
    }
    const int mean = sum / std::max(used, 1);
    return sizeof(Sample) == 1 ? std::min(mean * bin * bin, 255) : mean;
}

template <typename Sample>
void BinColorFrame(Sample* samples, int width, int height, int bin) {
    const size_t stride = static_cast<size_t>(width) * bin;
    const std::span<const Sample> frame(samples, stride * height * bin);
    for (int y = 0; y < height; ++y) {
        const size_t rowStart = stride * ColorGroupStart(y, bin);
        const Sample* source = samples + rowStart;
        Sample* target = samples + static_cast<size_t>(width) * y;
        const int whole = y < (height - 1) / 2 * 2 ? (width - 1) / 2 * 2 : 0;
        int x = 0;
        if (bin == 2 && whole > 0 && avx2::Available()) {
            x = avx2::Bin2Color(source, source + 2 * stride, target, whole);
        }
        for (; x < whole; ++x) {
            target[x] = BinGroup(source + ColorGroupStart(x, bin), stride, bin, 2);
        }
        for (; x < width; ++x) {
            target[x] = BinColorEdge(frame, rowStart + ColorGroupStart(x, bin), stride, bin);
        }
    }
}

}  // namespace

void ImageProc::BinMono(std::span<uint8_t> frame, int width, int height, int bin, bool is16) {
    if (bin >= 2) {
        WithSamples(frame, is16, [&](auto* samples) { BinMonoFrame(samples, width, height, bin); });
    }
}

void ImageProc::BinColor(std::span<uint8_t> frame, int width, int height, int bin, bool is16) {
    if (bin >= 2) {
        WithSamples(frame, is16,
                    [&](auto* samples) { BinColorFrame(samples, width, height, bin); });
    }
}

}  // namespace oru
