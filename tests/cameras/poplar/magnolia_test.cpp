/*
 * Checks the Magnolia camera's start-up, window, readout modes, timing, gain, offset and exposure
 * sequences. The fixture passes its sensor register addresses to ModeTableTest, which runs the
 * tables; a last test covers regions lower than the sensor can read. In this sensor the window
 * height and the shutter count pairs of lines while the window's first row counts single ones, so
 * the numbers in one row of a table are not all in the same unit.
 */
#include "mode_table_test.h"

namespace oru::test {
namespace {

using testing::HasSubstr;

class Magnolia : public ModeTableTest {
protected:
    Magnolia()
        : ModeTableTest({.mode = 0x01, .windowY = 0x22, .windowHeight = 0x24, .shutter = 0x05}) {}
};

TEST_F(Magnolia, StartsUpInOrder) {
    const std::string trace = InitTrace(pid::kMagnoliaColorApex);
    EXPECT_THAT(trace, HasSubstr("S00E9=80 S00D9=60 S04E6=00 +10 S00C5=00 S00C6=00 S0000=04 "
                                 "S00CA=01 +5 S0002=00 S0003=01 S0058=70 S0043=01 F0=00 +20 CAF "
                                 "F0=20 F0=30 F10=00 F10=01 F39=00 F1=01 F12=80 F13=80 F14=80 "
                                 "F15=80 F1=00 "));
    EXPECT_THAT(trace, HasSubstr("S00DC=01 S0001=29 "));
    EXPECT_THAT(trace, HasSubstr("S00CA=00 +5 S00C5=03 S00C6=01 S0000=05 F0=30 "));
}

TEST_F(Magnolia, ProgramsTheWindowInOrder) {
    Open(pid::kMagnoliaColorApex);
    // The columns are cropped by the FPGA, whose start X in F2 and F3 moves with the region, so
    // the sensor gets rows only. 500 rows are 250 pairs, 0xFA in S0024.
    EXPECT_EQ(WindowTrace(1000, 500),
              "F1=01 F2=EC F3=09 F1=00 F1=01 F6=3D F7=00 F1=00 S0003=01 S0022=25 S0023=07 "
              "F10=01 S0003=01 F1=01 F64=48 F65=E8 F66=01 F67=00 F1=00 S0024=FA S0025=00 F1=01 "
              "F8=F4 F9=01 F1=00 F1=01 F4=E8 F5=03 F1=00 ");
}

TEST_F(Magnolia, ProgramsEachReadoutMode) {
    Open(pid::kMagnoliaColorApex);
    // Only even bins use the sensor's binning mode, 0x39. Bin 3 with the hardware switch on still
    // reads 960 columns and is binned in software. In mode 0x39 the sensor reads 14 rows more than
    // are sent on: (240 + 14) / 2 = 127.
    CheckModes({
        {{1}, {0x29, 0x01, 104, 61, 320, 165, 120, 465, 314, 132}},
        {{1, false, false, ORU_PIX_16BIT}, {0x29, 0x11, 104, 61, 320, 165, 120, 465, 314, 132}},
        {{2}, {0x29, 0x01, 204, 61, 640, 273, 240, 465, 554, 252}},
        {{2, true}, {0x39, 0x00, 104, 43, 320, 275, 127, 240, 314, 112}},
        {{3, true, false, ORU_PIX_16BIT}, {0x29, 0x11, 304, 61, 960, 379, 360, 465, 794, 372}},
        {{4, true}, {0x39, 0x00, 206, 43, 640, 489, 247, 240, 554, 232}},
        {{1, false, true, ORU_PIX_16BIT}, {0x2A, 0x10, 104, 61, 320, 165, 120, 360, 314, 126}},
        {{2, true, true}, {0x39, 0x00, 104, 43, 320, 275, 127, 240, 314, 112}},
        {{1, true}, {0x29, 0x01, 104, 61, 320, 165, 120, 465, 314, 132}},
        {{3, true, true}, {0x2A, 0x00, 304, 61, 960, 379, 360, 360, 794, 366}},
    });
}

TEST_F(Magnolia, FitsTimingToLinkAndExposure) {
    // With 465 clocks a line lasts 23.25 us, so 95,697 us is exactly 4116 lines and still fits the
    // shortest frame. 999,999 us is 43,010 lines plus 6. One microsecond more sets both
    // long-exposure bits, and the frame lines drop to 4552.
    CheckTiming({
        {{pid::kMagnoliaColorApex, true, 100, 32}, {465, 4, 4116, 2054, 0}},
        {{pid::kMagnoliaColorApex, false, 40, 10'000, ORU_PIX_16BIT}, {465, 5660, 4116, 1840, 0}},
        {{pid::kMagnoliaColorApex, true, 70, 95'697}, {465, 116, 4116, 3, 0}},
        {{pid::kMagnoliaColorApex, false, 80, 999'999}, {465, 2702, 43016, 3, 0}},
        {{pid::kMagnoliaColorApex, true, 100, 1'000'000}, {465, 4, 4552, 3, 3}},
    });
}

TEST_F(Magnolia, WritesGainAndOffset) {
    Open(pid::kMagnoliaColorApex);
    // S05E1 switches at 140 and the code restarts at 0. It reaches its highest value, 0xF7D, at
    // 440; above that each 0x10 in S0055 adds 60 units, so 441 is one step plus the code of 381,
    // and 620 is three steps plus that of 440.
    CheckControl(ORU_CTL_GAIN, {
                                   {139, "S05E1=00 S003D=C4 S003E=0C S003F=C4 S0040=0C S0055=00 "},
                                   {140, "S05E1=01 S003D=00 S003E=00 S003F=00 S0040=00 S0055=00 "},
                                   {440, "S05E1=01 S003D=7D S003E=0F S003F=7D S0040=0F S0055=00 "},
                                   {441, "S05E1=01 S003D=FF S003E=0E S003F=FF S0040=0E S0055=10 "},
                                   {620, "S05E1=01 S003D=7D S003E=0F S003F=7D S0040=0F S0055=30 "},
                               });
    // 120 x 8 = 960 = 0x3C0.
    CheckControl(ORU_CTL_OFFSET, {{120, "S005C=C0 S005D=03 "}});
}

TEST_F(Magnolia, RunsShortAndLongExposures) {
    Open(pid::kMagnoliaColorApex);
    EXPECT_THAT(ExposureTrace(10'000),
                testing::Eq("CAA S00CA=00 +5 S00C5=03 S00C6=01 S0000=05 F0=30 CA9 S0000=04 +15 "
                            "S00C5=00 S00C6=00 S00CA=01 +5 F0=20 S00CA=00 +5 S00C5=03 S00C6=01 "
                            "S0000=05 F0=30 CAA "));
    // The waits from the first F11=01 to F11=00 add up to 1200 ms, the short ones of 10 ms around
    // the register writes included.
    EXPECT_THAT(ExposureTrace(1'200'000),
                HasSubstr("+15 S05D6=05 S05A2=41 S04F0=22 S04D2=00 S04D1=01 S04DD=C0 F11=01 "
                          "S00CA=00 +200 S00C5=03 S00C6=01 S0000=06 +200 F25=81 +200 F11=11 +400 "
                          "F25=80 +100 S0000=04 +10 S00C5=00 S00C6=00 S00CA=01 +10 S04DD=00 "
                          "S04D1=00 S04D2=FF S04F0=20 S05A2=C3 S05D6=04 +80 F11=01 F11=00 "));
}

TEST_F(Magnolia, DeliversARegionLowerThanTheLeastWindow) {
    Open(pid::kMagnoliaColorApex);
    SetRegion(64, 2);
    // Two rows are asked for but four are read, and the extra ones must not reach the image.
    EXPECT_EQ(Fpga(8, 2), 4u);
    EXPECT_TRUE(PatternFrameOf(SingleExposure()));

    Set(ORU_CTL_HARDWAREBIN, 1);
    SetRegion(64, 2, 2);
    EXPECT_EQ(Fpga(8, 2), 6u);
    // Ten pairs are 20 rows: the 6 that are sent on and the 14 extra of the binning mode.
    EXPECT_EQ(Sensor(0x24, 2), 10u);
    EXPECT_TRUE(PatternFrameOf(SingleExposure()));
}

}  // namespace
}  // namespace oru::test
