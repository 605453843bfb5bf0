/*
 * Pins down the register traffic with which the library drives the Acacia cameras, using a
 * simulated camera. The tests open a model, change settings or take a picture, and compare the
 * recorded trace or the registers left behind. In a trace, W is a sensor register with a 16-bit
 * value, both in hexadecimal, F is an FPGA register numbered in decimal, + is a pause in
 * milliseconds, and CA9 and CAA bracket a single capture. FPGA values of several bytes go lowest
 * byte first.
 */
#include "support/camera_test.h"

namespace oru::test {
namespace {

using testing::ContainsRegex;
using testing::EndsWith;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

using AcaciaTest = CameraTest;

// Traces are compared as text, so the space that ends these strings is part of the match.
const std::string kWake =
    "W001C=0000 W0000=0053 W0005=1000 W0011=3C43 +10 W001C=0008 W0006=7C00 W0000=0173 ";
// Here the pause is 1 ms instead of 10, and W005F and W0061, which standby changes, are written as
// well.
const std::string kWakeLongExp =
    "W001C=0000 W0000=0053 W0005=1000 W0011=3C43 +1 W005F=000D "
    "W0061=0000 W001C=0008 W0006=7C00 W0000=0173 ";
const std::string kStandby =
    "W005F=0007 W0061=0877 W0005=0000 W0000=0000 W0006=73FF W0011=3C42 W001C=0001 ";

TEST_F(AcaciaTest, StartsUpInOrder) {
    Plug(pid::kAcaciaMono);
    Connect();
    const std::string trace = Trace([&] { Init(); });

    // 10 ms on the full sensor is a frame of 3720 lines, exposed from line 3175.
    const std::string shutter = "F1=01 F16=88 F17=0E F18=00 F1=00 W0057=0C67 ";
    EXPECT_THAT(trace, HasSubstr("F11=80 +20 F11=00 W000A=0001 W0001=002C W0002=0003 W0003=07E9 "));
    EXPECT_THAT(trace, HasSubstr("W00FF=0000 +10 W0000=0173 F0=00 +20 F0=31 F10=01 "
                                 "F1=01 F13=80 F14=80 F1=00 W01CC=000A F1=01 W0000=0073 "));
    // F19 and F20 set lines of 0x02A8, or 680, clocks. At 18.3 µs a line, 10 ms is 545 lines, and
    // 3720 - 545 gives the 3175 in W0057. The shutter is written both before and after the gain.
    EXPECT_THAT(trace, HasSubstr("W00FF=0000 W0000=0173 F10=01 F2=3C F6=0D F1=00 "
                                 "F1=01 F19=A8 F20=02 F1=00 " +
                                 shutter + "W0052=0100 W0054=0100 " + shutter + kStandby));
}

TEST_F(AcaciaTest, FailedBufferTestFailsInitialisation) {
    Plug({.productId = pid::kAcaciaDuo, .ddrTestFails = true});
    Connect();
    // The buffer test gets five tries with 20 ms after each, and nothing more may be sent once the
    // last has failed.
    EXPECT_THAT(Trace([&] { EXPECT_EQ(ORUInitCamera(id), ORU_RC_FAILED); }),
                EndsWith("F0=00 +20 F24=80 +20 F24=80 +20 F24=80 +20 F24=80 +20 F24=80 +20 "));
}

TEST_F(AcaciaTest, ProgramsTheWindowBetweenWakeAndStandby) {
    Open(pid::kAcaciaColor);
    // 640 x 480 unbinned starts at 2008, 1520. A bin in software leaves the readout mode alone.
    const std::string trace = Trace([&] { SetRegion(320, 240, 2); });
    // Positions carry fixed offsets: 2008 + 60 is the 0x0814 in F2 and F3, and 1520 + 32 is the
    // 0x0610 in W01DC. Software does the binning, so the size is in sensor pixels, 640 in F4 and
    // F5 and 480 in F8 and F9.
    EXPECT_THAT(trace, StartsWith(kWake + "F1=01 F2=14 F3=08 F1=00 W01DC=0610 W01DD=07F4 "
                                          "F1=01 W01DC=0C00 W01DD=0DE4 W0118=020F W011E=020F "
                                          "W011C=0210 W0109=02A7 F8=E0 F9=01 F4=80 F5=02 F1=00 "));
    EXPECT_THAT(trace, EndsWith(kStandby));

    SetRegion(1000, 480);
    // x stops at 3656, the last place where a width of 1000 fits, and y goes down to an even 6.
    SetStartPos(4000, 7);
    EXPECT_EQ(Fpga(2, 2), 3656U + 60);
    EXPECT_EQ(Sensor16(476), 6U + 32);

    StartVideo();
    // During video, bit 0x10 of register 0 is set around the row writes. x 7 goes down to 4, and 4
    // + 60 is 0x40.
    EXPECT_EQ(Trace([&] { SetStartPos(7, 0); }),
              "F1=01 F2=40 F3=00 F1=00 F0=31 W01DC=0020 W01DD=0204 F0=21 ");
}

TEST_F(AcaciaTest, ChoosesTheReadoutMode) {
    // At bin 4 the sensor bins by 2 and software by 2, so 64 pixels need 128 columns; at bin 3 in
    // hardware the sensor does it all and 64 are enough. The 16-bit image keeps 359 and 1280, the
    // ordinary mode, although high speed is on.
    const struct {
        bool hardwareBin, highSpeed;
        int bin;
        ORUImgType type;
        uint32_t reg4, reg441, format, columns, startX, bufferedLine, directLine;
    } cases[] = {
        {false, false, 1, ORU_PIX_8BIT, 359, 1280, 0x01, 64, 2296 + 60, 367, 680},
        {false, true, 1, ORU_PIX_16BIT, 359, 1280, 0x11, 64, 2296 + 60, 469, 871},
        {false, true, 3, ORU_PIX_8BIT, 4454, 1536, 0x00, 192, 2232 + 60, 240, 435},
        {true, true, 2, ORU_PIX_8BIT, 356, 2560, 0x00, 64, 2264 / 2 + 60, 214, 397},
        {true, false, 3, ORU_PIX_16BIT, 356, 6144, 0x10, 64, 2232 / 3 + 60, 214, 397},
        {true, false, 4, ORU_PIX_8BIT, 356, 2560, 0x00, 128, 2200 / 2 + 60, 214, 397},
    };
    for (const bool buffered : {true, false}) {
        Open(buffered ? pid::kAcaciaMonoApex : pid::kAcaciaMono);
        for (const auto& c : cases) {
            SCOPED_TRACE(&c - cases);
            Set(ORU_CTL_HARDWAREBIN, c.hardwareBin);
            Set(ORU_CTL_HIGHSPEEDMODE, c.highSpeed);
            SetRegion(64, 32, c.bin, c.type);
            EXPECT_EQ(std::tuple(Sensor16(4), Sensor16(441), Fpga(10), Fpga(4, 2), Fpga(2, 2)),
                      std::tuple(c.reg4, c.reg441, c.format, c.columns, c.startX));
            EXPECT_EQ(Fpga(19, 2), buffered ? c.bufferedLine : c.directLine);
        }
    }
}

TEST_F(AcaciaTest, SensorBinningNeedsAnAlignedBinnedSize) {
    Open(pid::kAcaciaMono);
    // Software binning takes a width of 1164, but sensor binning refuses it, as it divides by 4
    // and not by 8. Turning the control on must then fail and leave it at 0.
    SetRegion(1164, 800, 2);
    EXPECT_EQ(ORUSetControlValue(id, ORU_CTL_HARDWAREBIN, 1, 0), ORU_RC_FAILED);
    EXPECT_EQ(Get(ORU_CTL_HARDWAREBIN), 0);

    SetRegion(1160, 800, 2);
    Set(ORU_CTL_HARDWAREBIN, 1);
    EXPECT_EQ(ORUSetROIFormat(id, 1164, 800, 2, ORU_PIX_8BIT), ORU_RC_ROI_REJECTED);
    EXPECT_EQ(ORUSetROIFormat(id, 1160, 799, 2, ORU_PIX_8BIT), ORU_RC_ROI_REJECTED);
}

TEST_F(AcaciaTest, HardwareBinStopsVideoBeforeItTouchesTheSensor) {
    Open(pid::kAcaciaMono);
    SetRegion(64, 32, 2);
    SetStartPos(100, 50);
    VideoFrame();
    // The trace starts here, with video running, so CAA has to show up before the sensor is
    // written.
    const size_t first = camera.RequestCount();
    Set(ORU_CTL_HARDWAREBIN, 1);
    EXPECT_THAT(FormatTrace(camera.Requests(first)), ContainsRegex("CAA .*W0000=0073 "));

    EXPECT_TRUE(PatternFrameOf(VideoFrame()));
    EXPECT_EQ(Fpga(0), 0x23U);
    // The FPGA counts binned columns, so x stays 100, while the sensor counts its own rows and y
    // 50 becomes 100.
    EXPECT_EQ(Fpga(2, 2), 100U + 60);
    EXPECT_EQ(Sensor16(476), 100U + 32);
}

TEST_F(AcaciaTest, HighSpeedProgramsTheModeAndKeepsThePosition) {
    Open(pid::kAcaciaMonoApex);
    SetRegion(640, 480);
    SetStartPos(8, 2);
    // The mode change puts the window back to x 0 (F2=3C), so the position has to be written again
    // after it.
    EXPECT_THAT(Trace([&] { Set(ORU_CTL_HIGHSPEEDMODE, 1); }),
                HasSubstr("W0000=0173 F10=00 F2=3C F6=0D F1=00 F1=01 W01DC=0022 "));
    EXPECT_EQ(Fpga(2, 2), 8U + 60);
    EXPECT_EQ(Fpga(19, 2), 240U);
}

TEST_F(AcaciaTest, WritesTheImageControls) {
    const struct {
        // W0052 stays at 0240 from gain 300 on, and the rest goes to W0054, where 301 gives 0101.
        // White balance on a mono model and pattern adjustment on a colour one must send nothing.
        ORUControlID control;
        int value;
        const char *color, *mono;
    } cases[] = {
        {ORU_CTL_GAIN, 14, "W0052=010E W0054=0100 ", "W0052=010E W0054=0100 "},
        {ORU_CTL_GAIN, 300, "W0052=0240 W0054=0100 ", "W0052=0240 W0054=0100 "},
        {ORU_CTL_GAIN, 301, "W0052=0240 W0054=0101 ", "W0052=0240 W0054=0101 "},
        {ORU_CTL_GAIN, 600, "W0052=0240 W0054=023F ", "W0052=0240 W0054=023F "},
        {ORU_CTL_OFFSET, 100, "W01CC=0064 ", "W01CC=0064 "},
        {ORU_CTL_WB_R, 99, "F1=01 F13=FD F14=F3 F1=00 ", ""},
        {ORU_CTL_PATTERNADJUST, -3, "", "F1=01 F13=7E F14=7E F1=00 "},
    };
    for (const bool color : {true, false}) {
        Open(color ? pid::kAcaciaColor : pid::kAcaciaDuo);
        for (const auto& c : cases) {
            EXPECT_EQ(Trace([&] { Set(c.control, c.value); }), color ? c.color : c.mono);
        }
    }
}

TEST_F(AcaciaTest, FitsTheLineOrTheOutputRateToTheLink) {
    // Without a frame buffer the sensor has to slow down to the link, so its line gets longer.
    // With one, the line stays at 367 clocks and F36 and F37 slow the output instead.
    const struct {
        uint16_t productId;
        bool usb3;
        int bandwidth;
        const char* writes;
    } cases[] = {
        {pid::kAcaciaMono, true, 100, "F1=01 F19=A8 F20=02 F1=00 "},                    // 680
        {pid::kAcaciaMono, true, 40, "F1=01 F19=16 F20=04 F1=00 "},                     // 1046
        {pid::kAcaciaMono, false, 100, "F1=01 F19=C3 F20=0E F1=00 "},                   // 3779
        {pid::kAcaciaMonoApex, true, 100, "F1=01 F19=6F F20=01 F36=05 F37=00 F1=00 "},  // 367, 5
        {pid::kAcaciaMonoApex, false, 40, "F1=01 F19=6F F20=01 F36=1C F37=16 F1=00 "},  // 367, 5660
    };
    for (const auto& c : cases) {
        Open({.productId = c.productId, .usb3 = c.usb3});
        EXPECT_THAT(Trace([&] { Set(ORU_CTL_BANDWIDTH, c.bandwidth); }), StartsWith(c.writes));
    }
}

TEST_F(AcaciaTest, ProgramsTheShutter) {
    // An exposure longer than the frame stretches it: at 18.3 µs a line, 1 s makes 54,596 lines.
    // The count stops at 0xFFFFFF, all that three registers hold. Control gains 0x80 from 2 s on,
    // but only from 5 s for the unbuffered model on USB 2.
    const struct {
        uint16_t productId;
        bool usb3;
        int us;
        uint32_t frameLines, startLine, control;
    } cases[] = {
        {pid::kAcaciaMono, true, 1'000'000, 54'596, 1, 0x31},
        {pid::kAcaciaMono, true, 2'000'000, 109'192, 1, 0xA1},
        {pid::kAcaciaMono, true, 2'000'000'000, 0xFFFFFF, 1, 0xA1},
        {pid::kAcaciaMono, false, 4'999'999, 39'295, 1, 0x31},  // lines of 4724 clocks
        {pid::kAcaciaMono, false, 5'000'000, 39'295, 1, 0xA1},
        {pid::kAcaciaMonoApex, true, 32, 3720, 3719, 0x31},
        {pid::kAcaciaMonoApex, true, 1'999'999, 108'992, 1, 0x31},
        {pid::kAcaciaMonoApex, false, 2'000'000, 3720, 2, 0xA1},
    };
    for (const auto& c : cases) {
        Open({.productId = c.productId, .usb3 = c.usb3});
        Set(ORU_CTL_EXPOSURE, c.us);
        EXPECT_EQ(std::tuple(Fpga(16, 3), Sensor16(87), Fpga(0)),
                  std::tuple(c.frameLines, c.startLine, c.control))
            << c.us;
    }
}

TEST_F(AcaciaTest, ExposureInHardwareBinMovesTheFirstLineAndKeepsTheBinBit) {
    Open({.productId = pid::kAcaciaMonoApex, .usb3 = false});
    Set(ORU_CTL_HARDWAREBIN, 1);
    // Lines take 10.7 µs: 1 ms leaves the frame shorter than the window, and 20 ms does not.
    for (const auto& [bin, line] : {std::pair(2, 8U), {3, 6U}, {4, 6U}}) {
        SetRegion(64, 400, bin);
        Set(ORU_CTL_EXPOSURE, 1000);
        EXPECT_EQ(Fpga(6), line);
        Set(ORU_CTL_EXPOSURE, 20'000);
        EXPECT_EQ(Fpga(6), line - 1);
    }
    // 0x80 joins 0x23 when the exposure becomes long, and a second long one leaves register 0
    // alone. The bin bit, 0x02, is in both A3 and 63.
    EXPECT_THAT(Trace([&] { Set(ORU_CTL_EXPOSURE, 2'000'000); }), StartsWith("F0=A3 "));
    EXPECT_THAT(Trace([&] { Set(ORU_CTL_EXPOSURE, 3'000'000); }), Not(HasSubstr("F0=")));
    EXPECT_THAT(Trace([&] { Set(ORU_CTL_EXPOSURE, 1000); }), StartsWith("F0=63 "));
}

TEST_F(AcaciaTest, CaptureWakesTheSensorAndSetsItUpAgain) {
    Open({.productId = pid::kAcaciaMonoApex, .usb3 = false});
    // Shutter, gain, offset and window are all written again between the wake and F0=31.
    SetRegion(640, 480);
    // 10 ms is 544 of the frame's 680 lines.
    EXPECT_EQ(CaptureTrace([&] { SingleExposure(); }),
              "CA9 " + kWake +
                  "F1=01 F16=A8 F17=02 F18=00 F1=00 W0057=0088 W0052=0100 W0054=0100 W01CC=000A "
                  "F1=01 F2=14 F3=08 F1=00 F0=31 W01DC=0610 W01DD=07F4 F0=61 F0=61 F0=31 " +
                  kStandby + "CAA ");
}

TEST_F(AcaciaTest, RestsTheSensorDuringALongExposure) {
    // F11=01 starts the timed exposure and F11=00 ends it. The sensor rests in between and is
    // woken before the end.
    const struct {
        uint16_t productId;
        int us;
        const char *before, *after;
    } cases[] = {
        {pid::kAcaciaMonoApex, 2'099'000, "F11=01 +150 W0011=3C40 W0000=0073 +1800 ", "+50 "},
        {pid::kAcaciaMono, 2'100'000, "W0060=0011 F11=01 +10 W0011=3C40 W0000=0000 +2200 ", "+10 "},
    };
    for (const auto& c : cases) {
        Open(c.productId);
        SetRegion(64, 32);
        Set(ORU_CTL_EXPOSURE, c.us);
        EXPECT_THAT(CaptureTrace([&] { SingleExposure(); }),
                    EndsWith(std::string("F0=E1 F0=E1 ") + c.before + kWakeLongExp + c.after +
                             "F11=00 F0=F1 " + kStandby + "CAA "));
    }
}

TEST_F(AcaciaTest, ReloadsALostLongExposureFromTheFrameBuffer) {
    Open(pid::kAcaciaDuo);
    SetRegion(64, 32);
    Set(ORU_CTL_EXPOSURE, 2'000'000);
    // The fault cuts the frame short. The picture must still arrive, asked for again with F24=01
    // instead of by a second exposure.
    camera.Inject(sim::Fault::kShort);
    EXPECT_THAT(CaptureTrace([&] { EXPECT_TRUE(PatternFrameOf(SingleExposure())); }, Reads::kShown),
                HasSubstr("F11=00 f35 F24=01 F0=F1 "));
}

}  // namespace
}  // namespace oru::test
