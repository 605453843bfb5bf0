#include <algorithm>

#include "support/camera_test.h"

namespace oru::test {
namespace {

using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;

using MyrtleTest = CameraTest;

TEST_F(MyrtleTest, StartsUpInOrder) {
    Plug(pid::kMyrtleColorApex);
    Connect();
    const std::string trace = Trace([&] { Init(); });
    const std::string exposure = "F1=01 F16=D8 F17=0F F18=00 F1=00 S0207=E3 S0208=0C ";
    EXPECT_THAT(trace, HasSubstr("S050D=11 S025A=07 S0202=81 F0=00 +20 "));
    EXPECT_THAT(trace, HasSubstr("F0=20 F0=30 F10=00 F10=01 F39=00 F1=01 F12=80 "));
    EXPECT_THAT(trace, HasSubstr("F15=F3 F1=00 S024A=50 S024B=00 F0=30 F1=01 F19=09 F20=01 F1=00 "
                                 "F1=01 F36=05 F37=00 F1=00 " +
                                 exposure + "S0275=FA S0276=0B S0277=FA S0278=0B " + exposure +
                                 "S0200=03 "));
}

TEST_F(MyrtleTest, TheSensorCutsRowsAndTheFpgaColumns) {
    Open(pid::kMyrtleColorApex);
    // At 2160, 1478.
    const auto set = [&] { SetRegion(250, 250, 4, ORU_PIX_16BIT); };
    const std::string trace = Trace(set);
    EXPECT_THAT(trace, StartsWith("F0=30 F10=11 F1=01 F16=4C F17=04 "));
    EXPECT_THAT(trace, HasSubstr("F1=01 F2=A4 F3=08 F1=00 F1=01 F6=18 F7=00 F1=00 "
                                 "S020E=F9 S020F=05 S0210=E8 S0211=03 "
                                 "F1=01 F8=E8 F9=03 F1=00 F1=01 F4=E8 F5=03 F1=00 "));
    EXPECT_THAT(Trace(set), StartsWith("F10=11 "));
}

TEST_F(MyrtleTest, HoldsTheOutputWhileTheWindowOfAVideoMoves) {
    Open(pid::kMyrtleColorApex);
    SetRegion(64, 64);
    VideoFrame();
    EXPECT_THAT(
        Trace([&] { SetStartPos(10, 7); }),
        EndsWith("F2=3C F3=00 F1=00 F1=01 F6=18 F7=00 F1=00 F0=30 S020E=39 S020F=00 F0=20 "));
}

TEST_F(MyrtleTest, WritesGainOffsetAndOutputRate) {
    Open({.productId = pid::kMyrtleColorApex, .usb3 = false});
    EXPECT_EQ(Fpga(36, 2), 2702U);
    for (const auto& [gain, code] : {std::pair{0, 0U}, {60, 2042}, {200, 3685}, {300, 3836}}) {
        Set(ORU_CTL_GAIN, gain);
        EXPECT_EQ(Sensor(0x275, 2), code);
    }
    EXPECT_EQ(Trace([&] { Set(ORU_CTL_OFFSET, 80); }), "S024A=20 S024B=03 ");
}

TEST_F(MyrtleTest, ProgramsTheShutter) {
    Open(pid::kMyrtleColorApex);
    const struct {
        int us;
        uint32_t frameLines, startLine;
    } cases[] = {{32, 4056, 4051},
                 {53'742, 4056, 4},
                 {53'743, 4062, 8},
                 {1'000'000, 75'478, 8},
                 {2'000'000'000, 0xFFFFFF, 8}};
    for (const auto& c : cases) {
        Set(ORU_CTL_EXPOSURE, c.us);
        EXPECT_EQ(Fpga(16, 3), c.frameLines) << c.us;
        EXPECT_EQ(Sensor(0x207, 2), c.startLine) << c.us;
    }
}

// A 16-bit image is as large as the region, whatever room the caller gives it.
TEST_F(MyrtleTest, SixteenBitOutputFillsTheImageAndNoMore) {
    Open(pid::kMyrtleColorApex);
    for (const int bin : {1, 2}) {
        SCOPED_TRACE(bin);
        SetRegion(64, 32, bin, ORU_PIX_16BIT);
        StartVideo();
        Image image = BlankImage();
        const size_t imageBytes = image.bytes.size();
        image.bytes.assign(imageBytes + 4096, 0xA5);
        ASSERT_EQ(ORUGetVideoData(id, image.bytes.data(), static_cast<int32_t>(image.bytes.size()),
                                  20'000),
                  ORU_RC_OK);
        EXPECT_TRUE(std::all_of(image.bytes.begin() + static_cast<ptrdiff_t>(imageBytes),
                                image.bytes.end(), [](uint8_t byte) { return byte == 0xA5; }));
        image.bytes.resize(imageBytes);
        if (bin == 1) {
            EXPECT_TRUE(PatternFrameOf(image));
        } else {
            EXPECT_FALSE(std::all_of(image.bytes.begin(), image.bytes.end(),
                                     [](uint8_t byte) { return byte == 0xA5; }));
        }
        StopVideo();
    }
}

// The top bit of FPGA register 25 keeps the fan off.
TEST_F(MyrtleTest, TimesALongExposure) {
    Open(pid::kMyrtleColorApex);
    SetRegion(64, 64);
    const std::pair<int, std::string> cases[] = {
        {1'000'000, "+850 "},
        {1'400'000, "+450 S0200=06 +200 F25=81 +200 F11=11 +400 "},
    };
    for (const auto& [us, middle] : cases) {
        Set(ORU_CTL_EXPOSURE, us);
        EXPECT_EQ(CaptureTrace([&] { SingleExposure(); }),
                  "CAA F0=F0 S0200=03 CA9 S0200=04 +10 F0=E0 F11=01 " + middle +
                      "F25=80 +100 S0200=04 +50 F11=01 F11=00 F0=F0 S0200=03 CAA ");
    }
}

}  // namespace
}  // namespace oru::test
