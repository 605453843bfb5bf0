/*
 * Checks what the Balsa model sends to its sensor, mostly by comparing the trace of an API call
 * with an expected string, otherwise by reading sensor registers back. Within a test the steps
 * build on each other: a trace depends on the exposure, bandwidth and window that earlier steps
 * left behind. The last test opens no camera and calls the model class directly.
 */
#include "cameras/elm/balsa_models.h"
#include "fast_clock.h"
#include "support/camera_test.h"

namespace oru::test {
namespace {

using testing::HasSubstr;
using testing::StartsWith;

class BalsaTest : public CameraTest {
protected:
    BalsaTest() { Open(pid::kBalsaColor); }
};

// In a trace, C precedes a request code, W is a write of 16 bits, S one of 8 bits and + a wait;
// lower case marks the reads that Reads::kShown adds.
TEST_F(BalsaTest, StartsUpWithCommandsAndRegistersOfBothWidths) {
    const std::string trace = Trace([&] { Init(); }, Reads::kShown);
    EXPECT_THAT(trace, StartsWith("CA4 CAB W001A=0026 +100 W0040=8101 w0040 WC972=0005 "));
    EXPECT_THAT(
        trace,
        testing::EndsWith(
            "SC83D=02 WC83A=0020 SC83C=00 S9427=00 S9427=00 S9427=00 SC850=00 W001E=0302 "
            "WFC00=2800 W0040=8100 w0040 W0040=8101 w0040 wFC00 "
            "W3056=20A3 W305C=20A3 W305A=207A W3058=20E1 W305A=207A W3058=20E1 W301E=0000 "
            "W300C=0246 W3012=0550 W3040=0041 CAB W3002=0000 W3004=0000 W300A=021D W3006=01FF "
            "W3008=02D7 W300C=0246 W3012=0550 W3012=0550 "));
}

TEST_F(BalsaTest, GainCodesRunThroughTheStages) {
    Set(ORU_CTL_WB_R, 1);
    Set(ORU_CTL_WB_B, 100);
    // From gain 16 to 17 green goes from 0x103F to 0x2021: the top digit doubles while the low
    // byte falls from 63 to 33, so their product barely moves, from 63 to 66.
    const std::array<uint32_t, 4> cases[] = {
        // gain, green, red, blue
        {0, 0x101F, 0x101F, 0x103F},   {16, 0x103F, 0x101F, 0x203F}, {17, 0x2021, 0x101F, 0x2061},
        {40, 0x206F, 0x101F, 0x20AF},  {70, 0x20EB, 0x101F, 0x40EB}, {85, 0x40E7, 0x101F, 0x80E7},
        {100, 0x40FF, 0x1028, 0x80FF},
    };
    for (const auto& c : cases) {
        Set(ORU_CTL_GAIN, static_cast<int>(c[0]));
        EXPECT_EQ((std::array{c[0], Sensor16(0x3056), Sensor16(0x305A), Sensor16(0x3058)}), c);
    }
}

TEST_F(BalsaTest, ClockAndLineFollowExposureAndBandwidth) {
    EXPECT_EQ(Trace([&] { Set(ORU_CTL_EXPOSURE, 700'000); }), "CA3 W300C=0FFF W3012=1006 ");
    EXPECT_EQ(ORUSetControlValue(id, ORU_CTL_BANDWIDTH, 50, false), ORU_RC_FAILED);
    // 0x048C is twice 0x0246. The 0x406E = 16494 lines then take 24.25 us each, the same as the
    // 0x019C = 412 lines of 10 ms at the default bandwidth.
    EXPECT_EQ(Trace([&] { Set(ORU_CTL_EXPOSURE, 400'000); }),
              "CA4 W300C=0246 W3012=0FFF W300C=048C W3012=406E ");
    Set(ORU_CTL_EXPOSURE, 10'000);
    EXPECT_EQ(Trace([&] { Set(ORU_CTL_BANDWIDTH, 30); }), "W300C=03A3 W3012=0101 ");
    EXPECT_EQ(Trace([&] { Set(ORU_CTL_BANDWIDTH, 100); }), "W300C=01D5 W3012=01FF ");
    EXPECT_EQ(Trace([&] { Set(ORU_CTL_EXPOSURE, 20'000'000); }), "CA3 W300C=0FFF W3012=2FFF +100 ");
    EXPECT_EQ(Trace([&] { Set(ORU_CTL_EXPOSURE, 64); }),
              "CAF +100 W3012=0000 CA4 W300C=01D5 W3012=0003 W300C=03AA W3012=0003 ");
}

TEST_F(BalsaTest, TheCentredWindowKeepsTheColours) {
    EXPECT_EQ(ORUSetROIFormat(id, 700, 500, 1, ORU_PIX_8BIT), ORU_RC_ROI_REJECTED);
    // Rows 254 to 255 and columns 108 to 619 are 2 x 512 pixels. Both starts are even, as is the
    // moved window below, where (3, 5) becomes column 2 and row 4.
    EXPECT_THAT(Trace([&] { SetRegion(512, 2); }),
                HasSubstr("W3002=00FE W3004=006C W300A=001F W3006=00FF W3008=026B "));
    StartVideo();
    EXPECT_EQ(Trace([&] { SetStartPos(3, 5); }),
              "CAA W3002=0004 W3004=0002 W3006=0005 W3008=0201 CA9 ");
}

TEST_F(BalsaTest, ControlsSetDuringACaptureReachTheSensor) {
    Set(ORU_CTL_EXPOSURE, 400'000);
    camera.Inject(sim::Fault::kMissing, sim::kAlways);
    {
        const RealSpeed realSpeed;
        ASSERT_EQ(ORUStartExposure(id), ORU_RC_OK);
        ASSERT_TRUE(WaitUntil([&] { return camera.Streaming(); }));
    }
    // The capture is still waiting for a frame, so nothing may be sent yet; both values must be in
    // the registers once it has ended.
    EXPECT_EQ(Trace([&] {
                  Set(ORU_CTL_GAIN, 0);
                  Set(ORU_CTL_EXPOSURE, 10'000);
              }),
              "");
    camera.ClearFaults();
    ExposureResult();
    EXPECT_EQ(Sensor16(0x3056), 0x101FU);
    EXPECT_EQ(Sensor16(0x3012), 0x019CU);

    StartVideo();
    Set(ORU_CTL_GAIN, 100);
    Set(ORU_CTL_EXPOSURE, 33'000);
    EXPECT_TRUE(WaitUntil([&] { return Sensor16(0x3056) == 0x40FF && Sensor16(0x3012) == 0x550; }));
}

using BalsaClosedTest = CameraTest;

TEST_F(BalsaClosedTest, AWindowLeavesTheClockOfAClosedCameraAlone) {
    CCameraBalsaColor balsa;
    // On an open camera this exposure switches the clock and stretches the line to 0x0FFF.
    balsa.lExposure = 700'000;
    EXPECT_TRUE(balsa.SetResolution({364, 256, 2, FMT_8BIT}));
    EXPECT_EQ(balsa.iCMOSClk, 48);
    EXPECT_EQ(balsa.iPkg, 938);
}

}  // namespace
}  // namespace oru::test
