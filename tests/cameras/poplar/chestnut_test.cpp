/*
 * Checks what the Chestnut cameras receive at start-up, on a change of window, mode, gain or
 * exposure, and while a frame is taken. The fixture hands its sensor register addresses to
 * ModeTableTest, whose Check methods apply the rows of each table and compare registers or traces.
 * The later tests look at failure and bulk: a long exposure whose sync does not come, and a full
 * 16-bit frame that must arrive whole in video and on a trigger.
 */
#include "mode_table_test.h"

namespace oru::test {
namespace {

using testing::HasSubstr;

class Chestnut : public ModeTableTest {
protected:
    Chestnut()
        : ModeTableTest({.mode = 0x01, .windowY = 0x06, .windowHeight = 0x08, .shutter = 0x16}) {}
};

TEST_F(Chestnut, StartsUpInOrder) {
    const std::string trace = InitTrace(pid::kChestnutMonoApex);
    // The runs are matched one by one, so a change of order inside a run fails, but a swap of two
    // whole runs does not.
    EXPECT_THAT(trace, HasSubstr("+10 S019E=01 S0000=04 +10 S0002=10 "));
    EXPECT_THAT(trace, HasSubstr("S0121=01 S0002=10 S0005=01 S00A5=01 S0187=04 S0046=0F S004F=08 "
                                 "F0=00 +20 CAF F0=20 F0=30 F10=00 F10=01 F39=00 F1=01 F12=80 "
                                 "F13=80 F14=80 F15=80 F1=00 "));
    EXPECT_THAT(trace, HasSubstr("S0121=01 S0001=00 S0006=1D "));
    EXPECT_THAT(trace, HasSubstr("S0A88=03 F10=01 "));
    EXPECT_THAT(trace, HasSubstr("F0=30 S019E=05 S0000=05 "));
}

TEST_F(Chestnut, ProgramsTheWindowInOrder) {
    Open(pid::kChestnutMonoApex);
    // The sensor takes the column in steps of 16 and the row with an offset of 25. Centring 1000 x
    // 500 on 9576 x 6388 gives 4288 / 16 = 0x10C in S00A6 and 2944 + 25 = 0xB99 in S0006. F64 to
    // F67 hold 0x1E848 = 125,000, a quarter of the frame's 500,000 bytes.
    EXPECT_EQ(WindowTrace(1000, 500),
              "F1=01 F6=31 F7=00 F1=00 F1=01 F2=18 F3=00 F1=00 S00A5=01 S0005=01 S00A6=0C "
              "S00A7=01 S0006=99 S0007=0B F10=01 S0005=01 F1=01 F64=48 F65=E8 F66=01 F67=00 "
              "F1=00 S0187=04 S0008=F4 S0009=01 S018C=00 S018D=04 F1=01 F8=F4 F9=01 F1=00 F1=01 "
              "F4=E8 F5=03 F1=00 ");
}

TEST_F(Chestnut, ProgramsEachReadoutMode) {
    Open(pid::kChestnutMonoApex);
    // Hardware binning by 2 or 3 brings the width down to 320. Bin 4 uses the sensor mode of bin
    // 2, 0x85, and leaves 640 x 480 to be halved in software. With bin 1 the hardware switch
    // changes nothing, and with hardware bin 2 high speed changes nothing.
    CheckModes({
        {{1}, {0x00, 0x01, 24, 49, 320, 131, 240, 1515, 292, 138}},
        {{1, false, false, ORU_PIX_16BIT}, {0x00, 0x11, 24, 49, 320, 131, 240, 1515, 292, 138}},
        {{2}, {0x00, 0x01, 24, 49, 640, 239, 480, 1515, 532, 258}},
        {{2, true}, {0x85, 0x00, 16, 29, 320, 237, 240, 625, 272, 237}},
        {{3, true, false, ORU_PIX_16BIT}, {0x89, 0x10, 112, 27, 320, 345, 242, 330, 270, 103}},
        {{4, true}, {0x85, 0x00, 16, 29, 640, 453, 480, 625, 512, 477}},
        {{1, false, true, ORU_PIX_16BIT}, {0x80, 0x10, 24, 49, 320, 131, 240, 630, 292, 129}},
        {{2, true, true}, {0x85, 0x00, 16, 29, 320, 237, 240, 625, 272, 237}},
        {{1, true}, {0x00, 0x01, 24, 49, 320, 131, 240, 1515, 292, 138}},
    });
}

TEST_F(Chestnut, FitsTimingToLinkAndExposure) {
    // A line of 1515 clocks lasts 75.75 us, so 487,830 us is exactly 6440 lines and still keeps
    // the shortest frame. The shutter counts pairs of lines: 10 ms is 132 lines, and 32 us to 10
    // ms lowers it by 66. At 1 s both long-exposure bits come on and the frame lines drop again.
    CheckTiming({
        {{pid::kChestnutColorApex, true, 100, 32}, {1515, 6, 6440, 3218, 0}},
        {{pid::kChestnutColorApex, false, 40, 10'000, ORU_PIX_16BIT}, {1515, 5660, 6440, 3152, 0}},
        {{pid::kChestnutColorApex, true, 70, 487'830}, {1515, 119, 6440, 3, 0}},
        {{pid::kChestnutColorApex, false, 80, 999'999}, {1515, 2702, 13221, 10, 0}},
        {{pid::kChestnutColorApex, true, 100, 1'000'000}, {1515, 6, 6592, 10, 3}},
    });
}

TEST_F(Chestnut, WritesGainAndOffset) {
    Open(pid::kChestnutMonoApex);
    // At 100 the setting in S002D changes and the code in S002E and S002F falls from 0xAE1 back to
    // 0. Above 460 each 0x10 in S003E stands for 60 units, and the code drops to make up for it:
    // 700 is four steps plus the code of 460, 0xFBE.
    CheckControl(ORU_CTL_GAIN, {
                                   {59,
                                    "S002D=00 S004D=08 S03A2=07 S03A3=11 S03A4=11 S03A5=11 "
                                    "S03A6=11 S002E=E2 S002F=07 S0030=E2 S0031=07 S003E=00 "},
                                   {99,
                                    "S002D=04 S004D=0A S03A2=07 S03A3=11 S03A4=11 S03A5=11 "
                                    "S03A6=11 S002E=E1 S002F=0A S0030=E1 S0031=0A S003E=00 "},
                                   {100,
                                    "S002D=01 S004D=08 S03A2=07 S03A3=11 S03A4=11 S03A5=11 "
                                    "S03A6=11 S002E=00 S002F=00 S0030=00 S0031=00 S003E=00 "},
                                   {279,
                                    "S002D=05 S004D=0A S03A2=07 S03A3=11 S03A4=11 S03A5=11 "
                                    "S03A6=11 S002E=F5 S002F=0D S0030=F5 S0031=0D S003E=00 "},
                                   {460,
                                    "S002D=05 S004D=0C S03A2=07 S03A3=11 S03A4=23 S03A5=2D "
                                    "S03A6=2D S002E=BE S002F=0F S0030=BE S0031=0F S003E=00 "},
                                   {461,
                                    "S002D=05 S004D=0C S03A2=07 S03A3=11 S03A4=23 S03A5=2D "
                                    "S03A6=2D S002E=7E S002F=0F S0030=7E S0031=0F S003E=10 "},
                                   {700,
                                    "S002D=05 S004D=0C S03A2=07 S03A3=11 S03A4=23 S03A5=2D "
                                    "S03A6=2D S002E=BE S002F=0F S0030=BE S0031=0F S003E=40 "},
                               });
    // 200 x 10 = 2000 = 0x7D0, written to two register pairs.
    CheckControl(ORU_CTL_OFFSET, {{200, "S0040=D0 S0041=07 S0042=D0 S0043=07 "}});
    Set(ORU_CTL_HARDWAREBIN, 1);
    SetRegion(320, 240, 2);
    // In hardware bin 2 the factor is 6.25 in place of 10: 200 gives 1250 = 0x4E2.
    CheckControl(ORU_CTL_OFFSET, {{200, "S0040=E2 S0041=04 S0042=E2 S0043=04 "}});
}

TEST_F(Chestnut, RunsShortAndLongExposures) {
    Open(pid::kChestnutColorApex);
    EXPECT_THAT(ExposureTrace(10'000),
                testing::Eq("CAA F0=30 S019E=05 S0000=05 CA9 S019E=01 S0000=05 +10 S0000=04 F0=20 "
                            "F0=30 S019E=05 S0000=05 CAA "));
    // The waits between the first F11=01 and F11=00 add up to 2000 ms, so a step added in between
    // must take its time from another wait.
    EXPECT_THAT(ExposureTrace(2'000'000),
                HasSubstr("+15 F11=01 +600 S019E=05 +200 F25=81 +200 F11=11 +800 F25=80 +100 "
                          "S019E=01 +100 F11=01 F11=00 "));
}

TEST_F(Chestnut, GivesUpALongExposureOnlyWhenFivePulsesBringNoSync) {
    Open(pid::kChestnutMonoApex);
    SetRegion(64, 32);
    Set(ORU_CTL_EXPOSURE, 1'000'000);
    std::string pulses = "+15 ";
    for (int i = 0; i < 5; ++i) {
        pulses += "F0=F0 +5 F0=E0 +20 ";
    }
    const auto exposeAfter = [&](int readsWithoutSync, ORUExpStatus result) {
        // The first read comes before any pulse and one more follows each pulse. With five
        // failures the sixth read, after the fifth pulse, still succeeds; with six there is none
        // left to succeed.
        camera.FailRequests({.code = 0xBC, .value = 35, .count = readsWithoutSync});
        return CaptureTrace([&] {
            ORUStartExposure(id);
            EXPECT_EQ(ExposureResult(), result);
        });
    };
    EXPECT_THAT(exposeAfter(5, ORU_SNAP_DONE), HasSubstr(pulses + "F11=01 "));
    EXPECT_THAT(exposeAfter(6, ORU_SNAP_ERROR),
                testing::EndsWith(pulses + "F0=F0 S019E=05 S0000=05 CAA "));
}

// 122 MB, which is far more than may be queued at once.
class ChestnutFullFrame : public CameraTest {
protected:
    void SetUp() override {
        Open({.productId = pid::kChestnutMonoApex, .scene = sim::Scene::StillPattern()});
        SetRegion(9576, 6388, 1, ORU_PIX_16BIT);
        // Guards the premise of these tests: a smaller frame or a higher limit would let them pass
        // without ever filling the queue.
        ASSERT_GT(BlankImage().bytes.size(), 7 * sim::kDefaultTransferLimit);
    }
};

TEST_F(ChestnutFullFrame, ArrivesIntactInVideo) {
    EXPECT_EQ(PatternFrameOf(VideoFrame()), 0u);
}

TEST_F(ChestnutFullFrame, ArrivesIntactOnATrigger) {
    ASSERT_EQ(ORUSetCameraMode(id, ORU_CAPMODE_EXT_EDGE), ORU_RC_OK);
    StartVideo();
    camera.FireTrigger();
    EXPECT_EQ(PatternFrameOf(VideoFrame()), 0u);
    EXPECT_EQ(camera.Count().frames, 1u);
    // A reload could also deliver an intact frame, so the count has to be 0 to show that the first
    // transfer was whole.
    EXPECT_EQ(camera.Count().reloads, 0);
}

}  // namespace
}  // namespace oru::test
