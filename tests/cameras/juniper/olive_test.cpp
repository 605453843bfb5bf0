#include "support/camera_test.h"

namespace oru::test {
namespace {

using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;

using OliveTest = CameraTest;

const std::string kNormalMode =
    "+20 S300C=01 S3016=01 S3165=60 S3169=B0 S316A=01 S3182=04 S400E=48 S4041=28 S40A2=0A ";
const std::string kHighSpeedMode =
    "+20 S300C=00 S3016=00 S3165=00 S3169=10 S316A=02 S3182=04 S400E=58 S4041=2A S40A2=06 ";

TEST_F(OliveTest, StartsUpInOrder) {
    Plug(pid::kOliveColor);
    Connect();
    const std::string trace = Trace([&] { Init(); });
    EXPECT_THAT(trace, HasSubstr("+20 S3005=00 S300C=01 S300D=00 S3016=01 "));
    EXPECT_THAT(trace, HasSubstr("CAF F1=01 F12=99 F13=80 F14=80 F15=FD F1=00 S3254=01 S3255=00 "
                                 "F10=41 S3254=01 S3255=00 " +
                                 kNormalMode + "F1=01 F19=9C F20=00 F1=00 "));

    Plug(pid::kOliveColorApex);
    Connect();
    EXPECT_THAT(Trace([&] { Init(); }),
                HasSubstr("+20 S3005=21 S300C=01 S3016=01 S300A=01 S301B=00 S301C=30 "));
    EXPECT_EQ(Fpga(12, 4), 0x80808080U);
}

TEST_F(OliveTest, CentresTheWindowOnMultiplesOfFour) {
    Open(pid::kOliveColor);
    // At 404, 300.
    EXPECT_THAT(Trace([&] { SetRegion(324, 241, 2); }),
                StartsWith("F10=41 S3254=01 S3255=00 "
                           "S3008=01 S3310=94 S3311=01 S3312=2C S3313=01 S3008=00 "
                           "F10=41 S3254=01 S3255=00 "
                           "S3008=01 S3314=88 S3315=02 S3316=E2 S3317=01 S3008=00 "
                           "F1=01 F2=00 F3=00 F1=00 F1=01 F6=0B F7=00 F1=00 "
                           "F1=01 F8=E2 F9=01 F1=00 F1=01 F4=88 F5=02 F1=00 "));
}

TEST_F(OliveTest, HighSpeedIsForEightBitsAndKeepsWindowAndVideo) {
    Open(pid::kOliveColor);
    SetRegion(64, 64);
    SetStartPos(103, 51);
    VideoFrame();
    const std::string trace = Trace([&] { Set(ORU_CTL_HIGHSPEEDMODE, 1); });
    EXPECT_THAT(trace, HasSubstr(kHighSpeedMode.substr(4) + "F10=40 "));
    EXPECT_THAT(trace, EndsWith("S3008=01 S3310=64 S3311=00 S3312=30 S3313=00 S3008=00 "));
    EXPECT_TRUE(WaitUntil([&] { return camera.Streaming(); }));
    StopVideo();

    EXPECT_THAT(Trace([&] { SetRegion(64, 64, 1, ORU_PIX_16BIT); }),
                StartsWith(kNormalMode + "F10=51 "));
    EXPECT_EQ(Trace([&] { Set(ORU_CTL_HIGHSPEEDMODE, 1); }), "");
    EXPECT_THAT(Trace([&] { SetRegion(64, 64); }), StartsWith(kHighSpeedMode + "F10=40 "));
}

TEST_F(OliveTest, WritesGainAndOffset) {
    Open(pid::kOliveColor);
    EXPECT_EQ(Trace([&] { Set(ORU_CTL_GAIN, 500); }), "S3008=01 S3204=E0 S3205=01 S3008=00 ");
    EXPECT_EQ(Trace([&] { Set(ORU_CTL_OFFSET, 120); }), "S3254=78 S3255=00 ");
}

TEST_F(OliveTest, FitsTheLineOrTheOutputRateToTheLink) {
    const struct {
        uint16_t productId;
        bool usb3;
        int bandwidth;
        bool highSpeed;
        uint32_t lineClocks, outputDivider;
    } cases[] = {
        {pid::kOliveColor, true, 80, false, 156, 0},
        {pid::kOliveColor, true, 80, true, 89, 0},
        {pid::kOliveColor, true, 100, true, 80, 0},
        {pid::kOliveColor, false, 80, false, 809, 0},
        {pid::kOliveColorApex, true, 80, false, 104, 72},
        {pid::kOliveColorApex, false, 40, true, 80, 5660},
    };
    for (const auto& c : cases) {
        Open({.productId = c.productId, .usb3 = c.usb3});
        Set(ORU_CTL_BANDWIDTH, c.bandwidth);
        Set(ORU_CTL_HIGHSPEEDMODE, c.highSpeed);
        EXPECT_EQ(Fpga(19, 2), c.lineClocks);
        EXPECT_EQ(Fpga(36, 2), c.outputDivider);
    }
}

TEST_F(OliveTest, ProgramsTheShutter) {
    const struct {
        uint16_t productId;
        int us;
        uint32_t frameLines, startLine;
        bool usb3 = true;
    } cases[] = {
        {pid::kOliveColor, 32, 1130, 1128},
        {pid::kOliveColor, 8814, 1130, 2},
        {pid::kOliveColor, 8815, 1144, 16},
        {pid::kOliveColor, 2'000'000'000, 0xFFFFF, 16},
        {pid::kOliveColorApex, 1'000'000, 192'321, 16},
        // Lines of 809 clocks, and a frame of 45708 us, on a USB 2 host.
        {pid::kOliveColor, 10'000, 1130, 884, false},
        {pid::kOliveColor, 45'708, 1130, 1, false},
        {pid::kOliveColor, 45'709, 1145, 16, false},
    };
    for (const auto& c : cases) {
        Open({.productId = c.productId, .usb3 = c.usb3});
        Set(ORU_CTL_EXPOSURE, c.us);
        EXPECT_EQ(Fpga(16, 3), c.frameLines) << c.us;
        EXPECT_EQ(Sensor(0x308D, 3), c.startLine) << c.us;
    }
}

TEST_F(OliveTest, SetsUpLongFramesFromATenthOfASecondBeyondTheFrameTime) {
    Open(pid::kOliveColor);
    const std::string before = "S3008=01 F1=01 F16=8C F17=36 F18=00 F1=00 ";
    const std::string after = "S308D=10 S308E=00 S308F=00 S3008=00 ";
    EXPECT_EQ(Trace([&] { Set(ORU_CTL_EXPOSURE, 108'814); }), before + "S3024=00 " + after);
    EXPECT_EQ(Trace([&] { Set(ORU_CTL_EXPOSURE, 108'815); }),
              before +
                  "S40CC=93 S40CD=04 S40D0=93 S40D1=04 S40CE=01 S40CF=00 S40D2=01 S40D3=00 "
                  "S309C=2C S40C9=FF S3024=01 " +
                  after);
}

TEST_F(OliveTest, TimesALongExposure) {
    Open(pid::kOliveColor);
    SetRegion(64, 64);
    Set(ORU_CTL_EXPOSURE, 2'000'000);
    EXPECT_EQ(CaptureTrace([&] { SingleExposure(); }),
              "CAA F0=F0 S3000=01 CA9 S3000=00 +10 F0=E0 F11=01 +50 F25=01 +800 F11=11 +800 "
              "F25=00 +350 F11=01 F11=00 F0=F0 S3000=01 CAA ");
}

}  // namespace
}  // namespace oru::test
