/*
 * Drives the public camera calls against a simulated camera and checks the register traffic they
 * cause, either as a text trace or by reading registers back. In a trace, S marks a sensor
 * register numbered in hexadecimal, F an FPGA register numbered in decimal, and + a wait in
 * milliseconds; register values are hexadecimal. A test opens a model, changes a region or
 * control, then compares. Multi-byte values go low byte first, so F19=12 F20=01 is 0x112, a line
 * of 274 clocks.
 */
#include "support/camera_test.h"

namespace oru::test {
namespace {

using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;

using RowanTest = CameraTest;

TEST_F(RowanTest, StartsUpInOrder) {
    Plug(pid::kRowanColor);
    Connect();
    const std::string trace = Trace([&] { Init(); });

    // A HasSubstr fixes the order inside its own run of writes, not the order of the two runs.
    EXPECT_THAT(trace, HasSubstr("S3003=01 +32 S3003=00 +32 S3005=01 S3007=40 S3009=01 "));
    EXPECT_THAT(trace,
                HasSubstr("S31ED=38 S3000=00 S305C=18 S305D=00 S305E=20 S305F=00 S3044=F1 "
                          "S3005=01 S3036=08 S3007=40 F0=00 +20 CAF S3002=01 S3049=00 "
                          "F0=20 F0=30 F10=40 F10=41 F1=01 F12=80 F13=80 F14=80 F15=80 F1=00 "
                          "F1=01 F12=85 F13=80 F14=80 F15=F3 F1=00 S300B=00 S300A=01 "
                          "S3005=01 S3009=01 S3044=F1 S305C=18 F1=01 F19=12 F20=01 F1=00 "));
}

TEST_F(RowanTest, FailedBufferTestFailsInitialisation) {
    Plug({.productId = pid::kRowanColorApex, .ddrTestFails = true});
    Connect();
    EXPECT_THAT(Trace([&] { EXPECT_EQ(ORUInitCamera(id), ORU_RC_FAILED); }),
                EndsWith("F24=80 +20 "));
}

TEST_F(RowanTest, OnlyANewFormatSelectsTheReadoutModeAgain) {
    Open(pid::kRowanColor);
    Set(ORU_CTL_HIGHSPEEDMODE, 1);
    // 640 x 480 unbinned starts at 648, 308.
    const std::string window =
        "S3001=01 S303C=88 S303D=02 S3038=34 S3039=01 S3001=00 F10=51 "
        "F1=01 F2=04 F3=00 F1=00 F1=01 F6=09 F7=00 F1=00 S303E=80 S303F=02 S303A=E0 S303B=01 "
        "F1=01 F8=E0 F9=01 F1=00 F1=01 F4=80 F5=02 F1=00 F1=01 F19=12 F20=01 F1=00 ";
    const auto set = [&] { SetRegion(320, 240, 2, ORU_PIX_16BIT); };
    EXPECT_THAT(Trace(set), StartsWith("S3005=01 S3009=11 S3044=F1 S305C=18 " + window));
    // The second call keeps the 16-bit format, so the mode registers stay untouched and the trace
    // opens with the window.
    EXPECT_THAT(Trace(set), StartsWith(window));
    // 16-bit output already uses the normal readout mode, so clearing high speed here has nothing
    // to send.
    EXPECT_EQ(Trace([&] { Set(ORU_CTL_HIGHSPEEDMODE, 0); }), "");
}

TEST_F(RowanTest, HighSpeedKeepsWindowGainAndVideo) {
    Open(pid::kRowanColor);
    SetRegion(64, 64);
    SetStartPos(103, 51);
    VideoFrame();
    // S3009 is shared: bit 0 follows the readout mode and bit 4 the gain range, so the switch must
    // write 10 and not 00 to keep the gain.
    EXPECT_THAT(Trace([&] { Set(ORU_CTL_HIGHSPEEDMODE, 1); }),
                StartsWith("S3005=00 S3009=10 S3044=F0 S305C=28 "));
    // The requested 103, 51 lands on 100, 50, and the mode switch has to leave it there.
    EXPECT_EQ(Sensor(0x303C, 2), 100U);
    EXPECT_EQ(Sensor(0x3038, 2), 50U);
    EXPECT_EQ(Fpga(10), 0x40U);
    EXPECT_TRUE(WaitUntil([&] { return camera.Streaming(); }));
}

TEST_F(RowanTest, GainSwitchesConversionAboveTheThreshold) {
    Open(pid::kRowanColor);
    // Up to 60 the gain is its own code. Above that bit 4 of S3009 is set and the code restarts:
    // 61 gives 1. The code stops at 0x21C, or 540, the one for gain 600, so 700 goes no higher.
    const std::pair<int, const char*> cases[] = {
        {60, "S3001=01 S3009=01 S3014=3C S3015=00 S3001=00 "},
        {61, "S3001=01 S3009=11 S3014=01 S3015=00 S3001=00 "},
        {700, "S3001=01 S3009=11 S3014=1C S3015=02 S3001=00 "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Trace([&] { Set(ORU_CTL_GAIN, c.first); }), c.second);
    }
}

TEST_F(RowanTest, FitsTheLineOrTheOutputRateToTheLink) {
    const struct {
        uint16_t productId;
        bool usb3;
        int bandwidth;
        bool highSpeed;
        uint32_t lineClocks, outputDivider;
    } cases[] = {
        {pid::kRowanColor, true, 100, false, 274, 0},
        {pid::kRowanColor, false, 80, false, 1100, 0},
        {pid::kRowanColorFrost, true, 100, true, 148, 0},
        {pid::kRowanColorFrost, true, 60, true, 171, 0},
        {pid::kRowanColorApex, true, 100, true, 148, 19},
        {pid::kRowanColorApex, false, 80, false, 274, 2702},
    };
    for (const auto& c : cases) {
        Open({.productId = c.productId, .usb3 = c.usb3});
        Set(ORU_CTL_BANDWIDTH, c.bandwidth);
        Set(ORU_CTL_HIGHSPEEDMODE, c.highSpeed);
        EXPECT_EQ(Fpga(19, 2), c.lineClocks);
        EXPECT_EQ(Fpga(36, 2), c.outputDivider);
    }
}

TEST_F(RowanTest, ProgramsTheShutter) {
    // The exposure is the frame's lines less the start line: 1114 - 384 = 730 lines of about 13.7
    // us for 10 ms. From 15,262 us on it no longer fits in 1114 lines, so the start line is 0 and
    // the frame grows, up to the 0xFFFFFF that three registers hold.
    const struct {
        int us;
        uint32_t frameLines, startLine;
    } cases[] = {{32, 1114, 1111},  {10'000, 1114, 384},     {15'261, 1114, 2},
                 {15'262, 1115, 0}, {2'000'000, 145'986, 0}, {2'000'000'000, 0xFFFFFF, 0}};
    for (const uint16_t productId : {pid::kRowanColor, pid::kRowanColorApex}) {
        Open(productId);
        for (const auto& c : cases) {
            Set(ORU_CTL_EXPOSURE, c.us);
            EXPECT_EQ(Fpga(16, 3), c.frameLines) << c.us;
            EXPECT_EQ(Sensor(0x3020, 3), c.startLine) << c.us;
        }
    }
}

TEST_F(RowanTest, EntersAndLeavesLongExposureModeAtOneSecond) {
    Open(pid::kRowanColor);
    // Bits 6 and 7 of F0 are set one write at a time and cleared in the reverse order.
    EXPECT_THAT(Trace([&] { Set(ORU_CTL_EXPOSURE, 1'000'000); }),
                StartsWith("F0=70 F0=F0 F25=01 S3001=01 "));
    EXPECT_THAT(Trace([&] { Set(ORU_CTL_EXPOSURE, 999'999); }),
                StartsWith("F25=00 F0=70 F0=30 S3001=01 "));
}

TEST_F(RowanTest, TimesALongExposure) {
    // On the Apex model the waits add up to the exposure, 600 + 1200 + 200 for 2 s; the plain
    // model waits 100 ms less than it.
    const struct {
        uint16_t productId;
        int us;
        std::string exposure;
    } cases[] = {
        {pid::kRowanColor, 1'500'000, "+1400 "},
        {pid::kRowanColorApex, 1'000'000, "+800 S305D=00 +200 "},
        {pid::kRowanColorApex, 2'000'000, "+600 S305D=33 +1200 S305D=00 +200 "},
    };
    for (const auto& c : cases) {
        Open(c.productId);
        SetRegion(64, 64);
        Set(ORU_CTL_EXPOSURE, c.us);
        EXPECT_EQ(CaptureTrace([&] { SingleExposure(); }),
                  "CAA F0=F0 S3000=01 CA9 S3000=00 +10 F0=E0 F11=01 " + c.exposure +
                      "F11=00 F0=F0 S3000=01 CAA ");
    }
}

}  // namespace
}  // namespace oru::test
