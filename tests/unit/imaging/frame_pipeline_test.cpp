/*
 * Runs whole frames through FramePipeline to check how its steps work together: covering marker
 * bytes, unpacking wire layouts, gamma, binning and working inside the image. Frames of counting
 * bytes show where a byte of the result came from, since its value is its old index. Each test
 * sets the public fields of its own pipeline, such as style and bColor, before it calls Process.
 */
#include "core/imaging/frame_pipeline.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <numeric>

#include "unit/imaging/samples_as_ints.h"

namespace oru {
namespace {

using testing::ElementsAre;

Bytes Process(FramePipeline& pipeline, Bytes frame, const FrameGeometry& geometry,
              const OutputOptions& options = {}) {
    Bytes image(geometry.ImageBytes());
    pipeline.Process(frame, geometry, options, image);
    return image;
}

// Values repeat after 256 bytes; the frames below have at most 192.
Bytes Counting(size_t size) {
    Bytes bytes(size);
    std::iota(bytes.begin(), bytes.end(), 0);
    return bytes;
}

TEST(FramePipeline, CoversTheMarkers) {
    // The head is copied from the nearest row with the same filters, one row on in mono and two in
    // colour, and the tail from as far back: 92 - 32 = 60. The far head lies 4 * 16 = 64 bytes on.
    // With tailBytes at 0 the tail keeps its own values. Two rows of colour have no such row to
    // offer, so the word next to the marker steps in.
    const struct {
        const char* name;
        FrameStyle style;
        bool colour;
        FrameGeometry geometry;
        int headBytes;
        int headFrom;
        int tailFrom;
    } cases[] = {
        {"mono", {}, false, RawGeometry(16, 6, false), 4, 16, 76},
        {"colour", {}, true, RawGeometry(16, 6, false), 4, 32, 60},
        {"16 bits", {}, true, RawGeometry(16, 6, true), 4, 64, 124},
        {"first row", {.badFirstRow = true}, true, RawGeometry(16, 6, false), 16, 32, 60},
        {"long head",
         {.headBytes = 8, .tailBytes = 0},
         false,
         RawGeometry(18, 6, false),
         8,
         18,
         104},
        {"far head",
         {.tailBytes = 0, .headSourceWidths = 4},
         false,
         RawGeometry(16, 6, true),
         4,
         64,
         188},
        {"two rows", {.badFirstRow = true}, true, RawGeometry(16, 2, false), 4, 4, 24},
        {"one word", {}, false, RawGeometry(4, 1, false), 4, 0, 0},
    };
    for (const auto& c : cases) {
        FramePipeline pipeline;
        pipeline.bColor = c.colour;
        pipeline.style = c.style;
        Bytes expected = Counting(c.geometry.FrameBytes());
        std::iota(expected.begin(), expected.begin() + c.headBytes, c.headFrom);
        std::iota(expected.end() - 4, expected.end(), c.tailFrom);
        EXPECT_EQ(Process(pipeline, Counting(expected.size()), c.geometry), expected) << c.name;
    }
}

// Each such frame comes out as samples of the one that went in.
TEST(FramePipeline, MarkerRepairStaysInsideTinyFrames) {
    const FrameStyle styles[] = {
        {}, {.badFirstRow = true}, {.headBytes = 8}, {.headSourceWidths = 4}};
    FramePipeline pipeline;
    for (const FrameStyle& style : styles) {
        // The counter packs two colour modes, nine widths and five heights: 89 is a colour frame
        // of 9 x 5.
        for (int shape = 0; shape < 2 * 9 * 5; ++shape) {
            pipeline.style = style;
            pipeline.bColor = shape % 2 != 0;
            const FrameGeometry geometry = RawGeometry(1 + shape / 2 % 9, 1 + shape / 18, false);
            // A flat frame stays flat as long as repairs copy from inside it.
            const Bytes flat(geometry.FrameBytes(), 0x5C);
            ASSERT_EQ(Process(pipeline, flat, geometry), flat);
        }
    }
}

TEST(FramePipeline, UnpacksEachLayoutBeforeGamma) {
    using enum SampleLayout;
    // The nibble layout ignores the upper half of its second byte: 0xAB and the C of 0x7C give
    // 0xABC0. Ten bits are shifted down, 0xFFC0 >> 6 = 1023.
    const std::tuple<SampleLayout, Bytes, int> cases[] = {
        {kLittleEndian16, {0xFF, 0xC0}, 0xC0FF},
        {kBigEndian16, {0x12, 0x34}, 0x1234},
        {kHighByteThenNibble, {0xAB, 0x7C}, 0xABC0},
        {kBigEndian10, {0xFF, 0xC0}, 1023},
    };
    FramePipeline pipeline;
    pipeline.gamma.Build(100);
    pipeline.style.gammaOn16Bit = false;
    FrameGeometry geometry = RawGeometry(1, 1, true);
    for (const auto& [layout, wire, value] : cases) {
        geometry.layout = layout;
        EXPECT_THAT(ToInts(Process(pipeline, wire, geometry), true), ElementsAre(value));
    }
    // 0x4000 is a quarter of the range, and gamma 100 takes the square root, half the range. Gamma
    // before the swap would start from 0x0040 instead.
    pipeline.style.gammaOn16Bit = true;
    geometry.layout = kBigEndian16;
    EXPECT_THAT(ToInts(Process(pipeline, {0x40, 0x00}, geometry), true), ElementsAre(32767));
}

TEST(FramePipeline, MonoBinMixesTheColoursOnTheModelsThatHonourIt) {
    FramePipeline pipeline;
    pipeline.bColor = true;
    // Marker repair would overwrite samples that pixel 0 is summed from.
    pipeline.style = {.headBytes = 0, .tailBytes = 0};
    const FrameGeometry geometry{.width = 2, .height = 2, .softwareBin = 2};
    EXPECT_EQ(Process(pipeline, Counting(16), geometry, {.bMonoBin = true})[0], 0 + 1 + 4 + 5);
    pipeline.style.honoursMonoBin = false;
    EXPECT_EQ(Process(pipeline, Counting(16), geometry, {.bMonoBin = true})[0], 0 + 2 + 8 + 10);
}

TEST(FramePipeline, KeepsOutOfAnImageThatIsMisalignedOrMayHaveToStayUntouched) {
    FramePipeline pipeline;
    // One byte more than the frame needs, so the shifted span is still long enough and fails for
    // its odd address.
    const Bytes buffer(17);
    const FrameGeometry geometry = RawGeometry(4, 2, true);
    EXPECT_TRUE(pipeline.CanWorkIn(buffer, geometry, {}));
    EXPECT_FALSE(pipeline.CanWorkIn(std::span(buffer).subspan(1), geometry, {}));
    pipeline.style.checksHeadWord = true;
    EXPECT_FALSE(pipeline.CanWorkIn(buffer, geometry, {}));
}

}  // namespace
}  // namespace oru
