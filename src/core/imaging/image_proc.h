#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "core/imaging/bayer.h"
#include "core/imaging/frame_geometry.h"
#include "platform/shared.h"

namespace oru {

// The colour of one block of a frame on a scale of 0 to 255, in the order red, green, blue.
struct BlockRGB {
    std::array<int, 3> mean;
    std::array<int, 3> dev;  // ten times the mean absolute deviation
};

enum class DebayerMode { kLuminance, kBGR };

// Colour conversion, software binning, flips and lookup tables. Any size from 1 x 1 will do. The
// two setters may be called while another thread works on a frame, and count from the next one.
class ImageProc {
public:
    // An ORUBayerLayout; other values are ignored.
    void SetBayer(int layout);
    // For the models that balance white in software. 50 is neutral.
    void SetWBTables(int red, int blue);

    // Converts an 8-bit frame. The flags say how it has been flipped, which moves its colours.
    void Debayer(std::span<const uint8_t> src, std::span<uint8_t> dst, int width, int height,
                 DebayerMode mode, bool vflip, bool hflip) const;

    // Looks at 10 x 10 cells of a frame that is still as it came over the wire.
    BlockRGB GetBlockRGB(std::span<const uint8_t> frame, const FrameGeometry& geometry, int x0,
                         int y0, int blockW, int blockH) const;

    // These work in place; `width` and `height` are those of the result. An 8-bit bin adds its
    // samples and a 16-bit bin averages them. BinColor keeps the Bayer pattern.
    static void BinMono(std::span<uint8_t> frame, int width, int height, int bin, bool is16);
    static void BinColor(std::span<uint8_t> frame, int width, int height, int bin, bool is16);
    static void Flip(std::span<uint8_t> frame, int width, int height, bool is16, bool vflip,
                     bool hflip);
    static void ApplyLUT8(std::span<uint8_t> samples, std::span<const uint8_t, 256> table);
    static void ApplyLUT16(std::span<uint16_t> samples, std::span<const uint16_t, 65536> table);

private:
    Shared<BayerPattern> pattern;
    Shared<WhiteBalance> balance;
};

}  // namespace oru
