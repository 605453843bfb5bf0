// Camera modes, triggers, the trigger outputs and the guide port.
#include <algorithm>

#include "support/camera_test.h"

namespace oru::test {
namespace {

using testing::StartsWith;

class Triggers : public CameraTest {
protected:
    ORUCameraMode Mode() const {
        ORUCameraMode mode = -1;
        EXPECT_EQ(ORUGetCameraMode(id, &mode), ORU_RC_OK);
        return mode;
    }

    void SetMode(ORUCameraMode mode) { ASSERT_EQ(ORUSetCameraMode(id, mode), ORU_RC_OK); }

    void SoftTrigger() {
        ASSERT_EQ(ORUSendSoftTrigger(id, 1), ORU_RC_OK);
        ASSERT_EQ(ORUSendSoftTrigger(id, 0), ORU_RC_OK);
    }

    // Any result but success counts as no frame, a timeout included.
    bool FrameComesWithin(int waitMs) {
        Image image = BlankImage();
        const auto size = static_cast<int32_t>(image.bytes.size());
        return ORUGetVideoData(id, image.bytes.data(), size, waitMs) == ORU_RC_OK;
    }
};

TEST_F(Triggers, TheFpgaTypeDecidesWhichModesThereAre) {
    // The types sit at the limits where the number of modes changes: 0x9F still has one, 0xA0 and
    // 0xBF have four, and 0xC0 has seven.
    const std::pair<uint8_t, int> cases[] = {{0x9F, 1}, {0xA0, 4}, {0xBF, 4}, {0xC0, 7}};
    for (const auto& [type, count] : cases) {
        SCOPED_TRACE(int{type});
        Plug({.productId = pid::kPineMono, .fpgaType = type});
        Connect();
        EXPECT_EQ(Property().bHasTrigger, count > 1);
        ORUModeList list{};
        ASSERT_EQ(ORUGetCameraSupportMode(id, &list), ORU_RC_OK);
        for (int mode = 0; mode < count; ++mode) {
            EXPECT_EQ(list.modes[mode], mode);
            SetMode(mode);
        }
        // -1 ends the list. A refused mode must leave the last accepted one in place, which is
        // count - 1.
        EXPECT_EQ(list.modes[count], -1);
        for (const int mode : {count, 7, -1}) {
            EXPECT_EQ(ORUSetCameraMode(id, mode), ORU_RC_MODE_UNSUPPORTED);
        }
        EXPECT_EQ(Mode(), count - 1);
    }
}

TEST_F(Triggers, EachModeSetsItsBitsOneAtATime) {
    Open(pid::kPineMono);
    camera.SetFpga(0, 0x21);
    // Register 0 goes from 21 to 31 to B1 before register 40 is touched. Setting the same mode
    // again changes no bit and so writes nothing.
    EXPECT_THAT(Trace([&] { SetMode(ORU_CAPMODE_EXT_LEVEL_INV); }),
                StartsWith("F0=31 F0=B1 F40=01 F40=05 F40=15 F40=35 "));
    EXPECT_EQ(Trace([&] { SetMode(ORU_CAPMODE_EXT_LEVEL_INV); }), "");

    // Free-running leaves level and polarity as they were.
    const std::pair<ORUCameraMode, uint32_t> cases[] = {{0, 0x30}, {1, 0x04}, {2, 0x05},
                                                        {3, 0x25}, {4, 0x14}, {5, 0x15}};
    // The order of the cases matters: free-running comes right after 0x35 and clears only 0x01 and
    // 0x04, which leaves 0x30.
    for (const auto& [mode, bits] : cases) {
        SetMode(mode);
        EXPECT_EQ(Fpga(40) & 0x35, bits) << "mode " << mode;
        EXPECT_EQ(Fpga(0) & 0x80, mode == 0 ? 0U : 0x80U) << "mode " << mode;
    }
}

// Bit 0x80 of register 0 is needed by a 2 s exposure and by the trigger modes, and may go only
// when neither holds it. The test ends the two in both orders.
TEST_F(Triggers, LongExposuresAndTriggerModesShareABitWithoutClearingItForEachOther) {
    Open(pid::kPineMono);
    Set(ORU_CTL_EXPOSURE, 2'000'000);
    SetMode(ORU_CAPMODE_SW_EDGE);
    SetMode(ORU_CAPMODE_FREERUN);
    EXPECT_EQ(Fpga(0) & 0x80, 0x80U);

    SetMode(ORU_CAPMODE_SW_EDGE);
    Set(ORU_CTL_EXPOSURE, 1000);
    EXPECT_EQ(Fpga(0) & 0x80, 0x80U);
    SetMode(ORU_CAPMODE_FREERUN);
    EXPECT_EQ(Fpga(0) & 0x80, 0U);
}

TEST_F(Triggers, EachSoftTriggerGivesExactlyOneFrame) {
    Open(pid::kPineMono);
    SetRegion(64, 32);
    SetMode(ORU_CAPMODE_SW_EDGE);
    StartVideo();
    EXPECT_EQ(ORUSetCameraMode(id, ORU_CAPMODE_FREERUN), ORU_RC_BUSY_CAPTURING);
    EXPECT_FALSE(FrameComesWithin(50));
    for (uint32_t frame = 0; frame < 3; ++frame) {
        SoftTrigger();
        // Frames count up from 0 with the triggers, so a frame made without one would show as a
        // gap.
        EXPECT_EQ(PatternFrameOf(VideoFrame()), frame);
        EXPECT_FALSE(FrameComesWithin(50));
    }
    camera.FailRequests({});
    EXPECT_EQ(ORUSendSoftTrigger(id, 1), ORU_RC_FAILED);
}

TEST_F(Triggers, TheTwoOutputsAreProgrammedAndRememberedApart) {
    Open(pid::kPineMono);
    // The result code comes first and the three outputs follow; a -1 that stays shows an output
    // left unwritten.
    const auto read = [&](ORUTriggerOutput pin) {
        std::array<int32_t, 4> got{-1, -1, -1, -1};
        got[0] = ORUGetTriggerOutputIOConf(id, pin, &got[1], &got[2], &got[3]);
        return got;
    };
    EXPECT_EQ(read(1), (std::array{0, 1, 0, 0}));

    // The register stops at 2,000,000,000, yet reading back gives the 2,100,000,000 asked for. The
    // level 5 given for pin 1 reads back as 1.
    EXPECT_EQ(ORUSetTriggerOutputIOConf(id, 0, 0, 1000, 2'100'000'000), ORU_RC_OK);
    EXPECT_EQ(ORUSetTriggerOutputIOConf(id, 1, 5, 30, 1), ORU_RC_OK);
    EXPECT_EQ((std::array{Fpga(41), Fpga(48, 4), Fpga(52, 4), Fpga(56, 4), Fpga(60, 4)}),
              (std::array{0x13U, 1000U, 2'000'000'000U, 30U, 1U}));
    EXPECT_EQ(read(0), (std::array{0, 0, 1000, 2'100'000'000}));
    EXPECT_EQ(read(1), (std::array{0, 1, 30, 1}));

    // Only pin 1's bits may change in register 41, from 0x13 to 0x31: 0x02 goes with the last
    // number at 0, 0x20 comes with the level at 0, and pin 0's 0x11 stays.
    EXPECT_EQ(ORUSetTriggerOutputIOConf(id, 1, 0, 40, 0), ORU_RC_OK);
    EXPECT_EQ((std::array{Fpga(41), Fpga(56, 4), Fpga(60, 4)}), (std::array{0x31U, 40U, 0U}));

    for (const ORUTriggerOutput pin : {-1, 2}) {
        const auto set = [&] { EXPECT_EQ(ORUSetTriggerOutputIOConf(id, pin, 1, 1, 1), 16); };
        EXPECT_EQ(Trace(set), "");
        EXPECT_EQ(read(pin), (std::array{16, -1, -1, -1}));
    }
}

TEST_F(Triggers, GuidePulsesLastFromOnToOffAndUnknownDirectionsSendNothing) {
    Open(pid::kPineMono);
    EXPECT_EQ(ORUPulseGuideOn(id, ORU_GUIDE_DIR0), ORU_RC_OK);
    EXPECT_EQ(ORUPulseGuideOn(id, ORU_GUIDE_DIR3), ORU_RC_OK);
    EXPECT_EQ(ORUPulseGuideOff(id, ORU_GUIDE_DIR0), ORU_RC_OK);
    EXPECT_FALSE(camera.Guiding(0));
    EXPECT_TRUE(camera.Guiding(3));
    // 0x10001 would pass for direction 1 if it were cut to 16 bits. Unknown directions still
    // return success.
    for (const ORUGuideDirection direction : {-1, 4, 0x10001}) {
        EXPECT_EQ(Trace([&] { EXPECT_EQ(ORUPulseGuideOn(id, direction), ORU_RC_OK); }), "");
    }
}

}  // namespace
}  // namespace oru::test
