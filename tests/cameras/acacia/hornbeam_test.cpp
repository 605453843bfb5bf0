/*
 * Drives a simulated Hornbeam through the ORU calls and checks the register traffic that follows,
 * either as a trace of requests or by reading FPGA registers back. In a trace S is a sensor write
 * with a hexadecimal address and F an FPGA write with a decimal one. Values are hexadecimal, + is
 * a pause in milliseconds, and lower case marks a read, listed only with Reads::kShown. FPGA
 * values wider than a byte go low byte first.
 */
#include "support/camera_test.h"

namespace oru::test {
namespace {

using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;

using HornbeamTest = CameraTest;

TEST_F(HornbeamTest, StartsUpInOrder) {
    Plug(pid::kHornbeamMono);
    Connect();
    const std::string trace = Trace([&] { Init(); });

    // The two fragments are matched separately, so whatever is sent between them is left open.
    EXPECT_THAT(trace, HasSubstr("F0=00 +10 F34=00 +1 F34=01 +2 S0040=E2 S003F=CA S0047=3F "));
    EXPECT_THAT(trace,
                HasSubstr("S0029=20 S0019=08 +5 F34=03 F34=07 F34=17 +10 F34=13 F0=20 F0=30 "
                          "F10=00 F10=01 F1=01 F12=80 F13=80 F14=80 F15=80 F1=00 CAF +1750 "
                          "F1=01 F12=80 F13=80 F14=80 F15=80 F1=00 S002C=D3 S002D=5C "
                          "F1=01 F19=F0 F20=00 F1=00 F1=01 F36=05 F37=00 F1=00 F40=00 "
                          "F1=01 F16=58 F17=15 F18=00 F1=00 F1=01 F21=2B F22=02 F23=00 F1=00 "
                          "S003D=11 S003E=04 F40=00 "));
}

TEST_F(HornbeamTest, GivesUpAfterFiveAttemptsToStartTheSensor) {
    Plug({.productId = pid::kHornbeamMono, .synchronised = false});
    Connect();
    const std::string trace = Trace([&] { EXPECT_EQ(ORUInitCamera(id), ORU_RC_FAILED); });
    // rfind picks out the last attempt, and everything from the first F0=00 on must be five copies
    // of it. A sixth attempt or a stray request would fail.
    const std::string attempt = trace.substr(trace.rfind("F0=00 "));
    EXPECT_THAT(attempt, EndsWith("F34=17 +10 "));
    EXPECT_EQ(trace.substr(trace.find("F0=00 ")), attempt + attempt + attempt + attempt + attempt);
}

TEST_F(HornbeamTest, MergesItsControlsIntoTheRegisters) {
    Open(pid::kHornbeamMono);
    camera.SetSensor(0x3E, 0xC0);
    // The expected offset is 2 * (value - 28) + 1 in nine bits of two's complement: 1 gives -53,
    // or 1CB, with B in the top of 002C and 1C in 002D. The low 3 of 002C and the 40 of 002D stay,
    // as does the C0 set above in 003E.
    const struct {
        ORUControlID control;
        int value;
        const char* requests;
    } cases[] = {
        {ORU_CTL_GAIN, 60, "s003D S003D=D9 s003E S003E=F6 "},
        {ORU_CTL_GAIN, 0, "s003D S003D=11 s003E S003E=C4 "},
        {ORU_CTL_OFFSET, 83, "s002C S002C=F3 s002D S002D=46 "},
        {ORU_CTL_OFFSET, 28, "s002C S002C=13 s002D S002D=40 "},
        {ORU_CTL_OFFSET, 1, "s002C S002C=B3 s002D S002D=5C "},
        {ORU_CTL_PATTERNADJUST, 4, "F1=01 F12=80 F13=84 F14=84 F15=80 F1=00 "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Trace([&] { Set(c.control, c.value); }, Reads::kShown), c.requests);
    }
}

TEST_F(HornbeamTest, AFailedReadDoesNotWipeTheBitsAroundAField) {
    Open(pid::kHornbeamMono);
    // The writes must match the row for 28 above, although the bits around the field cannot be
    // read now.
    camera.FailRequests({.code = 0xB7});
    EXPECT_EQ(Trace([&] { Set(ORU_CTL_OFFSET, 28); }), "S002C=13 S002D=40 ");
}

TEST_F(HornbeamTest, TheFpgaCutsTheWindow) {
    Open(pid::kHornbeamMono);
    // 960 x 720 unbinned: the centre, 3476, 2358, is cut down to 3474 at bin 3.
    EXPECT_THAT(Trace([&] { SetRegion(320, 240, 3, ORU_PIX_16BIT); }),
                StartsWith("F10=11 F1=01 F2=96 F3=0D F1=00 F1=01 F6=3E F7=09 F1=00 "
                           "F1=01 F8=D0 F9=02 F1=00 F1=01 F4=C0 F5=03 F1=00 F1=01 F19=F0 "));
    SetRegion(640, 480);
    VideoFrame();
    // The registers hold the start plus 4 and plus 8: 100 becomes 0068 and 4956 becomes 1364.
    EXPECT_EQ(Trace([&] { SetStartPos(103, 9999); }),  // 100, 4956
              "F0=30 F1=01 F2=68 F3=00 F1=00 F1=01 F6=64 F7=13 F1=00 F0=20 ");
}

TEST_F(HornbeamTest, PacesTheOutputToTheLink) {
    for (const auto& [usb3, divider] : {std::pair(true, 398U), {false, 5660U}}) {
        Open({.productId = pid::kHornbeamMono, .usb3 = usb3});
        Set(ORU_CTL_BANDWIDTH, 40);
        EXPECT_EQ(Fpga(36, 2), divider);
        EXPECT_EQ(Fpga(19, 2), 240U);
    }
}

TEST_F(HornbeamTest, CountsLinesByCameraMode) {
    // A line lasts 18 us, so 50'000 us is 2777 lines. In free run an exposure beyond 5464 lines
    // stretches the frame to itself plus 5, until 2 s switches to 5464 for both and sets C0.
    const struct {
        int mode;
        int us;
        uint32_t frameLines, exposureLines, modeBits;
    } cases[] = {
        {ORU_CAPMODE_FREERUN, 98'352, 5464, 5464, 0x00},
        {ORU_CAPMODE_FREERUN, 98'353, 5469, 5464, 0x00},
        {ORU_CAPMODE_FREERUN, 2'000'000, 5464, 5464, 0xC0},
        {ORU_CAPMODE_FREERUN, 1'999'999, 111'116, 111'111, 0x00},
        {ORU_CAPMODE_EXT_EDGE, 2'000'000'000, 5469, 0xFFFFFF, 0xC0},
        {ORU_CAPMODE_EXT_EDGE, 50'000, 5469, 2777, 0x80},
        {ORU_CAPMODE_SW_LEVEL, 50'000, 5469, 5464, 0x80},
    };
    Open(pid::kHornbeamMono);
    for (const auto& c : cases) {
        ASSERT_EQ(ORUSetCameraMode(id, c.mode), ORU_RC_OK);
        Set(ORU_CTL_EXPOSURE, c.us);
        EXPECT_EQ(std::tuple(Fpga(16, 3), Fpga(21, 3), Fpga(0) & 0xC0),
                  std::tuple(c.frameLines, c.exposureLines, c.modeBits))
            << c.us;
    }
}

TEST_F(HornbeamTest, TimesALongExposure) {
    Open(pid::kHornbeamMono);
    SetRegion(64, 32);
    Set(ORU_CTL_EXPOSURE, 2'100'000);
    // F11 stays on for 2200 ms, 100 more than the exposure.
    EXPECT_EQ(CaptureTrace([&] { SingleExposure(); }),
              "CAA F0=F0 +50 CA9 F0=E0 F11=01 +2200 F11=00 F0=F0 CAA ");
}

TEST_F(HornbeamTest, CapturesOnATriggerAndKeepsTheExposureMeanwhile) {
    Open(pid::kHornbeamMono);
    SetRegion(64, 32);
    ASSERT_EQ(ORUSetCameraMode(id, ORU_CAPMODE_EXT_EDGE), ORU_RC_OK);
    EXPECT_EQ(CaptureTrace([&] { StartVideo(); }), "CAA F0=B0 CA9 F0=A0 ");
    camera.FireTrigger();
    EXPECT_TRUE(PatternFrameOf(VideoFrame()));
    EXPECT_EQ(ORUSetControlValue(id, ORU_CTL_EXPOSURE, 5000, 0), ORU_RC_FAILED);
    EXPECT_EQ(Get(ORU_CTL_EXPOSURE), 10'000);
}

}  // namespace
}  // namespace oru::test
