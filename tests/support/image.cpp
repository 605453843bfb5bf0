#include "support/image.h"

#include "sim/sim.h"

namespace oru::test {

int Image::At(int x, int y, int channel) const {
    const auto index = static_cast<size_t>((y * width + x) * BytesPerPixel() + channel);
    return type == ORU_PIX_16BIT ? bytes.at(index) | bytes.at(index + 1) << 8 : bytes.at(index);
}

std::optional<uint32_t> PatternFrameOf(const Image& image) {
    return PatternFrameOf(image, 4 / image.BytesPerPixel());
}

std::optional<uint32_t> PatternFrameOf(const Image& image, int marked) {
    return PatternFrameOf(image, [&](int x, int y, uint32_t frame) {
        const int pixel = y * image.width + x;
        return pixel < marked || pixel >= image.width * image.height - marked ||
               image.At(x, y) == sim::PatternSample(x, y, frame, image.type == ORU_PIX_16BIT);
    });
}

std::optional<uint32_t> PatternFrameOf(
    const Image& image, const std::function<bool(int x, int y, uint32_t frame)>& pixelIsRight) {
    const int pixels = image.width * image.height;
    for (uint32_t frame = 0; frame < sim::kPatternPeriod && pixels > 0; ++frame) {
        int right = 0;
        while (right < pixels && pixelIsRight(right % image.width, right / image.width, frame)) {
            ++right;
        }
        if (right == pixels) {
            return frame;
        }
    }
    return {};
}

}  // namespace oru::test
