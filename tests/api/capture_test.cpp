// How video, single exposures and changes of region get along with each other.
#include <climits>

#include "support/camera_test.h"

namespace oru::test {
namespace {

// Each test starts with an open, initialised camera and a small region. Collect asks once without
// waiting, and Status reads the state without changing it, so the tests can check both between
// steps.
class Capture : public CameraTest {
protected:
    void SetUp() override {
        Open(pid::kPineMono);
        SetRegion(64, 32);
    }

    ORUExpStatus Status() const {
        ORUExpStatus status = -1;
        EXPECT_EQ(ORUGetExpStatus(id, &status), ORU_RC_OK);
        return status;
    }

    ORUResult Collect() { return ORUGetDataAfterExp(id, buffer, sizeof buffer); }

    // Holds exactly one 8-bit frame of the region from SetUp. Larger regions or 16-bit pixels need
    // a buffer of their own.
    uint8_t buffer[64 * 32]{};
};

TEST_F(Capture, VideoAndSingleExposuresExcludeEachOther) {
    StartVideo();
    EXPECT_EQ(ORUStartExposure(id), ORU_RC_VIDEO_RUNNING);
    // A frame of the video must not be handed out as the result of an exposure.
    EXPECT_EQ(Collect(), ORU_RC_NO_FRAME);
    EXPECT_EQ(DroppedFrames(), 0);
    StopVideo();

    // Long enough for the exposure to be still running during the checks that follow.
    Set(ORU_CTL_EXPOSURE, 60'000'000);
    ASSERT_EQ(ORUStartExposure(id), ORU_RC_OK);
    EXPECT_EQ(ORUStartExposure(id), ORU_RC_OK);
    EXPECT_EQ(ORUStartVideoCapture(id), ORU_RC_EXPOSURE_RUNNING);
    EXPECT_EQ(Collect(), ORU_RC_NO_FRAME);
    EXPECT_EQ(Status(), ORU_SNAP_BUSY);

    // Its frame may or may not have been exposed yet.
    EXPECT_EQ(ORUStopExposure(id), ORU_RC_OK);
    // Kept in a variable because collecting the frame sets the status back to ready.
    const ORUExpStatus stopped = Status();
    EXPECT_NE(stopped, ORU_SNAP_BUSY);
    EXPECT_EQ(Collect(), stopped == ORU_SNAP_DONE ? ORU_RC_OK : ORU_RC_NO_FRAME);
}

TEST_F(Capture, AnExposureIsCollectedOnceAndTheNextMayStartAtOnce) {
    EXPECT_EQ(Status(), ORU_SNAP_READY);
    for (int exposure = 0; exposure < 3; ++exposure) {
        ASSERT_EQ(ORUStartExposure(id), ORU_RC_OK);
        // Collect itself is polled, so the first success takes the frame, and the second attempt
        // below must find none.
        ASSERT_TRUE(WaitUntil([&] { return Collect() == ORU_RC_OK; }));
        EXPECT_EQ(Status(), ORU_SNAP_READY);
        EXPECT_EQ(Collect(), ORU_RC_NO_FRAME);
    }
}

TEST_F(Capture, OnlyARealChangeOfReadoutModeFailsARunningExposure) {
    Set(ORU_CTL_EXPOSURE, 60'000'000);
    ASSERT_EQ(ORUStartExposure(id), ORU_RC_OK);
    // The mode is 0 already, so this write changes nothing and the exposure goes on. The write of
    // 1 is a real change, which ends the stream and the exposure with it.
    Set(ORU_CTL_HIGHSPEEDMODE, 0);
    EXPECT_EQ(Status(), ORU_SNAP_BUSY);
    Set(ORU_CTL_HIGHSPEEDMODE, 1);
    EXPECT_EQ(Status(), ORU_SNAP_ERROR);
    EXPECT_FALSE(camera.Streaming());
}

TEST_F(Capture, VideoGoesOnInANewRegionAndType) {
    StartVideo();
    SetRegion(32, 16, 1, ORU_PIX_16BIT);
    // Made after the change of region, because it takes its size and type from the region in
    // force.
    Image image = BlankImage();
    ASSERT_EQ(ORUGetVideoData(id, image.bytes.data(), 32 * 16 * 2, 20'000), ORU_RC_OK);
    EXPECT_TRUE(PatternFrameOf(image));
}

TEST_F(Capture, StartPositionsAreBinnedAlignedAndKeptOnTheSensor) {
    SetRegion(64, 32, 2);
    const auto position = [&] {
        std::pair<int32_t, int32_t> start;
        EXPECT_EQ(ORUGetStartPos(id, &start.first, &start.second), ORU_RC_OK);
        return start;
    };
    // Binned by 2, the sensor is 968 x 548, so the start is (968 - 64) / 2 = 452 and (548 - 32) /
    // 2 = 258.
    EXPECT_EQ(position(), std::pair(452, 258));  // centred
    SetStartPos(51, 7);
    EXPECT_EQ(position(), std::pair(50, 7));  // column 102 is cut to 100
    SetStartPos(INT_MAX, INT_MIN);
    // The last column that leaves room for the region is 968 - 64 = 904. The extreme inputs must
    // not overflow when they are multiplied by the bin.
    EXPECT_EQ(position(), std::pair(904, 0));
}

}  // namespace
}  // namespace oru::test
