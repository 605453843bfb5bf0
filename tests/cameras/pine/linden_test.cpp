#include "fast_clock.h"
#include "support/camera_test.h"

namespace oru::test {
namespace {

using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;

using LindenTest = CameraTest;

TEST_F(LindenTest, StartsUpInOrder) {
    Plug(pid::kLindenColor);
    Connect();
    EXPECT_THAT(Trace([&] { Init(); }, Reads::kShown),
                HasSubstr("S0701=19 +2 S0000=00 +10 S0001=11 S0002=01 F0=00 +20 F0=30 F10=01 "
                          "F1=01 F12=80 F13=80 F14=80 F15=80 F1=00 CAF "
                          "F1=01 F12=85 F15=F3 F1=00 S0045=00 S0045=08 "
                          "F1=01 S0003=00 S0004=00 S0005=07 S00B6=47 F0=31 F1=00 "
                          "S0009=33 S000A=07 S0352=3C S0353=00 S0356=3B S0357=00 S0011=00 "
                          "F1=01 F16=0B F17=0C F18=00 F1=00 "));
}

TEST_F(LindenTest, TheFpgaCutsOutTheWindow) {
    Open(pid::kLindenColor);
    Set(ORU_CTL_HIGHSPEEDMODE, 1);
    // 640 x 480 unbinned starts at 1716, 1280. With 16 bits there is no high speed.
    EXPECT_THAT(Trace([&] { SetRegion(320, 240, 2, ORU_PIX_16BIT); }),
                StartsWith("F1=01 S0003=00 S0004=00 S0005=07 S00B6=47 F0=31 F1=00 F10=11 "
                           "F1=01 F2=14 F3=07 F6=16 F7=05 F1=00 "
                           "F1=01 F8=E0 F9=01 F4=80 F5=02 F1=00 "));

    SetRegion(64, 64);
    EXPECT_EQ(Sensor(0x05), 0x01U);
    EXPECT_EQ(Fpga(10), 0U);
    VideoFrame();
    EXPECT_EQ(Trace([&] { SetStartPos(2, 3); }),
              "F1=01 F2=60 F3=00 F6=18 F7=00 F1=00 F0=31 F0=21 ");
}

TEST_F(LindenTest, GainTimingFollowsTheCodeInHighSpeed) {
    Open(pid::kLindenColor);
    Set(ORU_CTL_HIGHSPEEDMODE, 1);
    const uint32_t cases[][2] = {{15, 30},  {16, 32},  {60, 32},  {61, 37},  {90, 37}, {91, 39},
                                 {150, 39}, {151, 43}, {211, 43}, {212, 47}, {271, 43}};
    for (const auto& [gain, timing] : cases) {
        Set(ORU_CTL_GAIN, static_cast<int>(gain));
        EXPECT_EQ(Sensor(0x352, 2), timing) << gain;
        EXPECT_EQ(Sensor(0x356, 2), timing - 1) << gain;
        EXPECT_EQ(Sensor(0x11), gain > 270 ? 1U : 0U) << gain;
    }
}

TEST_F(LindenTest, FitsTheLineToTheLink) {
    const struct {
        bool usb3, highSpeed;
        int width, height;
        ORUImgType type;
        uint32_t lineClocks;
    } cases[] = {
        {true, false, 4072, 3040, ORU_PIX_8BIT, 211},
        {true, false, 4072, 3040, ORU_PIX_16BIT, 422},
        {false, false, 4072, 3040, ORU_PIX_8BIT, 1855},
        {false, false, 4072, 100, ORU_PIX_8BIT, 1316},  // 9410 µs over 143 lines
        {true, false, 200, 200, ORU_PIX_8BIT, 180},
        {true, true, 200, 200, ORU_PIX_8BIT, 150},
    };
    for (const auto& c : cases) {
        Open({.productId = pid::kLindenColor, .usb3 = c.usb3});
        Set(ORU_CTL_BANDWIDTH, 100);
        Set(ORU_CTL_HIGHSPEEDMODE, c.highSpeed);
        SetRegion(c.width, c.height, 1, c.type);
        EXPECT_EQ(Fpga(19, 2), c.lineClocks);
        EXPECT_EQ(Fpga(16, 3), 3083U);
    }
}

TEST_F(LindenTest, ProgramsTheShutter) {
    Open(pid::kLindenColor);
    const uint32_t cases[][4] = {
        {32, 3083, 3079, 0x31},       {10'000, 3083, 2137, 0x31},
        {32'515, 3083, 8, 0x31},      {32'516, 3090, 8, 0x31},
        {1'000'000, 94'794, 8, 0xF1}, {2'000'000'000, 0xFFFFFF, 8, 0xF1},
        {999'999, 94'794, 8, 0x31},
    };
    for (const auto& [us, frameLines, startLine, control] : cases) {
        Set(ORU_CTL_EXPOSURE, static_cast<int>(us));
        EXPECT_EQ(Fpga(16, 3), frameLines) << us;
        EXPECT_EQ(Sensor(0x0B, 2), startLine) << us;
        EXPECT_EQ(Fpga(0), control) << us;
    }

    Set(ORU_CTL_HIGHSPEEDMODE, 1);
    SetRegion(200, 200);
    Set(ORU_CTL_EXPOSURE, 9998);
    EXPECT_EQ(Sensor(0x0B, 2), 1751U);
}

TEST_F(LindenTest, TimesALongExposureAlsoAfterASecondInitialisation) {
    Open(pid::kLindenColor);
    Set(ORU_CTL_EXPOSURE, 1'500'000);
    Init();
    SetRegion(64, 64);
    EXPECT_EQ(CaptureTrace([&] { SingleExposure(); }, Reads::kShown),
              "CAA F0=F1 S0000=01 CA9 S0000=00 +20 S0001=11 F0=E1 F11=01 +1400 F11=00 "
              "F0=F1 S0000=01 CAA ");
}

TEST_F(LindenTest, TellsTheSensorWhenALongExposureIsCutShort) {
    Open(pid::kLindenColor);
    SetRegion(64, 64);
    const RealSpeed realSpeed;
    const auto startAndStop = [&] {
        StartVideo();
        EXPECT_TRUE(WaitUntil([&] { return Fpga(11) == 1; }));
        StopVideo();
    };
    for (const int us : {1'000'000, 1'000'000'000}) {  // one pause, and steps
        Set(ORU_CTL_EXPOSURE, us);
        EXPECT_THAT(CaptureTrace(startAndStop), EndsWith("S0002=01 F11=00 F0=F1 S0000=01 CAA "));
    }
}

}  // namespace
}  // namespace oru::test
