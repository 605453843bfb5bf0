/*
 * Checks what the library writes to the Almond, Cedar and Birch cameras, from start-up through
 * readout modes, window, gain and link pacing to long exposures. Settings go in through the
 * library's calls, and the outcome is read from the simulated camera's registers or from a trace,
 * where S is a one-byte sensor register in hexadecimal, F an FPGA register and + a pause in
 * milliseconds. Tables hold one row per model and setting. Two tests take control of the clock so
 * that a change falls inside a running exposure.
 */
#include "fast_clock.h"
#include "support/camera_test.h"

namespace oru::test {
namespace {

using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

constexpr uint16_t kAlmond = pid::kAlmondColorApex;
constexpr uint16_t kCedar = pid::kCedarColorApex;
constexpr uint16_t kBirchApex = pid::kBirchColorApex;
constexpr uint16_t kBirch = pid::kBirchColor;

using AlmondTest = CameraTest;

// F19 and F20 give Birch a line of 0x0B3C, or 2876, clocks, the same as on USB 2 at 80 percent in
// FitsTheLineOrTheOutputRateToTheLink.
TEST_F(AlmondTest, StartsUpInOrder) {
    Plug(kBirch);
    Connect();
    const std::string birch = Trace([&] { Init(); });
    EXPECT_THAT(birch, HasSubstr("S02FA=03 S02FB=01 F0=00 +20 F0=20 F0=30 F10=40 F10=41 "));
    // Until a region is set, the lines are paced for USB 2 whatever the host.
    EXPECT_THAT(birch, HasSubstr("F1=01 F12=04 F13=80 F14=80 F15=80 F1=00 "
                                 "S0230=EA S0231=07 S022C=A0 S022D=2A "
                                 "S0232=00 S0233=00 S022E=00 S022F=00 S0220=00 S021F=08 "
                                 "F1=01 F19=3C F20=0B F1=00 "
                                 "F1=01 F16=E6 F17=0C F18=00 F1=00 S0206=A0 S0207=0C "));
    EXPECT_THAT(birch, Not(HasSubstr("S0200=01")));

    Plug(kCedar);
    Connect();
    const std::string cedar = Trace([&] { Init(); });
    EXPECT_THAT(cedar, HasSubstr("S0226=EA S0227=07 S0222=AA S0223=02 "
                                 "S0228=00 S0229=00 S0224=00 S0225=00 S0217=00 S0216=0A "));
    EXPECT_THAT(cedar, HasSubstr("F16=4E F17=13 F18=00 F1=00 S0206=65 S0207=12 S0200=01 "));

    Plug({.productId = kAlmond, .ddrTestFails = true});
    Connect();
    EXPECT_EQ(ORUInitCamera(id), ORU_RC_FAILED);
}

TEST_F(AlmondTest, ProgramsEachReadoutMode) {
    // Binning by 3 in software reads 1920 x 1440 for an image of 640 x 480, and in hardware just
    // 640 x 480. Birch Apex bins by 2 in software even with the control on, hence its 1280 x 960.
    const struct {
        uint16_t productId;
        int bin;
        bool hardwareBin, highSpeed, wide;
        uint16_t modeRegister;
        uint32_t mode, streaming, format;
        uint32_t startX, startY, firstLine, sensorLines, columns, rows, lineClocks, frameLines;
    } cases[] = {
        // clang-format off
        {kAlmond, 1, false, false, false, 0x21E, 0x48, 0x04, 0x01, 2700, 4, 1800, 484, 640, 480, 706, 504},
        {kAlmond, 1, false, true, false, 0x21E, 0x08, 0x14, 0x00, 2700, 4, 1800, 484, 640, 480, 514, 504},
        {kAlmond, 1, false, true, true, 0x21E, 0x48, 0x04, 0x11, 2700, 4, 1800, 484, 640, 480, 706, 504},
        {kAlmond, 3, false, false, false, 0x21E, 0x48, 0x04, 0x01, 2056, 4, 1320, 1444, 1920, 1440, 706, 1464},
        {kAlmond, 3, true, true, false, 0x21E, 0x02, 0x24, 0x00, 686, 0, 1322, 484, 640, 480, 368, 504},
        {kCedar, 1, false, true, false, 0x21E, 0x48, 0x04, 0x01, 3372, 3, 2248, 482, 640, 480, 858, 494},
        {kCedar, 3, true, false, true, 0x21E, 0x02, 0x54, 0x10, 910, 0, 1768, 482, 640, 480, 240, 974},
        {kBirchApex, 2, true, false, false, 0x20F, 0x20, 0x04, 0x01, 1840, 1, 1220, 964, 1280, 960, 585, 978},
        {kBirch, 3, true, false, false, 0x20F, 0x60, 0x74, 0x40, 508, 1, 974, 484, 640, 480, 310, 1458},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        Open(c.productId);
        // 1 ms fits inside the frame, so frameLines shows the mode's own length and not the
        // exposure's.
        Set(ORU_CTL_EXPOSURE, 1000);
        SetRegion(640, 480, c.bin, c.wide ? ORU_PIX_16BIT : ORU_PIX_8BIT);
        Set(ORU_CTL_HARDWAREBIN, c.hardwareBin);
        Set(ORU_CTL_HIGHSPEEDMODE, c.highSpeed);
        EXPECT_EQ(Sensor(c.modeRegister), c.mode);
        EXPECT_EQ(Fpga(10), c.format);
        EXPECT_EQ(Fpga(2, 2), c.startX);
        EXPECT_EQ(Fpga(6, 2), c.startY);
        EXPECT_EQ(Sensor(0x208, 2), c.firstLine);
        EXPECT_EQ(Sensor(0x20A, 2), c.sensorLines);
        EXPECT_EQ(Fpga(4, 2), c.columns);
        EXPECT_EQ(Fpga(8, 2), c.rows);
        EXPECT_EQ(Fpga(19, 2), c.lineClocks);
        EXPECT_EQ(Fpga(16, 3), c.frameLines);
        // Register 0x200 is compared only once video runs, as it holds the streaming value then.
        StartVideo();
        EXPECT_EQ(Sensor(0x200), c.streaming);
        Close();
    }
}

TEST_F(AlmondTest, OnlyBirchWritesTheWidthFirst) {
    const std::string width = "F1=01 F4=40 F5=00 F1=00 ";
    const std::string height = "F1=01 F8=20 F9=00 F1=00 ";
    Open(kAlmond);
    EXPECT_THAT(Trace([&] { SetRegion(64, 32); }), HasSubstr("S020B=00 " + height + width));
    Open(kBirch);
    EXPECT_THAT(Trace([&] { SetRegion(64, 32); }), HasSubstr("S020B=00 " + width + height));
}

TEST_F(AlmondTest, AlignsTheWindowAndHoldsTheOutputWhileItMovesDuringVideo) {
    Open(kAlmond);
    SetRegion(64, 64);
    EXPECT_EQ(Trace([&] { SetStartPos(5, 3); }), "F1=01 F2=08 F3=00 F1=00 S0208=1A S0209=00 ");

    SetRegion(64, 64, 3);
    VideoFrame();
    // At bin 3 the position 3, 3 is 9, 9 on the sensor, before alignment and offsets. Bit 0x10 of
    // register 0 holds the output while the row position is written in two bytes.
    EXPECT_EQ(Trace([&] { SetStartPos(3, 3); }),
              "F1=01 F2=0A F3=00 F1=00 F0=30 S0208=20 S0209=00 F0=20 ");
}

TEST_F(AlmondTest, FoldsTheWhiteBalanceIntoTheGain) {
    Open(kCedar);
    // Gain counts tenths of a decibel. The sensor registers reach 3836 at 240, and above that the
    // digital gain grows from 4: 300 is 6 dB more, 4 x 1.995 cut to 7, and 600 is 36 dB more, 4 x
    // 63.1 cut to 252. A white balance of 50 is neutral; at gain 0, a red of 30 has nothing to
    // give up and stays 0.
    const struct {
        int gain, wbRed, wbBlue;
        uint32_t digital, red, green, blue;
    } cases[] = {
        {0, 50, 50, 4, 0, 0, 0},
        {0, 30, 120, 4, 0, 0, 2026},
        {100, 1, 60, 4, 1555, 2800, 3015},
        {240, 50, 50, 4, 3836, 3836, 3836},
        {300, 99, 30, 7, 3964, 3836, 3772},
        {600, 50, 50, 252, 3836, 3836, 3836},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        Set(ORU_CTL_GAIN, c.gain);
        Set(ORU_CTL_WB_R, c.wbRed);
        Set(ORU_CTL_WB_B, c.wbBlue);
        // Registers 13 to 15 stay at 0x80, because the balance goes through the sensor's gains.
        EXPECT_EQ(Fpga(12, 4), 0x80808000 | c.digital);
        EXPECT_EQ(Sensor(0x222, 2), c.red);
        EXPECT_EQ(Sensor(0x224, 2), c.green);
        EXPECT_EQ(Sensor(0x226, 2), c.blue);
        EXPECT_EQ(Sensor(0x228, 2), c.green);
    }
}

TEST_F(AlmondTest, BirchHasLessAnalogueGainWhileItBins) {
    Open(kBirchApex);
    Set(ORU_CTL_WB_R, 50);
    Set(ORU_CTL_GAIN, 300);
    // Bin 3 in software leaves the sensor's limit at 3836; the hardware bin lowers it to 3579.
    SetRegion(64, 64, 3);
    EXPECT_EQ(Sensor(0x232, 2), 3836U);

    Set(ORU_CTL_HARDWAREBIN, 1);
    EXPECT_EQ(Sensor(0x232, 2), 3579U);
    EXPECT_EQ(Sensor(0x22C, 2), 3579U << 4);
    // The lower limit leaves 12 of the 30 dB to the digital gain: 4 x 3.98, cut to 15. At gain 600
    // the result would pass one byte and stops at 255.
    EXPECT_EQ(Fpga(12), 15U);
    Set(ORU_CTL_GAIN, 600);
    EXPECT_EQ(Fpga(12), 255U);
}

TEST_F(AlmondTest, FitsTheLineOrTheOutputRateToTheLink) {
    const struct {
        uint16_t productId;
        bool usb3;
        int bandwidth;
        ORUImgType type;
        uint32_t lineClocks, outputDivider;
    } cases[] = {
        {kAlmond, true, 80, ORU_PIX_8BIT, 706, 119}, {kAlmond, false, 40, ORU_PIX_16BIT, 706, 5660},
        {kCedar, true, 100, ORU_PIX_8BIT, 858, 51},  {kBirchApex, true, 40, ORU_PIX_8BIT, 585, 530},
        {kBirch, true, 100, ORU_PIX_8BIT, 585, 0},   {kBirch, true, 40, ORU_PIX_16BIT, 1528, 0},
        {kBirch, false, 80, ORU_PIX_8BIT, 2876, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        Open({.productId = c.productId, .usb3 = c.usb3});
        SetRegion(4944, 3284, 1, c.type);
        Set(ORU_CTL_BANDWIDTH, c.bandwidth);
        // Almond, Cedar and Birch Apex keep their line and slow the output. Birch has a divider of
        // 0 and stretches its line instead, from 585 up to 2876 clocks.
        EXPECT_EQ(Fpga(19, 2), c.lineClocks);
        EXPECT_EQ(Fpga(36, 2), c.outputDivider);
        // The 100 given here is ignored: automatic control starts at 80.
        Set(ORU_CTL_BANDWIDTH, 100, true);
        EXPECT_EQ(Get(ORU_CTL_BANDWIDTH), 80);
        Close();
    }
}

TEST_F(AlmondTest, ProgramsTheShutter) {
    const struct {
        uint16_t productId;
        int us;
        uint32_t frameLines, startLine;
    } cases[] = {
        {kAlmond, 32, 4056, 4051},       {kAlmond, 10'000, 4056, 3773},
        {kAlmond, 143'141, 4056, 2},     {kAlmond, 143'142, 4055, 5},
        {kAlmond, 999'999, 28'328, 5},   {kAlmond, 1'000'000, 4056, 2},
        {kCedar, 10'000, 4942, 4709},    {kBirchApex, 5'000'000, 3302, 2},
        {kBirch, 5'000'000, 173'076, 5}, {kBirch, 2'000'000'000, 0xFFFFFF, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        Open(c.productId);
        SetRegion(Property().iMaxWidth, Property().iMaxHeight);
        Set(ORU_CTL_EXPOSURE, c.us);
        EXPECT_EQ(Fpga(16, 3), c.frameLines);
        EXPECT_EQ(Sensor(0x206, 2), c.startLine);
        Close();
    }
}

TEST_F(AlmondTest, EntersAndLeavesLongExposureModeAtOneSecond) {
    // Bits 0x40 and 0x80 of register 0 go in one at a time. Almond sets 0x40 first and clears both
    // on leaving, while Birch Apex on USB 2 sets 0x80 first and keeps 0x40.
    const struct {
        uint16_t productId;
        bool usb3;
        std::string enter, leave;
    } cases[] = {
        {kAlmond, true, "F0=70 F0=F0 F1=01 ", "F0=B0 F0=30 F1=01 "},
        {kBirchApex, false, "F0=B0 F0=F0 F1=01 ", "F0=F0 F0=70 F1=01 "},
    };
    for (const auto& c : cases) {
        Open({.productId = c.productId, .usb3 = c.usb3});
        EXPECT_THAT(Trace([&] { Set(ORU_CTL_EXPOSURE, 1'000'000); }), StartsWith(c.enter));
        // In long exposure mode already, a new length must not touch register 0.
        EXPECT_THAT(Trace([&] { Set(ORU_CTL_EXPOSURE, 2'000'000); }), StartsWith("F1=01 "));
        EXPECT_THAT(Trace([&] { Set(ORU_CTL_EXPOSURE, 999'999); }), StartsWith(c.leave));
    }
}

TEST_F(AlmondTest, TimesALongExposure) {
    // The top bit of register 25 is the fan's, and has to stay.
    const struct {
        uint16_t productId;
        int us;
        std::string before, middle;
    } cases[] = {
        {kAlmond, 1'000'000, "", "F25=81 +600 F25=80 "},
        {kCedar, 1'399'000, "", "F25=81 +800 F25=80 "},
        {kBirch, 60'000'000, "F1=01 F19=24 F20=01 F1=00 ",
         "F25=81 +59600 F1=01 F19=49 F20=02 F1=00 F25=80 "},
    };
    for (const auto& c : cases) {
        Open(c.productId);
        SetRegion(64, 64);
        Set(ORU_CTL_EXPOSURE, c.us);
        EXPECT_EQ(CaptureTrace([&] { SingleExposure(); }),
                  "CAA F0=F0 S0200=01 CA9 S0200=04 +10 F0=E0 " + c.before +
                      "F11=01 +250 S0200=06 +50 " + c.middle +
                      "+100 S0200=04 +10 F11=00 F0=F0 S0200=01 CAA ");
    }
}

TEST_F(AlmondTest, ALongExposureKeepsTheReadoutModeWhenItCannotBeRead) {
    Open(kCedar);
    Set(ORU_CTL_HARDWAREBIN, 1);
    SetRegion(64, 64, 3);
    Set(ORU_CTL_EXPOSURE, 1'000'000);
    // With register 0x200 unreadable, the mode has to come from what the library knows: 0x54 for
    // Cedar at hardware bin 3, and 0x56 with 0x02 added. Starting from 0 would lose the binning.
    camera.FailRequests({.code = 0xB7, .value = 0x8200});
    const std::string trace = CaptureTrace([&] { SingleExposure(); });
    EXPECT_THAT(trace, HasSubstr("S0200=56 +50 "));
    EXPECT_THAT(trace, HasSubstr("+100 S0200=54 +10 "));
}

TEST_F(AlmondTest, ALongExposureTakesOnALengthSetAsItBegins) {
    Open(kCedar);
    SetRegion(64, 64);
    Set(ORU_CTL_EXPOSURE, 1'000'000);
    const std::string trace = CaptureTrace([&] {
        // The change comes while the exposure waits in its lead-in, however busy the machine.
        const PauseGate leadIn(250);
        // The gate holds the library in its 250 ms pause until Open, so the length must be looked
        // up after it: 1200 - 400 gives 800, where the old length would give 600.
        ASSERT_EQ(ORUStartExposure(id), ORU_RC_OK);
        ASSERT_TRUE(leadIn.AwaitHeld());
        Set(ORU_CTL_EXPOSURE, 1'200'000);
        leadIn.Open();
        EXPECT_EQ(ExposureResult(), ORU_SNAP_DONE);
    });
    EXPECT_THAT(trace, HasSubstr("F11=01 +250 "));
    EXPECT_THAT(trace, HasSubstr("F25=81 +800 F25=80 "));
}

TEST_F(AlmondTest, OnlyAlmondLowersAnAutomaticBandwidth) {
    for (const auto& [productId, bandwidth] :
         {std::pair(kAlmond, 76), {kCedar, 80}, {kBirch, 80}}) {
        Open(productId);
        SetRegion(64, 64);
        StartVideo();
        // The same loss takes Almond from 80 to 76 and leaves Cedar and Birch at 80.
        LoseFrames(3);
        EXPECT_EQ(Get(ORU_CTL_BANDWIDTH), bandwidth);
        Close();
    }
}

TEST_F(AlmondTest, VideoGoesOnWhenALongExposureIsLoweredAsItBegins) {
    // Pauses take their real time here, so the 1000 s exposure is still running when it is
    // shortened.
    const RealSpeed slow;
    Open(kAlmond);
    SetRegion(64, 64);
    Set(ORU_CTL_EXPOSURE, 1'000'000'000);
    StartVideo();
    // Bit 0x01 of register 11 is set while a long exposure is timed. It tells when to make the
    // change, and then that the old length was given up.
    ASSERT_TRUE(WaitUntil([&] { return (Fpga(11) & 0x01) != 0; }));
    Set(ORU_CTL_EXPOSURE, 1000);
    ASSERT_TRUE(WaitUntil([&] { return (Fpga(11) & 0x01) == 0; }));
    // The sensor has to be back at its streaming value, not at the 0x06 it holds during the
    // exposure.
    EXPECT_EQ(Sensor(0x200), 0x04U);
    VideoFrame();
}

}  // namespace
}  // namespace oru::test
