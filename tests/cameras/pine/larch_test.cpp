#include "support/camera_test.h"

namespace oru::test {
namespace {

using testing::HasSubstr;
using testing::StartsWith;

using LarchTest = CameraTest;

TEST_F(LarchTest, StartsUpInOrder) {
    const std::string fpga =
        "S3007=40 F0=00 +20 CAF S3002=01 S3049=00 F0=30 F10=01 F1=01 F12=80 F13=80 F14=80 F15=80 "
        "F1=00 ";
    const std::pair<uint16_t, std::string> cases[] = {
        {pid::kLarchColor,
         "S32EC=F0 S305E=20 S3063=74 S3044=E1 S3005=01 S3036=0C " + fpga +
             "F1=01 F12=80 F15=E6 F1=00 S300B=00 S300A=01 S3009=01 S3014=42 S3001=01 F1=01 F16"},
        {pid::kLaurelColor,
         "S329C=0C S305C=20 S305D=00 S305E=20 S305F=00 S3044=E1 S3005=01 S3036=08 " + fpga +
             "F1=01 F12=85 F15=F3 F1=00 S300B=00 S300A=01 S3009=11 "
             "S3001=01 S3009=11 S3014=8C S3015=00 S3001=00 S3001=01 F1=01 F16"},
    };
    for (const auto& [productId, expected] : cases) {
        Plug(productId);
        Connect();
        EXPECT_THAT(Trace([&] { Init(); }), HasSubstr(expected));
    }
}

TEST_F(LarchTest, HardwareBinNarrowsOnlyTheFpgaWindow) {
    Open(pid::kLaurelColor);
    EXPECT_EQ(Trace([&] { Set(ORU_CTL_HARDWAREBIN, 1); }), "");
    EXPECT_THAT(
        Trace([&] { SetRegion(648, 488, 2); }),
        StartsWith("S3001=01 S303C=04 S303D=00 S3038=00 S3039=00 S3001=00 "
                   "S3044=E1 S3005=00 F10=01 F1=01 S3006=22 F2=02 F6=05 "
                   "S303E=10 S303F=05 S303A=D0 S303B=03 F8=E8 F9=01 F4=88 F5=02 F1=00 S3009=10 "));
    EXPECT_EQ(Trace([&] { Set(ORU_CTL_HIGHSPEEDMODE, 1); }), "");

    EXPECT_THAT(Trace([&] { Set(ORU_CTL_HARDWAREBIN, 0); }),
                HasSubstr("S3044=E0 S3005=00 F10=00 F1=01 S3006=00 F2=04 F6=09 "
                          "S303E=10 S303F=05 S303A=D0 S303B=03 F8=D0 F9=03 F4=10 F5=05 F1=00 "));
}

TEST_F(LarchTest, HardwareBinNeedsAnAlignedRegion) {
    Open(pid::kLarchColor);
    for (const auto& [width, height] : {std::pair{652, 488}, std::pair{648, 487}}) {
        Set(ORU_CTL_HARDWAREBIN, 0);
        SetRegion(width, height, 2);
        EXPECT_NE(ORUSetControlValue(id, ORU_CTL_HARDWAREBIN, 1, false), ORU_RC_OK);
        EXPECT_EQ(Get(ORU_CTL_HARDWAREBIN), 0);

        SetRegion(64, 64, 2);
        Set(ORU_CTL_HARDWAREBIN, 1);
        EXPECT_EQ(ORUSetROIFormat(id, width, height, 2, ORU_PIX_8BIT), ORU_RC_ROI_REJECTED);
    }
}

TEST_F(LarchTest, HardwareBinKeepsWindowAndVideo) {
    Open(pid::kLarchColorFrost);
    SetRegion(64, 64, 2);
    SetStartPos(10, 20);
    VideoFrame();
    Set(ORU_CTL_HARDWAREBIN, 1);
    EXPECT_EQ(Sensor(0x303C, 2), 20U);
    EXPECT_EQ(Sensor(0x3038, 2), 40U);
    EXPECT_EQ(Fpga(2), 4U);
    EXPECT_EQ(Fpga(6), 7U);
    EXPECT_EQ(Fpga(4, 2), 64U);
    EXPECT_TRUE(WaitUntil([&] { return camera.Streaming(); }));
}

TEST_F(LarchTest, LarchHasCoarseGainAndAWideOffset) {
    Open(pid::kLarchColor);
    EXPECT_EQ(Trace([&] { Set(ORU_CTL_GAIN, 479); }), "S3014=9F ");
    EXPECT_EQ(Trace([&] { Set(ORU_CTL_OFFSET, 500); }), "S300B=01 S300A=F4 ");
}

TEST_F(LarchTest, FitsTheLineToLinkAndReadoutMode) {
    enum Mode { kNormal, kHighSpeed, kBinned };
    const struct {
        bool laurel, usb3;
        int bandwidth;
        Mode mode;
        uint32_t rate, lineClocks;
    } cases[] = {
        {false, true, 100, kNormal, 0x01, 138},   {false, true, 40, kNormal, 0x01, 172},
        {false, false, 80, kNormal, 0x01, 517},   {false, true, 80, kHighSpeed, 0x00, 172},
        {false, true, 100, kBinned, 0x00, 70},    {false, false, 80, kBinned, 0x00, 126},
        {true, true, 100, kNormal, 0x11, 292},    {true, false, 80, kNormal, 0x11, 686},
        {true, true, 100, kHighSpeed, 0x10, 249}, {true, true, 80, kHighSpeed, 0x10, 311},
        {true, true, 100, kBinned, 0x10, 145},    {true, false, 80, kBinned, 0x10, 167},
    };
    for (const auto& c : cases) {
        Open({.productId = c.laurel ? pid::kLaurelColor : pid::kLarchColor, .usb3 = c.usb3});
        Set(ORU_CTL_BANDWIDTH, c.bandwidth);
        Set(ORU_CTL_HIGHSPEEDMODE, c.mode == kHighSpeed);
        if (c.mode == kBinned) {
            Set(ORU_CTL_HARDWAREBIN, 1);
            SetRegion(c.laurel ? 648 : 968, c.laurel ? 488 : 612, 2);
        }
        EXPECT_EQ(Sensor(0x3009), c.rate) << c.lineClocks;
        EXPECT_EQ(Fpga(19, 2), c.lineClocks);
    }
}

TEST_F(LarchTest, ProgramsTheShutter) {
    const struct {
        uint16_t productId;
        int us;
        uint32_t frameLines, startLine;
    } cases[] = {
        {pid::kLarchColor, 32, 1245, 1242},    {pid::kLarchColor, 10'000, 1245, 572},
        {pid::kLarchColor, 18'499, 1245, 1},   {pid::kLarchColor, 1'000'000, 67'247, 0},
        {pid::kLaurelColor, 10'000, 994, 358}, {pid::kLaurelColor, 15'620, 994, 2},
        {pid::kLaurelColor, 15'621, 994, 0},   {pid::kLaurelColor, 2'000'000'000, 0xFFFFFF, 0},
    };
    for (const auto& c : cases) {
        Open(c.productId);
        Set(ORU_CTL_EXPOSURE, c.us);
        EXPECT_EQ(Fpga(16, 3), c.frameLines) << c.us;
        EXPECT_EQ(Sensor(0x3020, 3), c.startLine) << c.us;
    }
}

TEST_F(LarchTest, TimesALongExposureWithWholeRegisterWrites) {
    const struct {
        uint16_t productId;
        std::string enter, exposure, leave;
    } cases[] = {
        {pid::kLarchColor, "F0=E1 ", "F11=01 +1400 F11=00 ", "F0=21 S3009=01 "},
        {pid::kLaurelColor, "F0=E1 F25=01 ", "S305C=10 F11=01 +1400 S305C=20 F11=00 ",
         "F25=00 F0=21 S3009=11 "},
    };
    for (const auto& c : cases) {
        Open(c.productId);
        SetRegion(64, 64);
        EXPECT_THAT(Trace([&] { Set(ORU_CTL_EXPOSURE, 1'500'000); }),
                    StartsWith(c.enter + "S3001=01 "));
        EXPECT_EQ(
            CaptureTrace([&] { SingleExposure(); }),
            "CAA F0=F1 S3000=01 CA9 S3000=00 +10 F0=E1 " + c.exposure + "F0=F1 S3000=01 CAA ");
        EXPECT_THAT(Trace([&] { Set(ORU_CTL_EXPOSURE, 999'999); }),
                    StartsWith(c.leave + "S3001=01 "));
        EXPECT_EQ(CaptureTrace([&] { SingleExposure(); }),
                  "CAA F0=31 S3000=01 CA9 S3000=00 +10 F0=21 F0=31 S3000=01 CAA ");
    }
}

}  // namespace
}  // namespace oru::test
