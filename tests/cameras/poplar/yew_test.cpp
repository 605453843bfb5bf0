/*
 * Checks start-up, windows, readout modes, timing, gain and exposures of the Yew sensor, and how
 * its controls behave while a region, a video or an exposure is active. The shared base class does
 * the table work, given the sensor's register addresses. The Apex model fits the link with the
 * FPGA's output divider and the plain one with a longer line, so the timing table needs both. The
 * last tests change a control in the middle of other work and check that the result still arrives.
 */
#include "mode_table_test.h"

namespace oru::test {
namespace {

using testing::HasSubstr;

class Yew : public ModeTableTest {
protected:
    // The window and shutter registers sit two addresses below those of Redwood, with the same
    // mode register.
    Yew() : ModeTableTest({.mode = 0x01, .windowY = 0x06, .windowHeight = 0x08, .shutter = 0x16}) {}
};

TEST_F(Yew, StartsUpInOrder) {
    const std::string trace = InitTrace(pid::kYewColor);
    EXPECT_THAT(trace, HasSubstr("S067A=33 S00AE=01 S0001=40 S0002=10 S0005=01 S0187=02 S00A5=01 "
                                 "S0046=07 S00AE=01 F0=00 +20 CAF F0=20 F0=30 F10=40 F10=41 F39=00 "
                                 "F1=01 F12=80 F13=80 F14=80 F15=80 F1=00 "));
    EXPECT_THAT(trace, HasSubstr("S0121=01 S00AE=01 +20 S0001=40 "));
    EXPECT_THAT(trace, HasSubstr("S0A36=73 S00AE=01 F10=41 F1=01 F19=4A "));
    EXPECT_THAT(trace, HasSubstr("F0=30 S0000=01 "));
}

TEST_F(Yew, ProgramsTheWindowInOrder) {
    Open(pid::kYewColorApex);
    // The sensor is told to read two rows more than asked, 01F6 = 502, while the FPGA passes on
    // 01F4 = 500.
    EXPECT_EQ(WindowTrace(1000, 500),
              "F1=01 F2=00 F3=00 F1=00 F1=01 F6=21 F7=00 F1=00 S0005=01 S00A5=01 S00A6=3E "
              "S00A7=00 S0006=F5 S0007=04 F10=01 S0187=02 S018C=E8 S018D=03 F1=01 F64=48 F65=E8 "
              "F66=01 F67=00 F1=00 S0008=F6 S0009=01 F1=01 F8=F4 F9=01 F1=00 F1=01 F4=E8 F5=03 "
              "F1=00 ");
}

TEST_F(Yew, ProgramsEachReadoutMode) {
    Open(pid::kYewColorApex);
    // The seventh value is the sensor's window height: two rows above the image at bins 1, 2 and
    // 4, as 242 for 240, but five at bin 3. Bin 4 uses the same sensor mode as bin 2, 84, and
    // leaves a further binning by two to software, hence 640 columns.
    CheckModes({
        {{1}, {0x40, 0x01, 0, 33, 320, 121, 242, 330, 280, 108}},
        {{1, false, false, ORU_PIX_16BIT}, {0x40, 0x11, 0, 33, 320, 121, 242, 330, 280, 108}},
        {{2}, {0x40, 0x01, 0, 33, 640, 229, 482, 330, 520, 228}},
        {{2, true}, {0x84, 0x00, 100, 19, 320, 225, 242, 220, 262, 168}},
        {{3, true, false, ORU_PIX_16BIT}, {0x88, 0x10, 100, 21, 320, 331, 245, 190, 262, 76}},
        {{4, true}, {0x84, 0x00, 202, 19, 640, 439, 482, 220, 502, 408}},
    });
}

TEST_F(Yew, FitsTimingToLinkAndExposure) {
    // A line of 330 clocks lasts 16.5 us, so 10,000 us is 606 lines and the shutter is (3048 -
    // 606) / 2 - 2 = 1219; 2 is also the lowest value. A longer exposure extends the frame to its
    // lines plus 4: 999,999 us gives 60606 + 4 = 60610. The plain model does so beyond one second
    // too, up to 24 bits, whereas the Apex model then gets a short frame.
    CheckTiming({
        {{pid::kYewColorApex, true, 100, 32}, {330, 12, 3048, 1521, 0}},
        {{pid::kYewColorApex, false, 40, 10'000, ORU_PIX_16BIT}, {330, 5660, 3048, 1219, 0}},
        {{pid::kYewColorApex, true, 70, 50'292}, {330, 127, 3048, 2, 0}},
        {{pid::kYewColorApex, false, 80, 999'999}, {330, 2702, 60610, 2, 0}},
        {{pid::kYewColorApex, true, 100, 1'000'000}, {330, 12, 3658, 2, 3}},
        {{pid::kYewColor, true, 80, 20'000}, {330, 0, 3048, 916, 0}},
        {{pid::kYewColor, true, 40, 30'000, ORU_PIX_16BIT}, {779, 0, 3048, 1137, 0}},
        {{pid::kYewColor, false, 80, 1'500'000}, {1715, 0, 17496, 2, 3}},
        {{pid::kYewColor, true, 100, 2'000'000'000}, {330, 0, 0xFFFFFF, 2, 3}},
    });
}

TEST_F(Yew, WritesGainAndOffset) {
    Open(pid::kYewColorApex);
    // The code is 4095 x (1 - 10^(-gain / 200)), rounded down, with 100 subtracted from gain 100
    // on. That is why 60 and 160 share the code 07FA and differ in bit 0 of S002D. The rows at 59
    // and 60, 99 and 100, and 460 and 461 sit on either side of a switch. At 461 one step of S003E
    // takes over 60, leaving 301 and the lower code 0F7E.
    CheckControl(ORU_CTL_GAIN, {
                                   {59,
                                    "S0030=E2 S0031=07 S003E=00 S002D=00 S004D=08 S01C3=12 "
                                    "S01C4=12 S01C5=12 S01C6=12 "},
                                   {60,
                                    "S0030=FA S0031=07 S003E=00 S002D=04 S004D=0A S01C3=12 "
                                    "S01C4=12 S01C5=12 S01C6=12 "},
                                   {99,
                                    "S0030=E1 S0031=0A S003E=00 S002D=04 S004D=0A S01C3=12 "
                                    "S01C4=12 S01C5=12 S01C6=12 "},
                                   {100,
                                    "S0030=00 S0031=00 S003E=00 S002D=01 S004D=08 S01C3=12 "
                                    "S01C4=12 S01C5=12 S01C6=12 "},
                                   {160,
                                    "S0030=FA S0031=07 S003E=00 S002D=05 S004D=0A S01C3=12 "
                                    "S01C4=12 S01C5=12 S01C6=12 "},
                                   {280,
                                    "S0030=FB S0031=0D S003E=00 S002D=05 S004D=0C S01C3=21 "
                                    "S01C4=21 S01C5=2B S01C6=2B "},
                                   {460,
                                    "S0030=BE S0031=0F S003E=00 S002D=05 S004D=0C S01C3=21 "
                                    "S01C4=21 S01C5=2B S01C6=2B "},
                                   {461,
                                    "S0030=7E S0031=0F S003E=10 S002D=05 S004D=0C S01C3=21 "
                                    "S01C4=21 S01C5=2B S01C6=2B "},
                                   {600,
                                    "S0030=98 S0031=0F S003E=30 S002D=05 S004D=0C S01C3=21 "
                                    "S01C4=21 S01C5=2B S01C6=2B "},
                               });
    CheckControl(ORU_CTL_OFFSET, {{100, "S0040=E8 S0041=03 S0042=E8 S0043=03 "}});
}

TEST_F(Yew, RunsShortAndLongExposures) {
    Open(pid::kYewColorApex);
    EXPECT_THAT(ExposureTrace(10'000),
                testing::Eq("CAA F0=30 S0000=01 CA9 S019E=01 S0000=00 F0=20 F0=30 S0000=01 CAA "));
    // One second already takes the long path, with waits of 800 + 100 + 100 ms, but without the
    // F25=81 that the 1.2 second exposure adds.
    EXPECT_THAT(ExposureTrace(1'000'000),
                HasSubstr("F0=E0 +15 F11=01 +800 F25=80 +100 S019E=01 +100 F11=01 F11=00 F0=F0 "));
    EXPECT_THAT(ExposureTrace(1'200'000),
                HasSubstr("+15 F11=01 +200 S019E=05 +200 F25=81 +200 F11=11 +400 F25=80 +100 "
                          "S019E=01 +100 F11=01 F11=00 "));
}

TEST_F(Yew, RefusesTheHardwareBinForAnUnalignedRegion) {
    Open(pid::kYewColor);
    // A width of 1004 is no multiple of 8 and cannot be binned in the sensor. The refused control
    // must read back as 0, not keep the value asked for.
    SetRegion(1004, 240, 2);
    EXPECT_NE(ORUSetControlValue(id, ORU_CTL_HARDWAREBIN, 1, 0), ORU_RC_OK);
    EXPECT_EQ(Get(ORU_CTL_HARDWAREBIN), 0);

    // At bin 1 the control is accepted without a write, since the sensor has nothing to bin yet.
    // The limits then apply to the next format, which also needs an even height: 241 is rejected.
    SetRegion(1000, 240, 1);
    EXPECT_EQ(Trace([&] { Set(ORU_CTL_HARDWAREBIN, 1); }), "");
    EXPECT_EQ(ORUSetROIFormat(id, 1004, 240, 2, ORU_PIX_8BIT), ORU_RC_ROI_REJECTED);
    EXPECT_EQ(ORUSetROIFormat(id, 1000, 241, 2, ORU_PIX_8BIT), ORU_RC_ROI_REJECTED);
}

TEST_F(Yew, VideoGoesOnAfterAModeSwitch) {
    Open(pid::kYewColorApex);
    SetRegion(320, 240, 3);
    VideoFrame();
    // The image size stays 320 x 240 at bin 3 and only the place of the binning changes, so the
    // same buffer size still fits the next frame.
    Set(ORU_CTL_HARDWAREBIN, 1);
    Image image = BlankImage();
    // The assertion ends the test here on failure, as the image would hold no frame to compare.
    ASSERT_EQ(ORUGetVideoData(id, image.bytes.data(), 320 * 240, 20'000), ORU_RC_OK);
    EXPECT_TRUE(PatternFrameOf(image));
}

// The bandwidth programs the exposure again, with the short one that the sensor runs meanwhile.
TEST_F(Yew, ABandwidthChangeDoesNotCutALongExposureShort) {
    Open(pid::kYewColorApex);
    SetRegion(64, 32);
    Set(ORU_CTL_EXPOSURE, 10'000'000);
    ASSERT_EQ(ORUStartExposure(id), ORU_RC_OK);
    ORUExpStatus status = ORU_SNAP_BUSY;
    for (int i = 0; status == ORU_SNAP_BUSY; ++i) {
        // Switching between 50 and 51 gives a new value on each pass, and the loop keeps doing so
        // until the ten seconds are over or the exposure fails. The final check tells the two
        // apart.
        Set(ORU_CTL_BANDWIDTH, 50 + i % 2);
        ASSERT_EQ(ORUGetExpStatus(id, &status), ORU_RC_OK);
    }
    EXPECT_EQ(status, ORU_SNAP_DONE);
}

}  // namespace
}  // namespace oru::test
