/*
 * Checks debayering, binning, gamma and block statistics on small frames whose results can be
 * followed by hand. Mosaic paints one colour through an RGGB filter, so a correct picture is the
 * same in each pixel and mistakes at a border or after a flip stand out. The bins and curves
 * change a frame in place, and the tests read its samples back as ints.
 */
#include "core/imaging/image_proc.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <numeric>

#include "core/imaging/gamma_tables.h"
#include "oru/oru.h"
#include "unit/imaging/samples_as_ints.h"

namespace oru {
namespace {

using testing::Each;
using testing::ElementsAre;

// An RGGB frame of one colour.
Ints Mosaic(int width, int height, int red, int green, int blue) {
    Ints samples;
    for (int i = 0; i < width * height; ++i) {
        // The parities of column and row add up to 0 for red, 1 for either green and 2 for blue.
        samples.push_back(std::array{red, green, blue}[i % width % 2 + i / width % 2]);
    }
    return samples;
}

Ints Debayered(const ImageProc& proc, const Ints& samples, int width, DebayerMode mode,
               bool vflip = false) {
    const int height = static_cast<int>(samples.size()) / width;
    Bytes frame = ToBytes(samples, false);
    Bytes image(samples.size() * (mode == DebayerMode::kBGR ? 3 : 1));
    // The frame is flipped first and Debayer is told of it, because a flip can change which
    // filters the first row has.
    ImageProc::Flip(frame, width, height, false, vflip, false);
    proc.Debayer(frame, image, width, height, mode, vflip, false);
    return ToInts(image, false);
}

Ints Pixel(const Ints& bgr, int index) {
    return {bgr[3 * index], bgr[3 * index + 1], bgr[3 * index + 2]};
}

TEST(Debayer, InterpolatesInsideAndKeepsToTheCellAtTheBorder) {
    const Ints samples{10, 21, 0,  0,   0,   0,  //
                       30, 41, 50, 60,  0,   0,  //
                       0,  71, 80, 90,  101, 0,  //
                       0,  11, 22, 33,  44,  0,  //
                       0,  0,  55, 200, 66,  0,  //
                       0,  0,  0,  0,   0,   0};
    // Pixel 0 uses its 2 x 2 cell: green is (21 + 30) / 2 = 25. Pixel 14 averages what surrounds
    // it: blue from the corners 41, 60, 11 and 33, green from 50, 71, 90 and 22. The green pixels
    // 15 and 20 have two neighbours of each other colour.
    const Ints bgr = Debayered(ImageProc(), samples, 6, DebayerMode::kBGR);
    EXPECT_THAT(Pixel(bgr, 0), ElementsAre(41, 25, 10));
    EXPECT_THAT(Pixel(bgr, 1), ElementsAre(41, 21, 10));
    EXPECT_THAT(Pixel(bgr, 14), ElementsAre(145 / 4, 233 / 4, 80));
    EXPECT_THAT(Pixel(bgr, 15), ElementsAre(93 / 2, 90, 181 / 2));
    EXPECT_THAT(Pixel(bgr, 20), ElementsAre(44 / 2, 22, 135 / 2));
    EXPECT_THAT(Pixel(bgr, 21), ElementsAre(33, 356 / 4, 302 / 4));
}

TEST(Debayer, ColoursSurviveAFlipAndWhiteBalanceBelongsToOneCamera) {
    ImageProc balanced;
    // Red doubles and blue halves: 140 * 2 stops at 255, and 31 becomes 15. The neutral camera
    // must not notice.
    balanced.SetWBTables(100, 25);
    const ImageProc neutral;
    // Once flipped, six rows start with a row of green and blue, seven with one of red and green.
    for (const int height : {6, 7}) {
        const Ints samples = Mosaic(8, height, 140, 90, 31);
        const Ints plain = Debayered(neutral, samples, 8, DebayerMode::kBGR, true);
        const Ints warm = Debayered(balanced, samples, 8, DebayerMode::kBGR, true);
        for (int i = 0; i < 8 * height; ++i) {
            ASSERT_THAT(Pixel(plain, i), ElementsAre(31, 90, 140)) << height << " " << i;
            ASSERT_THAT(Pixel(warm, i), ElementsAre(15, 90, 255)) << height << " " << i;
        }
    }
}

TEST(Debayer, LuminanceTruncatesEachChannel) {
    // The last four weigh exactly 63, 126, 38 and 7; only the first two of them lose nothing.
    const std::array<int, 4> cases[] = {{255, 255, 255, 219}, {128, 128, 128, 109}, {0, 0, 0, 0},
                                        {0, 125, 0, 63},      {0, 250, 0, 126},     {40, 55, 0, 37},
                                        {0, 10, 20, 6}};
    for (const auto& [red, green, blue, luminance] : cases) {
        EXPECT_THAT(
            Debayered(ImageProc(), Mosaic(40, 6, red, green, blue), 40, DebayerMode::kLuminance),
            Each(luminance));
    }
}

TEST(Bin, MonoAddsBytesAndAveragesWords) {
    const auto bin = [](const Ints& samples, bool is16) {
        return Changed(samples, is16,
                       [&](Bytes& frame) { ImageProc::BinMono(frame, 1, 1, 2, is16); })[0];
    };
    EXPECT_EQ(bin({1, 2, 3, 4}, false), 10);
    EXPECT_EQ(bin({100, 100, 100, 100}, false), 255);
    EXPECT_EQ(bin({1000, 2000, 3000, 4003}, true), 2500);
}

TEST(Bin, ColourKeepsThePatternAndMakesUpForWhatLiesOutside) {
    Ints samples(64);
    std::iota(samples.begin(), samples.end(), 0);
    // Pixel 5 is odd in both directions; its group starts at column 3 of row 3, sample 27, and
    // takes every second sample. Pixel 12 finds only 56 and 58 inside the frame and pixel 15 only
    // 63, so these are scaled up to four samples.
    const Ints binned =
        Changed(samples, false, [](Bytes& frame) { ImageProc::BinColor(frame, 4, 4, 2, false); });
    EXPECT_EQ(binned[0], 0 + 2 + 16 + 18);
    EXPECT_EQ(binned[5], 27 + 29 + 43 + 45);
    EXPECT_EQ(binned[3], 7 + 9 + 23 + 25);  // runs on into the next rows
    EXPECT_EQ(binned[12], (56 + 58) * 2);
    EXPECT_EQ(binned[15], 63 * 4);
}

TEST(Gamma, FollowsItsCurve) {
    GammaTables tables;
    const auto apply = [&](int gamma, const Ints& samples, bool is16) {
        tables.Build(gamma);
        return Changed(samples, is16, [&](Bytes& frame) { tables.Apply(frame, is16); });
    };
    // The exponent is 0.5 for gamma 100, 1.5 for 25 and 1 for 50: 255 * (64 / 255)^0.5 is about
    // 127.7, cut to 127.
    EXPECT_THAT(apply(100, {0, 64, 255}, false), ElementsAre(0, 127, 255));
    EXPECT_THAT(apply(100, {1, 16384, 65535}, true), ElementsAre(255, 32767, 65535));
    EXPECT_THAT(apply(25, {64}, false), ElementsAre(32));
    EXPECT_THAT(apply(50, {64}, false), ElementsAre(64));
}

TEST(BlockRGB, ReadsEveryWireLayout) {
    using enum SampleLayout;
    ImageProc proc;
    proc.SetBayer(ORU_CFA_BGGR);
    // BGGR makes the first sample of a cell blue, so 50 is blue and 202 red. The upper eight bits
    // are the same in each layout, in the second byte for little-endian and in the first for the
    // others. The F in the nibble layout has to be ignored.
    const std::pair<SampleLayout, Ints> cases[] = {
        {k8Bit, Mosaic(40, 40, 50, 100, 202)},
        {kLittleEndian16, Mosaic(40, 40, 0x3200, 0x6400, 0xCA00)},
        {kBigEndian16, Mosaic(40, 40, 50, 100, 202)},
        {kHighByteThenNibble, Mosaic(40, 40, 0xF032, 0xF064, 0xF0CA)},
    };
    for (const auto& [layout, samples] : cases) {
        const FrameGeometry geometry{.width = 40, .height = 40, .layout = layout};
        const BlockRGB block =
            proc.GetBlockRGB(ToBytes(samples, geometry.Is16Bit()), geometry, 11, 9, 25, 25);
        // Sums are divided by one more than their count.
        EXPECT_THAT(block.mean, ElementsAre(200, 99, 49));
        EXPECT_THAT(block.dev, ElementsAre(19, 9, 9));
    }
    // An empty block in a frame of one pixel still gets a mean in each channel.
    const BlockRGB tiny = proc.GetBlockRGB(Bytes{101}, RawGeometry(1, 1, false), 0, 0, 0, 0);
    EXPECT_THAT(tiny.mean, Each(100));
}

}  // namespace
}  // namespace oru
