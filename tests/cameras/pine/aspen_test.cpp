#include "support/camera_test.h"

namespace oru::test {
namespace {

using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;

using AspenTest = CameraTest;

TEST_F(AspenTest, StartsUpInOrder) {
    Plug({.productId = pid::kAspenColor, .usb3 = false});
    Connect();
    const std::string trace = Trace([&] { Init(); });

    EXPECT_THAT(trace, HasSubstr("W0008=0099 W0009=0009 W000A=0999 +10 W0002=0000 W0002=0000 "
                                 "W0020=0000 W0020=0004 W0020=0004 W0020=2004 W0020=2004 "));
    EXPECT_THAT(trace, HasSubstr("W00C2=0000 W00C5=0001 W00E0=0002 "));
    EXPECT_THAT(trace, HasSubstr("W0020=2007 W000A=0990 W000A=0900 W000A=0000 W0040=0001 "));
    EXPECT_THAT(trace,
                HasSubstr("W01DA=0030 W00DD=004A W00DE=004A W00C7=0048 W00C2=0204 "
                          "W0060=0001 F0=00 +20 F0=10 F10=01 "
                          "F1=01 F12=80 F13=80 F14=80 F15=80 F1=00 F1=01 F12=85 F15=F3 F1=00 "
                          "W0080=0001 W00CC=01E1 W00CD=0190 W00C9=2710 "));
}

TEST_F(AspenTest, ClosingDisablesTheSensor) {
    Open(pid::kAspenMono);
    const std::string trace = Trace([&] { Close(); });
    EXPECT_THAT(trace, StartsWith("W00C0=0800 W0020=2006 W000A=0009 W000A=0099 W000A=0999 "));
    EXPECT_THAT(trace, EndsWith("W0030=0000 W0070=0000 "));
}

TEST_F(AspenTest, ProgramsTheWindow) {
    Open(pid::kAspenMono);
    const std::string window = "W0100=3D14 W0101=0078 W0102=0167 ";
    EXPECT_EQ(Trace([&] { SetRegion(320, 240, 1, ORU_PIX_16BIT); }),
              window + "F10=11 F1=01 F2=00 F6=00 " + window +
                  "F8=F0 F9=00 F4=40 F5=01 F1=00 W00C9=2710 W00C8=0207 W00C9=2710 ");
    EXPECT_EQ(Trace([&] { SetStartPos(13, 7); }), "W0100=2900 W0101=0006 W0102=00F5 ");
    EXPECT_EQ(Trace([&] { SetStartPos(320, 240); }), "W0100=5128 W0101=00F0 W0102=01DF ");
}

TEST_F(AspenTest, WritesGainOffsetAndExposure) {
    const struct {
        bool highSpeed;
        ORUControlID control;
        int value;
        const char* trace;
    } cases[] = {
        {false, ORU_CTL_GAIN, 15, "W00CC=01E3 W00CD=00F8 "},
        {false, ORU_CTL_GAIN, 16, "W00CC=01E1 W00CD=0080 "},
        {true, ORU_CTL_GAIN, 15, "W00CC=01E1 W00CD=00F8 "},
        {true, ORU_CTL_GAIN, 101, "W00CC=01E4 W00CD=0320 "},
        {false, ORU_CTL_OFFSET, 240, "W0080=00F0 "},
        {false, ORU_CTL_EXPOSURE, 5, "W00C9=0010 "},
        {false, ORU_CTL_EXPOSURE, 2'000'000, "W00C9=FA00 "},
    };
    Open(pid::kAspenMono);
    for (const auto& c : cases) {
        Set(ORU_CTL_HIGHSPEEDMODE, c.highSpeed);
        EXPECT_EQ(Trace([&] { Set(c.control, c.value); }), c.trace);
    }
}

TEST_F(AspenTest, FitsTheFramePeriodToTheLink) {
    const struct {
        bool usb3, highSpeed, hardwareBin;
        int bandwidth, width, height;
        uint32_t period;
    } cases[] = {
        {true, false, false, 100, 640, 480, 1572}, {true, false, false, 30, 640, 480, 4005},
        {true, true, false, 100, 640, 480, 1119},  {true, false, true, 100, 640, 480, 1546},
        {true, true, false, 100, 64, 64, 80},      {false, false, false, 80, 640, 480, 9141},
    };
    for (const auto& c : cases) {
        Open({.productId = pid::kAspenMono, .usb3 = c.usb3});
        if (c.highSpeed) {
            Set(ORU_CTL_HIGHSPEEDMODE, 1);
        }
        Set(ORU_CTL_HARDWAREBIN, c.hardwareBin);
        SetRegion(c.width, c.height);
        Set(ORU_CTL_BANDWIDTH, c.bandwidth);
        EXPECT_EQ(Sensor16(200), c.period);
        EXPECT_EQ(Fpga(10), c.highSpeed ? 0U : 1U);
    }
}

TEST_F(AspenTest, HighSpeedLoadsItsProgramsUnderRunningVideo) {
    Open(pid::kAspenMono);
    VideoFrame();
    const std::string trace = Trace([&] { Set(ORU_CTL_HIGHSPEEDMODE, 1); });
    EXPECT_THAT(trace, StartsWith("W00C0=0800 F0=11 W00C0=0800 "));
    EXPECT_THAT(trace, HasSubstr("W01A7=C800 W00DB=0020 W00C0=0804 W00C0=080C W00CC=01E1 "
                                 "W0041=3021 W01A8=0030 W01A9=207C "));
    EXPECT_THAT(trace, EndsWith("W01DE=0030 W00DD=004D W00DE=004D W00C9=2710 W00CC=01E4 "
                                "W00CD=0190 W00C8=045F W00C9=2710 W00C0=080D F0=01 "));
    EXPECT_EQ(Sensor16(220), 58U << 8 | 40U);
    VideoFrame();
}

TEST_F(AspenTest, AUsb2HostNeverGetsHighSpeedConstants) {
    Open(pid::kAspenMono);
    Set(ORU_CTL_HIGHSPEEDMODE, 1);
    SingleExposure();
    Close();  // which stores the setting

    Open({.productId = pid::kAspenMono, .usb3 = false});
    EXPECT_EQ(Sensor16(204), 481U);
    EXPECT_EQ(ORUSetControlValue(id, ORU_CTL_HIGHSPEEDMODE, 1, 0), ORU_RC_FAILED);
    EXPECT_EQ(Get(ORU_CTL_HIGHSPEEDMODE), 0);
    EXPECT_EQ(Trace([&] { Set(ORU_CTL_GAIN, 50); }), "W00CC=01E1 W00CD=0190 ");
}

TEST_F(AspenTest, ARefusedHighSpeedSwitchLeavesTheExposureRunning) {
    Open({.productId = pid::kAspenMono,
          .usb3 = false,
          .framePeriod = std::chrono::milliseconds(200)});
    Set(ORU_CTL_EXPOSURE, 64'000);
    ASSERT_EQ(ORUStartExposure(id), ORU_RC_OK);
    EXPECT_EQ(ORUSetControlValue(id, ORU_CTL_HIGHSPEEDMODE, 1, 0), ORU_RC_FAILED);
    EXPECT_EQ(ExposureResult(), ORU_SNAP_DONE);
}

TEST_F(AspenTest, StartsAndStopsTheReadoutAroundACapture) {
    Open(pid::kAspenColor);
    EXPECT_EQ(CaptureTrace([&] { SingleExposure(); }),
              "CAA W00C0=0800 F0=11 CA9 W00C0=0801 F0=01 W00C0=0800 F0=11 CAA ");
}

}  // namespace
}  // namespace oru::test
