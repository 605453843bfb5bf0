/*
 * Tests how dark frames are read and subtracted and how hot pixels are repaired, against results
 * worked out by hand. DarkFrame and HotPixelMap take data for the whole sensor and then keep what
 * belongs to one window; a frame of another shape passes through unchanged. Small helpers turn
 * lists of ints into frames, run one correction and return ints, so a test reads as samples before
 * and after.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "core/imaging/dark_frame.h"
#include "core/imaging/hot_pixel_map.h"
#include "unit/imaging/samples_as_ints.h"

namespace oru {
namespace {

using testing::ElementsAre;

SensorWindow Window(int x, int y, int width, int height, int sensorBin = 1) {
    return {x, y, width, height, sensorBin, false, {}};
}

// Three by two pixels, "abcdef", behind a gap of two bytes.
std::string BmpFile() {
    // The header takes 54 bytes and the pixels start at 56, as byte 10 says. Bytes 18, 22 and 28
    // are the low bytes of the width, the height and the bits per pixel.
    std::string file(56, '\0');
    file.replace(0, 2, "BM");
    file[10] = 56;
    file[18] = 3;
    file[22] = 2;
    file[28] = 8;
    return file + "abcdef";
}

TEST(DarkFile, TakesRowsInFileOrderWithoutPadding) {
    std::istringstream file(BmpFile());
    Bytes pixels;
    EXPECT_EQ(ReadDarkFile(file, 3, 2, pixels), DarkFileResult::kLoaded);
    EXPECT_THAT(pixels, ElementsAre('a', 'b', 'c', 'd', 'e', 'f'));
}

TEST(DarkFile, RefusesDamagedFilesAndKeepsTheEarlierPixels) {
    using enum DarkFileResult;
    const auto with = [](size_t at, char value) { return BmpFile().replace(at, 1, 1, value); };
    // Fields are little-endian, so byte 25 holds the sign of the height and byte 13 the top of the
    // pixel offset. The whole file has 62 bytes: 61 lose the last pixel, and 53 cut into the
    // header.
    const std::tuple<const char*, std::string, DarkFileResult> cases[] = {
        {"empty", "", kBadFormat},
        {"type", with(1, 'X'), kBadFormat},
        {"short header", BmpFile().substr(0, 53), kBadFormat},
        {"24 bits", with(28, 24), kBadFormat},
        {"width", with(18, 2), kWrongSize},
        {"negative height", with(25, '\x80'), kWrongSize},
        {"last pixel missing", BmpFile().substr(0, 61), kWrongSize},
        {"pixels beyond the end", with(13, '\xFF'), kWrongSize},
    };
    for (const auto& [name, bytes, result] : cases) {
        std::istringstream file(bytes);
        // A refused file must leave this 7 in place.
        Bytes pixels{7};
        EXPECT_EQ(ReadDarkFile(file, 3, 2, pixels), result) << name;
        EXPECT_THAT(pixels, ElementsAre(7)) << name;
    }
}

Ints Subtracted(const DarkFrame& dark, const Ints& samples, int width) {
    const FrameGeometry geometry =
        RawGeometry(width, static_cast<int>(samples.size()) / width, false);
    return Changed(samples, false, [&](Bytes& frame) { dark.SubtractDark(frame, geometry); });
}

TEST(DarkFrame, SubtractsItsWindowAndAddsTheMeanBack) {
    DarkFrame dark;
    // The window is the first row, with a mean of 20: 10 - 30 stops at 0 before 20 is added, and
    // 250 - 0 + 20 stops at 255.
    dark.Load({30, 30, 0, 20, 9, 9, 2, 6}, 4, Window(0, 0, 4, 1));
    EXPECT_THAT(Subtracted(dark, {40, 10, 250, 20}, 4), ElementsAre(30, 20, 255, 20));
    EXPECT_THAT(Subtracted(dark, {40, 10, 250, 20}, 2), ElementsAre(40, 10, 250, 20))
        << "other shape";
    dark.AdjustDarkBuff(Window(2, 1, 2, 1));
    EXPECT_THAT(Subtracted(dark, {50, 50}, 2), ElementsAre(52, 48));
    dark.Clear();
    dark.AdjustDarkBuff(Window(2, 1, 2, 1));
    EXPECT_THAT(Subtracted(dark, {50, 50}, 2), ElementsAre(50, 50));
}

TEST(DarkFrame, IsBinnedLikeTheSensor) {
    // The 7, 7, 7 and 19 share a filter colour and fall into one bin. Without bBinSum each is
    // divided by 4 before the sum, which gives 7 and not 40 / 4.
    const Bytes sensor{7, 0, 7, 0, 0, 0, 0, 0, 7, 0, 19, 0, 0, 0, 0, 0};
    SensorWindow window = Window(0, 0, 2, 2, 2);
    DarkFrame dark;
    dark.Load(sensor, 4, window);  // 1 + 1 + 1 + 4, and a mean of 1
    EXPECT_THAT(Subtracted(dark, Ints(4, 100), 2), ElementsAre(94, 101, 101, 101));
    window.bBinSum = true;
    dark.AdjustDarkBuff(window);  // 40, and a mean of 10
    EXPECT_THAT(Subtracted(dark, Ints(4, 100), 2), ElementsAre(70, 110, 110, 110));
}

TEST(DarkFrame, CoversPixelsFrom31AboveItsMean) {
    DarkFrame dark;
    // The 50 is one short of hot and stays. The first pixel lies at an edge and takes its right
    // neighbour, the last of the second row its left one, and the inner one gets (300 + 501) / 2 =
    // 400.
    dark.Load({51, 0, 0, 50, 0, 51, 37, 51, 0, 0, 0, 0}, 4, Window(0, 0, 4, 3));  // mean 20
    const Ints repaired =
        Changed({9, 1, 2, 9, 300, 9, 501, 9, 3, 4, 5, 6}, true,
                [&](Bytes& frame) { dark.RemoveHotPixels(frame, RawGeometry(4, 3, true), 1); });
    EXPECT_THAT(repaired, ElementsAre(1, 1, 2, 9, 300, 400, 501, 501, 3, 4, 5, 6));
}

Ints Repaired(const HotPixelMap& map, const Ints& samples, int width, int distance = 1,
              int bitDepth = 8) {
    const bool is16 = bitDepth > 8;
    const FrameGeometry geometry =
        RawGeometry(width, static_cast<int>(samples.size()) / width, is16);
    return Changed(samples, is16,
                   [&](Bytes& frame) { map.RemoveHotPixels(frame, geometry, distance, bitDepth); });
}

TEST(HotPixelMap, ReplacesAPixelOnlyWhenItStandsOut) {
    // Each neighbour must be more than 20 below the value, or 40 in 16-bit samples, and at most
    // 7/10 of it. For 200 that limit is 140, so 141 prevents the repair. Below 16 bits the mean
    // loses the low bits that the depth leaves unused: 0x1237 becomes 0x1230 at 12 bits and 0x1234
    // at 14.
    const struct {
        int value;
        std::array<int, 4> neighbours;
        int bitDepth;
        int expected;
    } cases[] = {
        {200, {50, 60, 70, 80}, 8, 65},
        {200, {50, 60, 70, 140}, 8, 80},
        {200, {50, 60, 70, 141}, 8, 200},
        {40, {19, 19, 19, 19}, 8, 19},
        {40, {19, 19, 19, 20}, 8, 40},
        {57, {16, 16, 16, 17}, 12, 57},
        {0x9001, {0x1237, 0x1237, 0x1237, 0x1237}, 12, 0x1230},
        {0x9001, {0x1237, 0x1237, 0x1237, 0x1237}, 14, 0x1234},
        {0x9001, {0x1237, 0x1237, 0x1237, 0x1237}, 16, 0x1237},
    };
    Ints flags(8 * 6);
    flags[3 * 8 + 5] = 1;
    HotPixelMap map;
    map.Load(ToBitmap(flags), 8, 6);
    map.AdjustHPCTable(Window(4, 2, 4, 4));  // which puts it at (1, 1)
    for (const auto& [value, n, bitDepth, expected] : cases) {
        const Ints samples{0, n[0], 0, 0, n[1], value, n[2], 0, 0, n[3], 0, 0, 0, 0, 0, 0};
        EXPECT_EQ(Repaired(map, samples, 4, 1, bitDepth)[5], expected);
        EXPECT_EQ(Repaired(map, samples, 8, 1, bitDepth), samples) << "other shape";
    }
}

TEST(HotPixelMap, RebuildsAHalfHotRowFromTheRowsOfItsColour) {
    HotPixelMap map;
    map.Load(Bytes{0, 0, 0}, 4, 5);
    map.AdjustHPCTable(Window(0, 0, 4, 5));
    // Bits 8 and 10 flag two of the four pixels of row 2, enough to make the row bad. At distance
    // 2 it is rebuilt from rows 0 and 4, (10 + 21) / 2 = 15, and the 1s between them stay out of
    // it.
    map.Load(Bytes{0, 0b0101, 0}, 4, 5);
    map.AdjustHPCTable(Window(0, 0, 4, 5));  // the same window, but a new table
    EXPECT_THAT(
        Repaired(map, {10, 20, 30, 40, 1, 1, 1, 1, 9, 9, 9, 9, 1, 1, 1, 1, 21, 30, 40, 50}, 4, 2),
        ElementsAre(10, 20, 30, 40, 1, 1, 1, 1, 15, 25, 35, 45, 1, 1, 1, 1, 21, 30, 40, 50));
}

TEST(HotPixelMap, OverlappingSensorBinsSpreadOnePixelOverSeveral) {
    Ints flags(16 * 16);
    flags[5 * 16 + 6] = 1;
    SensorWindow window = Window(0, 0, 8, 8, 2);
    window.offsets.x[2] = 2;  // column 6 goes into 2 and 4; row 5 into 3
    HotPixelMap map;
    map.Load(ToBitmap(flags), 16, 16);
    map.AdjustHPCTable(window);
    Ints samples(64, 10);
    // The flagged pixel lands on the first two; the third is just as bright but unflagged and has
    // to stay.
    samples[3 * 8 + 2] = samples[3 * 8 + 4] = samples[3 * 8 + 6] = 200;
    Ints expected(64, 10);
    expected[3 * 8 + 6] = 200;
    EXPECT_EQ(Repaired(map, samples, 8), expected);
}

TEST(HotPixelMap, CorrectsOnlyTheFirstHundredThousand) {
    constexpr int kSide = 600;
    Ints flags(kSide * kSide);
    Ints samples(flags.size());
    for (int i = 0; i < kSide * kSide; ++i) {
        // One pixel in three of each row and column is hot, below the half that makes a whole line
        // bad, and the direct neighbours of a hot pixel are 0. That makes 120,000 hot pixels,
        // 20,000 of them past the limit.
        flags[i] = (i % kSide + i / kSide) % 3 == 0;
        samples[i] = 200 * flags[i];
    }
    HotPixelMap map;
    map.Load(ToBitmap(flags), kSide, kSide);
    map.AdjustHPCTable(Window(0, 0, kSide, kSide));
    const Ints repaired = Repaired(map, samples, kSide);
    // The first 500 rows hold 200 each.
    EXPECT_EQ(std::count(repaired.begin() + 499 * kSide, repaired.begin() + 500 * kSide, 200), 0);
    EXPECT_EQ(std::count(repaired.begin() + 500 * kSide, repaired.end(), 200), 20'000);
}

}  // namespace
}  // namespace oru
