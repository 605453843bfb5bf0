#include "fast_clock.h"
#include "support/camera_test.h"

namespace oru::test {
namespace {

using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;

class JuniperTest : public CameraTest {
protected:
    void StartLongVideo(uint16_t productId) {
        Open(productId);
        SetRegion(64, 64);
        Set(ORU_CTL_EXPOSURE, 1'000'000'000);
        StartVideo();
        ASSERT_TRUE(WaitUntil([&] { return (Fpga(25) & 0x01) != 0; }));
    }

    // 1 ms in a 64 x 64 window behind a frame buffer.
    void ExpectShortExposure() const {
        EXPECT_EQ(Fpga(0) & 0xC0, 0U);
        EXPECT_EQ(Fpga(40) & 0x02, 0U);
        EXPECT_EQ(Fpga(16, 3), 119U);
        EXPECT_EQ(Sensor(0x0B, 2), 40U);
    }
};

TEST_F(JuniperTest, StartsUpInOrderAndForTheWholeSensor) {
    Plug(pid::kJuniperMono);
    Connect();
    const std::string trace = Trace([&] { Init(); });

    EXPECT_THAT(trace, HasSubstr("S0000=02 +2 S0000=00 +10 S0001=03 S0008=00 "));
    // Lines of 282 clocks, and 3727 of them.
    EXPECT_THAT(trace, HasSubstr("S065E=01 +2 S0000=00 +10 S0001=11 S0002=01 F0=00 +20 F0=20 F0=30 "
                                 "F10=40 F10=41 F1=01 F12=80 F13=80 F14=80 F15=80 F1=00 CAF "
                                 "S0045=00 S0045=08 "
                                 "S0003=00 S0004=00 S0005=03 S0006=30 S0007=50 F0=30 "
                                 "F1=01 F19=1A F20=01 F1=00 F40=00 F1=01 F16=8F F17=0E F18=00 "));
    EXPECT_THAT(trace, HasSubstr("S0009=33 S000A=07 S0011=00 F40=00 "));
    EXPECT_THAT(trace, HasSubstr("S000D=00 S000E=00 S000F=00 S0010=00 S0000=01 "));
}

TEST_F(JuniperTest, FailedBufferTestFailsInitialisation) {
    Plug({.productId = pid::kJuniperDuo, .ddrTestFails = true});
    Connect();
    EXPECT_EQ(ORUInitCamera(id), ORU_RC_FAILED);
}

TEST_F(JuniperTest, ProgramsEachReadoutMode) {
    const struct {
        int width, height, bin;
        bool hardwareBin, highSpeed;
        uint32_t modeRegs, control, format;
        uint32_t startX, startY, columns, rows, margin;
        uint32_t lineClocks, frameLines, startLine;
    } cases[] = {
        {2748, 1836, 2, false, false, 0x30030000, 0x30, 0x41, 120, 28, 5496, 3672, 0, 282, 3727,
         3657},
        {640, 480, 1, true, true, 0x20010000, 0x30, 0x40, 2548, 28, 640, 480, 1596, 220, 535, 445},
        {2744, 1836, 2, true, true, 0x70111922, 0x34, 0x41, 62, 8, 2744, 1836, 0, 140, 3708, 3567},
        {1832, 1224, 3, true, false, 0x30182E33, 0x36, 0x41, 40, 8, 1832, 1224, 0, 90, 3744, 3524},
        {1368, 918, 4, true, false, 0x70111922, 0x34, 0x41, 66, 8, 2736, 1836, 0, 139, 3708, 3566},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        Open(pid::kJuniperMono);
        Set(ORU_CTL_EXPOSURE, 1000);
        Set(ORU_CTL_HARDWAREBIN, c.hardwareBin);
        Set(ORU_CTL_HIGHSPEEDMODE, c.highSpeed);
        SetRegion(c.width, c.height, c.bin);
        EXPECT_EQ(Sensor(0x03, 4), c.modeRegs);
        EXPECT_EQ(Fpga(0), c.control);
        EXPECT_EQ(Fpga(10), c.format);
        EXPECT_EQ(Fpga(2, 2), c.startX);
        EXPECT_EQ(Fpga(6, 2), c.startY);
        EXPECT_EQ(Fpga(4, 2), c.columns);
        EXPECT_EQ(Fpga(8, 2), c.rows);
        EXPECT_EQ(Sensor(0x71, 2), c.margin);
        EXPECT_EQ(Fpga(19, 2), c.lineClocks);
        EXPECT_EQ(Fpga(16, 3), c.frameLines);
        EXPECT_EQ(Sensor(0x0B, 2), c.startLine);
    }
}

TEST_F(JuniperTest, HardwareBinNeedsAnAlignedWindowAndKeepsItsPlace) {
    Open(pid::kJuniperColor);
    SetRegion(1372, 400, 2);
    EXPECT_EQ(ORUSetControlValue(id, ORU_CTL_HARDWAREBIN, 1, 0), ORU_RC_FAILED);
    EXPECT_EQ(Get(ORU_CTL_HARDWAREBIN), 0);

    SetRegion(1368, 400, 2);
    SetStartPos(20, 10);
    Set(ORU_CTL_HARDWAREBIN, 1);
    EXPECT_EQ(Fpga(2, 2), 80U);
    EXPECT_EQ(Sensor(0x6F, 2), 20U);
    EXPECT_EQ(Sensor(0x71, 2), 1436U);
    EXPECT_EQ(ORUSetROIFormat(id, 1372, 400, 2, ORU_PIX_8BIT), ORU_RC_ROI_REJECTED);
    EXPECT_EQ(ORUSetROIFormat(id, 1368, 401, 2, ORU_PIX_8BIT), ORU_RC_ROI_REJECTED);
}

TEST_F(JuniperTest, HoldsTheOutputWhileTheWindowMovesDuringVideo) {
    Open(pid::kJuniperMono);
    SetRegion(64, 64);
    VideoFrame();
    EXPECT_THAT(Trace([&] { SetStartPos(10, 7); }),
                EndsWith("S0010=00 F1=01 F2=80 F3=00 F1=00 F1=01 F6=1C F7=00 F1=00 "
                         "F0=30 S006F=06 S0070=00 F0=20 "));
}

TEST_F(JuniperTest, SplitsTheGain) {
    Open(pid::kJuniperMono);
    const uint32_t cases[][3] = {{0, 0, 0},      {100, 1400, 0}, {270, 1956, 0}, {271, 1867, 1},
                                 {330, 1956, 1}, {331, 1867, 2}, {999, 1956, 3}};
    for (const auto& [gain, code, steps] : cases) {
        Set(ORU_CTL_GAIN, static_cast<int>(gain));
        EXPECT_EQ(Sensor(0x09, 2), code) << gain;
        EXPECT_EQ(Sensor(0x11), steps) << gain;
    }
}

TEST_F(JuniperTest, FitsTheLineOrTheOutputRateToTheLink) {
    const struct {
        uint16_t productId;
        bool usb3;
        int bandwidth;
        ORUImgType type;
        uint32_t lineClocks, outputDivider;
    } cases[] = {
        {pid::kJuniperMono, true, 80, ORU_PIX_8BIT, 353, 0},
        {pid::kJuniperMono, true, 40, ORU_PIX_8BIT, 706, 0},
        {pid::kJuniperColor, true, 100, ORU_PIX_16BIT, 564, 0},
        {pid::kJuniperMono, false, 80, ORU_PIX_8BIT, 3128, 0},
        {pid::kJuniperMonoApex, true, 80, ORU_PIX_8BIT, 250, 77},
        {pid::kJuniperDuo, true, 40, ORU_PIX_16BIT, 250, 411},
        {pid::kJuniperColorApex, false, 100, ORU_PIX_8BIT, 250, 2110},
    };
    for (const auto& c : cases) {
        Open({.productId = c.productId, .usb3 = c.usb3});
        SetRegion(5496, 3672, 1, c.type);
        Set(ORU_CTL_BANDWIDTH, c.bandwidth);
        EXPECT_EQ(Fpga(19, 2), c.lineClocks);
        EXPECT_EQ(Fpga(36, 2), c.outputDivider);
    }
}

TEST_F(JuniperTest, ProgramsTheShutter) {
    const struct {
        uint16_t productId;
        bool usb3;
        int us;
        uint32_t frameLines, startLine, fpgaExposure;
        bool isLong;
    } cases[] = {
        {pid::kJuniperMono, true, 32, 3727, 3723, 0, false},
        {pid::kJuniperMono, true, 10'000, 3727, 3162, 0, false},
        {pid::kJuniperMono, true, 2'000'000, 113'322, 8, 0, true},
        {pid::kJuniperMono, false, 2'000'000, 12'795, 8, 0, false},
        {pid::kJuniperMono, false, 2'500'000, 15'992, 8, 0, true},
        {pid::kJuniperDuo, true, 10'000, 3727, 2928, 10'125, false},
        {pid::kJuniperDuo, false, 1'000'000, 3727, 8, 1'000'125, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.us);
        Open({.productId = c.productId, .usb3 = c.usb3});
        Set(ORU_CTL_BANDWIDTH, 80);
        Set(ORU_CTL_EXPOSURE, c.us);
        EXPECT_EQ(Fpga(16, 3), c.frameLines);
        EXPECT_EQ(Sensor(0x0B, 2), c.startLine);
        EXPECT_EQ(Fpga(44, 4), c.fpgaExposure);
        EXPECT_EQ(Fpga(0) & 0xC0, c.isLong ? 0xC0U : 0U);
        EXPECT_EQ(Fpga(40) & 0x02, c.isLong ? 0x02U : 0U);
    }
}

TEST_F(JuniperTest, TimesALongExposure) {
    const struct {
        uint16_t productId;
        bool usb3;
        int us;
        std::string middle;
    } cases[] = {
        {pid::kJuniperMono, true, 1'000'000, "F25=01 +600 F25=00 +150 S0000=00 +200 F11=01 "},
        {pid::kJuniperMono, false, 2'500'000, "F25=01 +2000 F25=00 +150 S0000=00 +200 "},
        // The top bit of register 25 is the fan's, and has to stay.
        {pid::kJuniperMonoApex, false, 1'400'000,
         "F25=81 +800 F11=11 +200 F25=80 +150 S0000=00 +200 F11=01 "},
    };
    for (const auto& c : cases) {
        Open({.productId = c.productId, .usb3 = c.usb3});
        SetRegion(64, 64);
        Set(ORU_CTL_EXPOSURE, c.us);
        EXPECT_EQ(CaptureTrace([&] { SingleExposure(); }),
                  "CAA F0=F0 S0000=01 CA9 S0000=00 +20 S0001=11 F0=E0 F11=01 S0000=10 +50 " +
                      c.middle + "F11=00 F0=F0 S0000=01 CAA ");
    }
}

TEST_F(JuniperTest, TheThreadLeavesLongExposureModeAndProgramsTheShortExposure) {
    StartLongVideo(pid::kJuniperMonoApex);
    Set(ORU_CTL_EXPOSURE, 1000);
    VideoFrame();  // the one that was cut short
    VideoFrame();
    ExpectShortExposure();
}

TEST_F(JuniperTest, AThreadStoppedBeforeItsFrameLeavesLongExposureModeToo) {
    const RealSpeed slow;
    StartLongVideo(pid::kJuniperMonoApex);
    Set(ORU_CTL_EXPOSURE, 1000);
    StopVideo();
    ExpectShortExposure();
}

TEST_F(JuniperTest, DeliversTriggeredFramesAndKeepsTheExposureMeanwhile) {
    Open(pid::kJuniperMono);
    SetRegion(64, 64);
    ASSERT_EQ(ORUSetCameraMode(id, ORU_CAPMODE_EXT_EDGE), ORU_RC_OK);
    EXPECT_EQ(Fpga(16, 3), 119U);  // the FPGA times the 10 ms
    EXPECT_EQ(Fpga(40) & 0x02, 0x02U);

    EXPECT_THAT(CaptureTrace([&] { StartVideo(); }),
                StartsWith("CAA F0=B0 S0000=01 CA9 S0000=00 +20 S0001=11 F0=A0 "));
    EXPECT_EQ(ORUSetControlValue(id, ORU_CTL_EXPOSURE, 5000, 0), ORU_RC_FAILED);
    camera.FireTrigger();
    VideoFrame();
}

}  // namespace
}  // namespace oru::test
