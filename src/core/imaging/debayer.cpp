// From a Bayer frame to colour or luminance: bilinear inside, cell by cell along the border.
#include <algorithm>
#include <array>

#include "core/imaging/avx2.h"
#include "core/imaging/image_proc.h"

namespace oru {
namespace {

// Entries are 16.16 products, cut to whole numbers, so a luminance takes three lookups, two
// additions and a shift. The three largest add up to about 14.4 million, far inside 32 bits.
constexpr std::array<uint32_t, 256> LumaTable(double weight) {
    std::array<uint32_t, 256> table{};
    for (int i = 0; i < 256; ++i) {
        table[i] = static_cast<uint32_t>(i * weight * 65536);
    }
    return table;
}

// The weights of ITU-R BT.601, in 16.16 fixed point. No offset is added, so white gives 219.
constexpr auto kLumaRed = LumaTable(0.257);
constexpr auto kLumaGreen = LumaTable(0.504);
constexpr auto kLumaBlue = LumaTable(0.098);

struct Rgb {
    int red;
    int green;
    int blue;
};

// An aggregate that Debayer fills in field order. The mode is a template parameter, so no pixel
// has to test it. `src` and `dst` must not overlap, because neighbours are read from `src` after
// earlier pixels have been written.
template <DebayerMode kMode>
class Converter {
public:
    static constexpr size_t kPixelBytes = kMode == DebayerMode::kBGR ? 3 : 1;

    void Run() const {
        if (width < 2 || height < 2) {
            ConvertAsGrey();
            return;
        }
        for (int y = 0; y < height / 2 * 2; ++y) {
            ConvertRow(y);
        }
        // Copies from the output, so it has to follow the loop. With a height of 5, rows 0 to 3
        // are converted and row 4 repeats row 3.
        if (height % 2 != 0) {
            std::copy_n(Target(0, height - 2), width * kPixelBytes, Target(0, height - 1));
        }
    }

    const uint8_t* src;
    uint8_t* dst;
    int width;
    int height;
    BayerPattern pattern;
    WhiteBalance balance;

private:
    const uint8_t* Source(int x, int y) const { return src + ptrdiff_t{y} * width + x; }
    uint8_t* Target(int x, int y) const { return dst + (ptrdiff_t{y} * width + x) * kPixelBytes; }

    // Without one whole cell there is no telling the colours.
    void ConvertAsGrey() const {
        // Rows have no padding, so the whole image can be walked as one long row.
        for (int i = 0; i < width * height; ++i) {
            Write(Target(i, 0), {src[i], src[i], src[i]});
        }
    }

    void ConvertRow(int y) const {
        // An odd last row or column has no cell of its own, which makes the cell before it inner.
        const bool innerRow = y >= 2 && y < (height - 1) / 2 * 2;
        // At a width of 8 the inner columns are 2 to 5, and 6 and 7 are border. At 7 they are also
        // 2 to 5, since column 6 still serves as their right neighbour, and is then copied from 5.
        // The minimum of 2 keeps the left border from being converted twice in a narrow frame.
        const int innerEnd = innerRow ? std::max((width - 1) / 2 * 2, 2) : 2;
        ConvertBorder(0, 2, y);
        ConvertInner(2, innerEnd, y);
        ConvertBorder(innerEnd, width / 2 * 2, y);
        if (width % 2 != 0) {
            std::copy_n(Target(width - 2, y), kPixelBytes, Target(width - 1, y));
        }
    }

    void ConvertBorder(int x, int end, int y) const {
        for (; x < end; ++x) {
            Write(Target(x, y), Balanced(FromOwnCell(x, y)));
        }
    }

    void ConvertInner(int x, int end, int y) const {
        if (x < end && avx2::Available()) {
            // The run is told the kind of row but not the colour of its first pixel, so it has to
            // start on red or blue. A leading green pixel is done here. The inner width is even,
            // so at least one pixel is left after it.
            if (pattern.At(x, y) == Channel::kGreen) {
                Write(Target(x, y), Balanced(Interpolated(x, y)));
                ++x;
            }
            const avx2::BayerRun run{Source(x, y), width, end - x, pattern.IsRedRow(y), balance};
            // The return value is the number of pixels done. The loop below finishes the rest, or
            // does the whole stretch without AVX2.
            x += kMode == DebayerMode::kBGR ? avx2::DebayerToBGR(run, Target(x, y))
                                            : avx2::DebayerToLuminance(run, Target(x, y));
        }
        for (; x < end; ++x) {
            Write(Target(x, y), Balanced(Interpolated(x, y)));
        }
    }

    // Reads nothing outside the 2 x 2 cell, which is why it works on the border. `^ 1` moves to
    // the cell's other column or row. With red in even columns and rows, pixel (5, 4) is green: it
    // keeps its value and takes red from (4, 4) and blue from (5, 5).
    Rgb FromOwnCell(int x, int y) const {
        const int redX = x / 2 * 2 + (pattern.redInOddColumn ? 1 : 0);
        const int redY = y / 2 * 2 + (pattern.redInOddRow ? 1 : 0);
        const int green = pattern.At(x, y) == Channel::kGreen
                              ? *Source(x, y)
                              : (*Source(redX ^ 1, redY) + *Source(redX, redY ^ 1)) >> 1;
        return {*Source(redX, redY), green, *Source(redX ^ 1, redY ^ 1)};
    }

    // Needs a neighbour on all eight sides; ConvertRow sees to that. The sums are worked out as if
    // on a red row, where a green pixel has red beside it and blue above and below. A blue row is
    // the same with the two exchanged, hence the swap at the end.
    Rgb Interpolated(int x, int y) const {
        const uint8_t* s = Source(x, y);
        const int across = s[-1] + s[1];
        const int down = s[-width] + s[width];
        const int diagonal = s[-width - 1] + s[-width + 1] + s[width - 1] + s[width + 1];
        const Rgb onRedRow = pattern.At(x, y) == Channel::kGreen
                                 ? Rgb{across >> 1, *s, down >> 1}
                                 : Rgb{*s, (across + down) >> 2, diagonal >> 2};
        return pattern.IsRedRow(y) ? onRedRow : Rgb{onRedRow.blue, onRedRow.green, onRedRow.red};
    }

    // Green is the reference and has no gain.
    Rgb Balanced(Rgb pixel) const {
        if (balance.IsActive()) {
            pixel.red = WhiteBalance::Scale(pixel.red, balance.red);
            pixel.blue = WhiteBalance::Scale(pixel.blue, balance.blue);
        }
        return pixel;
    }

    // Nothing is clamped here: the components index tables of 256 entries or are narrowed to a
    // byte, so they must already lie in 0..255.
    static void Write(uint8_t* target, Rgb pixel) {
        if constexpr (kMode == DebayerMode::kBGR) {
            target[0] = pixel.blue;
            target[1] = pixel.green;
            target[2] = pixel.red;
        } else {
            *target = (kLumaRed[pixel.red] + kLumaGreen[pixel.green] + kLumaBlue[pixel.blue]) >> 16;
        }
    }
};

}  // namespace

// `src` is already flipped; the flags only tell how the pattern moved with it. Of 4 rows, row 0
// lands in row 3 and the colours change places; of 5, it lands in row 4 and they do not.
void ImageProc::Debayer(std::span<const uint8_t> src, std::span<uint8_t> dst, int width, int height,
                        DebayerMode mode, bool vflip, bool hflip) const {
    // Flipping an odd number of rows or columns leaves each colour where it was.
    const BayerPattern colours =
        pattern.Get().Flipped(vflip && height % 2 == 0, hflip && width % 2 == 0);
    if (mode == DebayerMode::kBGR) {
        Converter<DebayerMode::kBGR>{src.data(), dst.data(), width, height, colours, balance}.Run();
    } else {
        Converter<DebayerMode::kLuminance>{src.data(), dst.data(), width, height, colours, balance}
            .Run();
    }
}

}  // namespace oru
