/*
 * Checks the Oak cameras with the shared tables of ModeTableTest, to which the fixture gives the
 * sensor's register addresses. Two kinds of camera are covered, and they meet the link's limit
 * differently: the Apex model keeps the line length of its readout mode and slows the output
 * through a divider, while the plain one lengthens the line and leaves the divider at 0. Since
 * exposure is counted in lines, the plain camera's frame and shutter values depend on the
 * bandwidth as well.
 */
#include "mode_table_test.h"

namespace oru::test {
namespace {

using testing::HasSubstr;

class Oak : public ModeTableTest {
protected:
    Oak() : ModeTableTest({.mode = 0x17, .windowY = 0x0A, .windowHeight = 0x0C, .shutter = 0x07}) {}
};

TEST_F(Oak, StartsUpInOrder) {
    const std::string trace = InitTrace(pid::kOakColor);
    EXPECT_THAT(trace, HasSubstr("+5 F212=CA S00D8=30 S0954=01 S00D8=00 S0954=00 S00D4=FA +25 "
                                 "S0000=00 S0001=21 "));
    EXPECT_THAT(trace, HasSubstr("S0A96=01 S0002=04 S00D3=00 +10 F0=00 +20 CAF F0=20 F0=30 F10=40 "
                                 "F10=41 F1=01 F12=80 F13=80 F14=80 F15=80 F1=00 "));
    // S005C and S005D hold the offset times 10, so it starts at 1.
    EXPECT_THAT(trace, HasSubstr("S005C=0A S005D=00 S0000=00 S0017=1A "));
    EXPECT_THAT(trace, HasSubstr("S0994=78 F1=01 "));
}

TEST_F(Oak, ProgramsTheWindowInOrder) {
    Open(pid::kOakColorApex);
    // The FPGA crops the columns, so its start X follows the region (0xA08 = 2568), while the
    // sensor gets the first row, 0x6FE = 1790, and the 500 rows.
    EXPECT_EQ(WindowTrace(1000, 500),
              "F1=01 F2=08 F3=0A F1=00 F1=01 F6=3F F7=00 F1=00 S000A=FE S000B=06 F10=01 "
              "S000C=F4 S000D=01 F1=01 F8=F4 F9=01 F1=00 F1=01 F4=E8 F5=03 F1=00 ");
}

// Without a frame buffer the link's rate is divided by the frame's bytes in one step, which at this
// size gives a line one clock longer than three steps would.
TEST_F(Oak, FitsTheLineOfAWindowToTheLink) {
    Open(pid::kOakColor);
    SetRegion(5840, 2886);
    Set(ORU_CTL_BANDWIDTH, 40);
    EXPECT_EQ(Fpga(19, 2), 730U);
}

TEST_F(Oak, ProgramsEachReadoutMode) {
    Open(pid::kOakColorApex);
    // The 16-bit format lengthens the line, from 255 to 350 clocks unbinned and from 130 to 350 in
    // hardware bin 2, and with it the shutter value for the same 1 ms. Hardware bin 2 also halves
    // the FPGA's start X, from 252 to 126.
    CheckModes({
        {{1}, {0x1A, 0x01, 152, 63, 320, 130, 240, 255, 314, 117}},
        {{1, false, false, ORU_PIX_16BIT}, {0x1A, 0x11, 152, 63, 320, 130, 240, 350, 314, 128}},
        {{2}, {0x1A, 0x01, 252, 63, 640, 238, 480, 255, 554, 237}},
        {{2, true}, {0x0C, 0x00, 126, 54, 320, 236, 240, 130, 628, 80}},
        {{2, true, false, ORU_PIX_16BIT}, {0x0C, 0x10, 126, 54, 320, 236, 240, 350, 628, 128}},
        {{1, true}, {0x1A, 0x01, 152, 63, 320, 130, 240, 255, 314, 117}},
    });
}

TEST_F(Oak, FitsTimingToLinkAndExposure) {
    // 71,855 us is exactly 4106 lines of 17.5 us, the longest exposure that fits the shortest
    // frame's line count. Beyond it the frame is the exposure plus 2 lines: 999,999 / 12.75 gives
    // 78,431, so 78,433.
    CheckTiming({
        {{pid::kOakColorApex, true, 80, 32}, {255, 72, 4106, 2051, 0}},
        {{pid::kOakColorApex, true, 100, 71'855, ORU_PIX_16BIT}, {350, 6, 4106, 2, 0}},
        {{pid::kOakColorApex, false, 40, 999'999}, {255, 5660, 78433, 2, 0}},
        {{pid::kOakColorApex, true, 100, 1'000'000}, {255, 6, 4892, 2, 3}},
        {{pid::kOakColor, true, 80, 10'000}, {379, 0, 4106, 1789, 0}},
        {{pid::kOakColor, false, 80, 20'000, ORU_PIX_16BIT}, {6844, 0, 4106, 2023, 0}},
        {{pid::kOakColor, true, 100, 5'000'000}, {303, 0, 330035, 2, 3}},
    });
}

TEST_F(Oak, WritesGainAndOffset) {
    Open(pid::kOakColorApex);
    // Up to 300 the code alone carries the gain: 4095 - 4095 / 10^1.5 gives 3965 = 0xF7D. Above
    // that each 0x10 in S0056 adds 60 units, and 301 falls back to the code of 241, 0xEFF.
    CheckControl(ORU_CTL_GAIN, {
                                   {0, "S001D=00 S001E=00 S001F=00 S0020=00 S003F=00 S0056=00 "},
                                   {300, "S001D=7D S001E=0F S001F=7D S0020=0F S003F=00 S0056=00 "},
                                   {301, "S001D=FF S001E=0E S001F=FF S0020=0E S003F=00 S0056=10 "},
                                   {480, "S001D=7D S001E=0F S001F=7D S0020=0F S003F=00 S0056=30 "},
                               });
    // 240 x 10 = 2400 = 0x960.
    CheckControl(ORU_CTL_OFFSET, {{240, "S005C=60 S005D=09 "}});
}

TEST_F(Oak, RunsShortAndLongExposures) {
    Open(pid::kOakColor);
    EXPECT_THAT(ExposureTrace(10'000),
                testing::Eq("CAA F0=30 S0000=01 CA9 S094F=00 S0936=00 S00B3=90 S0000=05 +10 "
                            "S0000=04 F0=20 F0=30 S0000=05 CAA "));
    // At 1 s the whole middle part is one wait of 600 ms, without the F34=F0 and F11=11 steps that
    // the 2 s run has. F34=FF is written in both.
    EXPECT_THAT(ExposureTrace(1'000'000), HasSubstr("S0936=03 +600 F11=01 +50 F34=FF "));
    // The waits from F11=01 to F11=00 add up to 2000 ms. The registers changed at the beginning
    // are set back near the end, with S08F0, S0976 and S0992 in the reverse order.
    EXPECT_THAT(ExposureTrace(2'000'000),
                HasSubstr("F0=E0 F11=01 +50 S0992=01 S0976=02 S08F0=22 S08E6=FE S08E7=01 S0864=55 "
                          "S0865=55 S0867=01 S086B=01 S086E=55 S086F=55 S0871=01 S0875=01 +50 "
                          "S00B3=80 +100 S0000=06 S094F=01 S0936=03 +200 F34=F0 +200 F11=11 +1200 "
                          "F11=01 +50 F34=FF +50 S0000=04 +50 S094F=00 S0936=00 S00B3=90 +25 "
                          "S08E6=AA S08E7=00 S0864=AA S0865=AA S0867=02 S086B=02 S086E=AA "
                          "S086F=AA S0871=02 S0875=02 S08F0=20 S0976=04 S0992=00 +25 F11=00 "));
}

}  // namespace
}  // namespace oru::test
