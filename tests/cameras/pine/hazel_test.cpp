#include "support/camera_test.h"

namespace oru::test {
namespace {

using testing::HasSubstr;
using testing::StartsWith;

using HazelTest = CameraTest;

TEST_F(HazelTest, StartsUpInOrder) {
    Plug(pid::kHazelColor);
    Connect();
    EXPECT_THAT(
        Trace([&] { Init(); }),
        HasSubstr("S3003=01 +20 S3044=61 S3005=01 F0=00 +20 F1=01 F10=01 "
                  "F12=80 F13=80 F14=80 F15=80 S3007=40 F14=85 F13=F3 S300B=00 S300A=01 "
                  "S3009=01 S3001=01 S3014=C8 S3015=00 S3001=00 S3001=01 S3018=DD S3019=04 "));
}

TEST_F(HazelTest, WritesTheWindowWithoutALatch) {
    Open(pid::kHazelColor);
    Set(ORU_CTL_HIGHSPEEDMODE, 1);  // which 16-bit output overrules
    // 640 x 480 unbinned starts at 652, 372.
    EXPECT_THAT(Trace([&] { SetRegion(320, 240, 2, ORU_PIX_16BIT); }),
                StartsWith("S3001=01 S303C=8C S303D=02 S3038=74 S3039=01 S3001=00 "
                           "S3044=61 S3005=01 F1=05 F10=01 S3006=00 F2=04 F6=0D "
                           "S303E=80 S303F=02 S303A=E0 S303B=01 F8=E0 F9=01 F4=80 F5=02 "
                           "S3009=01 S3001=01 S301B=98 S301C=08 S3001=00 "));
    EXPECT_THAT(Trace([&] { SetRegion(640, 480); }), HasSubstr("S3044=60 S3005=00 F1=00 F10=00 "));
}

TEST_F(HazelTest, LimitsGainAndWhiteBalance) {
    Open(pid::kHazelColor);
    EXPECT_EQ(Trace([&] { Set(ORU_CTL_GAIN, 600); }), "S3001=01 S3014=E0 S3015=01 S3001=00 ");
    Set(ORU_CTL_WB_R, 120);
    EXPECT_EQ(Trace([&] { Set(ORU_CTL_WB_B, 0); }), "F14=FD F13=02 ");
}

TEST_F(HazelTest, ChoosesClockLineAndShutter) {
    const struct {
        bool usb3, highSpeed;
        int us;
        uint32_t rate, lineLength, frameLines, startLine;
    } cases[] = {
        {true, false, 32, 1, 2200, 1245, 1244},        {true, false, 10'000, 1, 2200, 1245, 571},
        {true, false, 18'433, 1, 2200, 1245, 2},       {true, false, 18'434, 1, 2200, 1245, 0},
        {true, false, 499'999, 1, 2200, 33'750, 0},    {true, false, 500'000, 2, 4400, 16'875, 0},
        {true, false, 5'000'000, 2, 4400, 135'000, 0}, {true, true, 10'000, 0, 1380, 1245, 170},
        {false, false, 10'000, 1, 8283, 1245, 1066},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.us);
        Open({.productId = pid::kHazelColor, .usb3 = c.usb3});
        Set(ORU_CTL_EXPOSURE, 1'000'000);  // short exposures have to leave the slow clock
        Set(ORU_CTL_HIGHSPEEDMODE, c.highSpeed);
        EXPECT_EQ(Sensor(0x3009), 2U);
        Set(ORU_CTL_EXPOSURE, c.us);
        EXPECT_EQ(Sensor(0x3009), c.rate);
        EXPECT_EQ(Sensor(0x301B, 2), c.lineLength);
        EXPECT_EQ(Sensor(0x3018, 3), c.frameLines);
        EXPECT_EQ(Sensor(0x3020, 3), c.startLine);
    }
}

TEST_F(HazelTest, ANewBandwidthKeepsTheExposure) {
    Open(pid::kHazelColor);
    // 10 ms are now 537 lines of 18.59 µs, where they were 674 of 14.81 µs.
    EXPECT_EQ(Trace([&] { Set(ORU_CTL_BANDWIDTH, 40); }),
              "S3001=01 S301B=C9 S301C=0A S3001=00 "
              "S3001=01 S3018=DD S3019=04 S301A=00 S3020=C4 S3021=02 S3022=00 S3001=00 ");
}

TEST_F(HazelTest, TheSensorTimesEvenTheLongestExposure) {
    Open(pid::kHazelColor);
    SetRegion(64, 64);
    Set(ORU_CTL_EXPOSURE, 4'000'000);
    EXPECT_EQ(CaptureTrace([&] { SingleExposure(); }),
              "CAA S3000=01 S3002=01 CA9 S3000=00 +10 S3002=00 +50 S3049=0A "
              "S3000=01 S3002=01 CAA ");
}

}  // namespace
}  // namespace oru::test
