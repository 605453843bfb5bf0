/*
 * Checks the register traffic, window arithmetic, gain steps and colour handling of the Beech and
 * Alder models through the exported functions, with expected traces or with the pixels that come
 * back. Traces hold only what a call changed, so the steps of a test can't be reordered. The last
 * test needs no camera: it feeds a small picture to the function that measures colour.
 */
#include "cameras/elm/beech_colour.h"
#include "support/camera_test.h"

namespace oru::test {
namespace {

using BeechTest = CameraTest;

TEST_F(BeechTest, OnlyTheAlderAsksForAClock) {
    Open(pid::kBeechMono);
    EXPECT_EQ(Trace([&] { Init(); }),
              "W00AF=0000 W009A=02F0 W00A0=01E0 W002C=0000 W000D=0320 W0035=003A W000B=04C1 CAB "
              "W0002=0004 W0001=0001 W0003=01E0 W0004=02F0 W0005=003D W000C=0001 ");
    Open(pid::kAlderColor);
    EXPECT_THAT(
        Trace([&] { Init(); }),
        testing::EndsWith("W000D=0320 W0070=0000 W0035=003A W000B=0437 CA3 W000B=0437 CAB "
                          "W0002=0004 W0001=0001 W0003=01E0 W0004=0280 W0005=005E W000C=0001 "));
}

TEST_F(BeechTest, GainCrossesBetweenTwoRegisters) {
    Open(pid::kBeechMono);
    // The second register moves only above gain 80. Going from 81 to 50 doesn't write it, as it
    // already holds 0x04F4, but from 100 it is put back before the first one is lowered.
    const std::pair<int, const char*> steps[] = {
        {1, "W0035=0010 "},
        {28, "W0035=0020 "},
        {30, "W0035=0022 "},
        {68, "W0035=0068 "},
        {80, "W0035=006F "},
        {81, "W0035=006F W0080=04F4 "},
        {50, "W0035=003A "},
        {100, "W0035=006F W0080=04FF "},
        {50, "W0080=04F4 W0035=003A "},
    };
    for (const auto& step : steps) {
        EXPECT_EQ(Trace([&] { Set(ORU_CTL_GAIN, step.first); }), step.second) << step.first;
    }
}

TEST_F(BeechTest, LongExposuresBeginWhereTheRegisterEnds) {
    Open(pid::kBeechMono);
    EXPECT_EQ(Trace([&] { Set(ORU_CTL_EXPOSURE, 888'012); }), "W000B=7FFF ");
    // One microsecond more than 0x7FFF lines can hold: the register is left alone.
    EXPECT_EQ(Trace([&] { Set(ORU_CTL_EXPOSURE, 888'013); }), "");
    EXPECT_THAT(Trace([&] { SetRegion(320, 240); }),
                testing::StartsWith("CAB CAF +500 W000C=0001 W0007=0188 W0002=007C "));
}

TEST_F(BeechTest, TheCentredWindowKeepsTheColoursAndAMovedOneIsMirrored) {
    Open(pid::kBeechColor);
    // The centred start (215, 119) is rounded down to (214, 118), and the registers add 1 and 4,
    // giving 0x00D7 and 0x007A.
    EXPECT_EQ(Trace([&] { SetRegion(322, 242); }),
              "CAB W0002=007A W0001=00D7 W0003=00F2 W0004=0142 W0005=0152 W000C=0001 ");
    // Mirrored, column 11 is first rounded to 10: 752 - 322 - 10 + 1 = 421 = 0x01A5. Row 21
    // becomes 20 + 4 = 0x0018.
    EXPECT_EQ(Trace([&] { SetStartPos(11, 21); }), "W0002=0018 W0001=01A5 ");
}

TEST_F(BeechTest, AnySizeFillsTheWholeImage) {
    Open({.productId = pid::kBeechColor, .scene = sim::Scene::Flat(9)});
    for (const auto& [width, height] : {std::pair(1, 1), {3, 1}, {1, 7}, {5, 5}, {751, 479}}) {
        for (const ORUImgType type : {ORU_PIX_8BIT, ORU_PIX_BGR24, ORU_PIX_LUMA8}) {
            SetRegion(width, height, 1, type);
            // A byte that is left unwritten keeps the filling, and so differs between the two.
            std::vector<std::vector<uint8_t>> images;
            for (const uint8_t filling : {0x00, 0xFF}) {
                auto& image = images.emplace_back(BlankImage().bytes.size(), filling);
                ASSERT_EQ(ORUStartExposure(id), ORU_RC_OK);
                ASSERT_EQ(ExposureResult(), ORU_SNAP_DONE);
                ASSERT_EQ(ORUGetDataAfterExp(id, image.data(), static_cast<int32_t>(image.size())),
                          ORU_RC_OK);
            }
            EXPECT_TRUE(images[0] == images[1]) << width << " x " << height << ", type " << type;
        }
    }
}

TEST_F(BeechTest, AutomaticWhiteBalanceWorksInTheDebayer) {
    // Blue 50, green 100 and red 200 at neutral settings.
    Open({.productId = pid::kAlderColor, .scene = sim::Scene::Pixels(2, {50, 100, 100, 200})});
    SetRegion(256, 256, 1, ORU_PIX_BGR24);
    // Only red is set to automatic, yet blue has to rise from 50 to the green level as well.
    Set(ORU_CTL_WB_R, 50, true);
    EXPECT_TRUE(WaitUntil([&] {
        const Image image = VideoFrame();
        return std::abs(image.At(9, 9, 0) - 100) <= 6 && std::abs(image.At(9, 9, 2) - 100) <= 6;
    }));
}

TEST(BeechColourTest, BlocksCountByHowMuchTheyVary) {
    // Blocks of 2 x 1. A flat one has mean 11 and deviation 1, the red of the first 101 and 50.
    std::vector<uint8_t> picture(32 * 16 * 3, 10);
    picture[2] = 50;
    picture[5] = 150;
    const Colour colour = MeasurePicture(picture, 32, 16).value();
    // With the deviation as weight, red is (255 x 11 x 1 + 101 x 50) / (255 + 50), or 25.75, cut
    // to 25. Without weights it would be about 11.
    EXPECT_EQ(std::tuple(colour.red, colour.green, colour.blue), std::tuple(25, 10, 10));
    EXPECT_FALSE(MeasurePicture(picture, 32, 15));
}

}  // namespace
}  // namespace oru::test
