// An image as the library hands it out, and its comparison with the simulator's test pattern.
#pragma once

#include <oru/oru.h>

#include <functional>
#include <optional>
#include <vector>

namespace oru::test {

struct Image {
    int BytesPerPixel() const { return type == ORU_PIX_BGR24 ? 3 : type == ORU_PIX_16BIT ? 2 : 1; }
    // The channels of a colour image are blue, green, red.
    int At(int x, int y, int channel = 0) const;

    int width = 0;
    int height = 0;
    ORUImgType type = ORU_PIX_8BIT;
    std::vector<uint8_t> bytes = {};
};

// Which frame of the test pattern a raw, unbinned and unflipped image is, modulo the pattern's
// period; nothing if any pixel is wrong. The four bytes at each end, where the markers were, are
// not looked at.
std::optional<uint32_t> PatternFrameOf(const Image& image);
// Likewise, where the markers covered that many pixels at each end.
std::optional<uint32_t> PatternFrameOf(const Image& image, int markedPixels);

// The same for any other image: `pixelIsRight` says whether a pixel is what that frame would give.
std::optional<uint32_t> PatternFrameOf(
    const Image& image, const std::function<bool(int x, int y, uint32_t frame)>& pixelIsRight);

}  // namespace oru::test
