// What every camera owes its caller while it captures, shown on a Pine.
#include <chrono>
#include <cstdio>
#include <future>
#include <sstream>

#include "fast_clock.h"
#include "platform/debug_log.h"
#include "support/camera_test.h"
#include "unit/core/bare_camera.h"

namespace oru::test {
namespace {

using namespace std::chrono_literals;
using sim::Fault;
using testing::HasSubstr;

// Adds to CameraTest a region small enough for quick frames, an exposure that does not end by
// itself within a test, and a way to collect a single exposure.
class CaptureTest : public CameraTest {
protected:
    void OpenSmall(const sim::Options& options) {
        Open(options);
        SetRegion(64, 48);
    }
    void OpenSmall(uint16_t productId = pid::kPineMono) { OpenSmall({.productId = productId}); }

    // Returns in the middle of an exposure that lasts minutes.
    void StartEndlessExposure() {
        Set(ORU_CTL_EXPOSURE, 2'000'000'000);
        ASSERT_EQ(ORUStartExposure(id), ORU_RC_OK);
        // Bit 0 of FPGA register 11 is on while a long exposure runs. Without this wait the caller
        // could interrupt a capture that has not begun to expose. A failed ASSERT leaves only this
        // helper, and the test itself goes on.
        ASSERT_TRUE(WaitUntil([&] { return (Fpga(11) & 1) != 0; }));
    }

    ORUResult Collect() {
        // One mebibyte is far more than the small regions need, so a failure to collect is never
        // due to the size of the buffer.
        std::vector<uint8_t> buffer(1 << 20);
        return ORUGetDataAfterExp(id, buffer.data(), static_cast<int32_t>(buffer.size()));
    }
};

TEST_F(CaptureTest, VideoGoesOnAfterAChangeOfRegion) {
    OpenSmall();
    // A frame has to arrive first, so that the region changes under a running capture. Nothing
    // below starts the video again, so the change itself has to do it.
    VideoFrame();
    SetRegion(1936, 1096, 1, ORU_PIX_16BIT);

    // Made after the change of region, because the image has to fit the new one: 1936 * 1096
    // samples of two bytes.
    Image image = BlankImage();
    ASSERT_EQ(ORUGetVideoData(id, image.bytes.data(), 1936 * 1096 * 2, 20000), ORU_RC_OK);
    EXPECT_TRUE(PatternFrameOf(image));
}

TEST_F(CaptureTest, VideoThatCannotBeStartedAgainFailsTheChangeOfRegion) {
    // Loses its device at the one point where SetResolution has stopped the capture and is
    // programming the new region, so the restart that follows has nothing to run on.
    struct LostWhileProgrammed : BareCamera<CCameraBase> {
        using BareCamera::BareCamera;
        bool InitCamera() override { return BeginInit(); }
        void ProgramRegion(const Region&) override { CloseDevice(); }
        // The thread takes no frames. Its pause is so long that only the end of the run can cut it
        // short.
        void WorkingFunc(const RunFlag& run) override { run.Pause(2'000'000'000); }
    };
    Plug(pid::kPineMono);
    LostWhileProgrammed lost(ModelInfo{});
    ASSERT_TRUE(lost.Initialise() && lost.StartCapture(false));
    // Both halves matter: the caller has to learn of the failure, and no capture thread may be
    // left behind.
    EXPECT_FALSE(lost.SetResolution({32, 32, 1, FMT_8BIT}));
    EXPECT_FALSE(lost.IsCaptureThreadAlive());
}

TEST_F(CaptureTest, AnotherCameraLeavesASoftwareWhiteBalanceAlone) {
    const sim::Options grey{.productId = pid::kBeechColor, .scene = sim::Scene::Flat(60)};
    Open(grey);
    SetRegion(64, 48, 1, ORU_PIX_BGR24);
    Set(ORU_CTL_WB_R, 75);
    // The second Open puts its own camera into id, so the first ID is kept here and restored
    // before the exposure.
    const int32_t first = id;

    Open(grey);
    Set(ORU_CTL_WB_R, 25);
    id = first;
    // Channel 2 of BGR is red. The flat 60 at a balance of 75 gives 60 * 75 / 50 = 90. With the
    // other camera's 25 it would be 30.
    EXPECT_EQ(SingleExposure().At(10, 10, 2), 90);
}

TEST_F(CaptureTest, AWaitingCallerGetsNoFrameOfAnotherRegion) {
    OpenSmall();
    // Declared before the future, whose destructor waits for the call to return, so the buffer
    // outlives the thread that may write to it.
    std::vector<uint8_t> buffer(size_t{64} * 48);
    auto waiting = std::async(std::launch::async,
                              [&] { return ORUGetVideoData(id, buffer.data(), 64 * 48, -1); });
    // A timeout here shows that the call is still waiting when the region changes.
    ASSERT_EQ(waiting.wait_for(100ms), std::future_status::timeout);
    SetRegion(640, 480);
    StartVideo();
    // A frame of 640 x 480 has 307'200 bytes and the buffer 3072, so the waiting call has to fail
    // rather than deliver the new size.
    EXPECT_NE(waiting.get(), ORU_RC_OK);
}

TEST_F(CaptureTest, AnInterruptedSingleExposureFailsAndStaysEnded) {
    // All three run on the same open camera, so the smaller region and the high speed mode stay on
    // for the later ones. Each starts with a fresh endless exposure. The last change goes from one
    // long exposure to another.
    const std::function<void()> interruptions[] = {
        [&] { SetRegion(32, 32); },
        [&] { Set(ORU_CTL_HIGHSPEEDMODE, 1); },
        [&] { Set(ORU_CTL_EXPOSURE, 3'000'000); },
    };
    OpenSmall();
    for (const auto& interrupt : interruptions) {
        StartEndlessExposure();
        interrupt();
        EXPECT_EQ(ExposureResult(), ORU_SNAP_ERROR);
        EXPECT_EQ(Collect(), ORU_RC_NO_FRAME);
        // Video would be started again after such a change, but a single exposure must not be.
        EXPECT_FALSE(camera.Streaming());
    }
}

// One second is a single pause, without the steps that would notice the change.
TEST_F(CaptureTest, AShortFrameNeverPassesForALongSingleExposure) {
    OpenSmall();
    Set(ORU_CTL_EXPOSURE, 1'000'000);
    // Stays in scope to the end, so that the second really passes and the change below falls
    // inside it.
    const RealSpeed realSpeed;
    ASSERT_EQ(ORUStartExposure(id), ORU_RC_OK);
    ASSERT_TRUE(WaitUntil([&] { return (Fpga(11) & 1) != 0; }));
    Set(ORU_CTL_EXPOSURE, 1000);
    EXPECT_EQ(ExposureResult(), ORU_SNAP_ERROR);
}

TEST_F(CaptureTest, AnUncollectedExposureSurvivesOnlyItsOwnRegion) {
    OpenSmall();
    // The order counts: 64 sets the region that is already there and keeps the frame, while 32
    // changes it and discards the frame.
    for (const auto& [width, result] : {std::pair{64, ORU_RC_OK}, {32, ORU_RC_NO_FRAME}}) {
        ASSERT_EQ(ORUStartExposure(id), ORU_RC_OK);
        ASSERT_EQ(ExposureResult(), ORU_SNAP_DONE);
        SetRegion(width, 48);
        EXPECT_EQ(Collect(), result);
    }
}

TEST_F(CaptureTest, ASingleExposureInATriggerModeEndsWhenStopped) {
    OpenSmall();
    ASSERT_EQ(ORUSetCameraMode(id, ORU_CAPMODE_SW_EDGE), ORU_RC_OK);
    ASSERT_EQ(ORUStartExposure(id), ORU_RC_OK);
    // No trigger is ever sent, so the stop is all that can end this exposure.
    ORUStopExposure(id);
    EXPECT_EQ(ExposureResult(), ORU_SNAP_ERROR);
}

TEST_F(CaptureTest, LeavingLongExposuresKeepsTheTriggerArmed) {
    OpenSmall();
    ASSERT_EQ(ORUSetCameraMode(id, ORU_CAPMODE_SW_LEVEL), ORU_RC_OK);
    Set(ORU_CTL_EXPOSURE, 2'000'000);
    Set(ORU_CTL_EXPOSURE, 1000);
    // Of the two bits in the mask, 80 belongs to the trigger mode and has to stay, while 40 comes
    // with a long exposure and has to go. Free run then clears both.
    EXPECT_EQ(Fpga(0) & 0xC0, 0x80U);

    ASSERT_EQ(ORUSetCameraMode(id, ORU_CAPMODE_FREERUN), ORU_RC_OK);
    EXPECT_EQ(Fpga(0) & 0xC0, 0U);
}

TEST_F(CaptureTest, ClosingASilentCameraIsQuick) {
    const RealSpeed realSpeed;
    // One value lies just below a second and the other lasts over half an hour, so the close has
    // to cut short both a wait for a frame and a long exposure.
    for (const int us : {999'000, 2'000'000'000}) {
        OpenSmall();
        Set(ORU_CTL_EXPOSURE, us);
        camera.Inject(Fault::kMissing, sim::kAlways);
        ASSERT_EQ(ORUStartVideoCapture(id), ORU_RC_OK);
        // Closing earlier could miss the case under test, a close with transfers still queued.
        ASSERT_TRUE(WaitUntil([&] { return camera.Count().queuedTransfers > 0; }));

        const auto start = std::chrono::steady_clock::now();
        Close();
        EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
        EXPECT_EQ(sim::SubmittedBytes(), 0U);
        camera.Unplug();
    }
}

TEST_F(CaptureTest, FramesStayWholeAndInOrderAcrossLongExposureMode) {
    Open(pid::kPineMono);  // three chunks a frame
    // Kept across the changes of exposure, so that a frame left over from the previous mode and
    // handed out again is caught. No frame has the number -1.
    int last = -1;
    for (const int us : {1000, 1'000'000, 1000, 1'200'000, 1000}) {
        Set(ORU_CTL_EXPOSURE, us);
        for (int i = 0; i < 4; ++i) {
            const std::optional<uint32_t> frame = PatternFrameOf(VideoFrame());
            ASSERT_TRUE(frame);
            EXPECT_NE(static_cast<int>(*frame), last);
            last = static_cast<int>(*frame);
        }
    }
}

TEST_F(CaptureTest, ReloadsALostLongExposureThreeTimesAtMost) {
    // The first fault spoils the frame itself and the spoilt reloads queue up behind it. With two
    // of them the third reload succeeds. With endless ones the exposure fails after the third.
    const struct {
        Fault reloadFault;
        int spoiltReloads;
        ORUExpStatus status;
        int reloads;
    } cases[] = {
        {Fault::kShort, 0, ORU_SNAP_DONE, 1},
        {Fault::kBadTail, 2, ORU_SNAP_DONE, 3},
        {Fault::kShort, sim::kAlways, ORU_SNAP_ERROR, 3},
        {Fault::kBadTail, sim::kAlways, ORU_SNAP_ERROR, 3},
    };
    for (const auto& c : cases) {
        OpenSmall(pid::kPineMonoApex);
        Set(ORU_CTL_EXPOSURE, 2'000'000);
        camera.Inject(Fault::kShort);
        if (c.spoiltReloads != 0) {
            camera.Inject(c.reloadFault, c.spoiltReloads);
        }
        ASSERT_EQ(ORUStartExposure(id), ORU_RC_OK);
        EXPECT_EQ(ExposureResult(), c.status);
        EXPECT_EQ(camera.Count().reloads, c.reloads);
        // The sensor exposes once only, because a reload reads the same frame again from the
        // camera's buffer.
        EXPECT_EQ(camera.Count().frames, 1U);
    }
}

TEST_F(CaptureTest, ATriggeredFrameIsReloadedOnce) {
    OpenSmall(pid::kPineMonoApex);
    ASSERT_EQ(ORUSetCameraMode(id, ORU_CAPMODE_EXT_EDGE), ORU_RC_OK);
    StartVideo();

    // Two faults spoil the frame and its one reload, so the frame counts as dropped.
    camera.Inject(Fault::kShort, 2);
    camera.FireTrigger();
    EXPECT_TRUE(WaitUntil([&] { return DroppedFrames() == 1; }));

    camera.Inject(Fault::kBadHead);
    camera.FireTrigger();
    // This time only the frame is spoilt and its reload is good. It is frame 1, as the lost one
    // was frame 0, and the second reload in all.
    EXPECT_EQ(PatternFrameOf(VideoFrame()), 1U);
    EXPECT_EQ(camera.Count().reloads, 2);
    EXPECT_EQ(DroppedFrames(), 1);
}

TEST_F(CaptureTest, StoppingATriggeredCaptureSendsTheSensorsOwnSequence) {
    // Register 0 is read and written back to stop the stream, then the sensor's own writes follow.
    // A leading f35 is the buffer status, which some models read because the stop cuts their wait
    // for a frame short.
    const std::pair<uint16_t, const char*> cases[] = {
        {pid::kPineMono, "f0 F0=B0 S3000=01 CAA "},
        {pid::kHollyMono, "f0 F0=B0 CAA "},
        {pid::kJuniperMono, "f35 f0 F0=B0 S0000=01 CAA "},
        {pid::kChestnutMonoApex, "f35 f0 F0=B0 S019E=05 s0000 S0000=05 CAA "},
        {pid::kHornbeamMono, "f35 f0 F0=B0 CAA "},
    };
    for (const auto& [productId, sequence] : cases) {
        SCOPED_TRACE(productId);
        OpenSmall(productId);
        ASSERT_EQ(ORUSetCameraMode(id, ORU_CAPMODE_EXT_EDGE), ORU_RC_OK);
        StartVideo();
        EXPECT_EQ(CaptureTrace([&] { StopVideo(); }, Reads::kShown), sequence);
        Close();
    }
}

#ifndef _WIN32  // on Windows the log goes to the debugger
// The lines of the start, the frames and the end of a trigger thread, in their order.
TEST_F(CaptureTest, ATriggerThreadLogsItsStepsInOrder) {
    // Keeps only the lines of the trigger thread, the ring and the start of the capture. Anything
    // else logged meanwhile would upset the comparison.
    const auto threadLines = [](const std::string& log) {
        std::string lines;
        std::istringstream stream(log);
        for (std::string line; std::getline(stream, line);) {
            if (line.starts_with("[TriggerFunc]") || line.starts_with("[CirBuf::ResetCirBuff]") ||
                line.starts_with("[CCameraBase::StartCapture]")) {
                lines += line + "\n";
            }
        }
        return lines;
    };
    // A stop cuts the wait for a frame short, which the Juniper takes for a lost frame.
    for (const auto& [productId, statusAtStop] :
         {std::pair{pid::kPineMono, false}, {pid::kJuniperMono, true}}) {
        SCOPED_TRACE(productId);
        OpenSmall(productId);
        ASSERT_EQ(ORUSetCameraMode(id, ORU_CAPMODE_SW_EDGE), ORU_RC_OK);
        const auto softTrigger = [&] {
            ASSERT_EQ(ORUSendSoftTrigger(id, 1), ORU_RC_OK);
            ASSERT_EQ(ORUSendSoftTrigger(id, 0), ORU_RC_OK);
        };
        // Logging goes on before the thread starts and off only after StopVideo, so that its first
        // and last lines are both caught.
        g_bDebugPrint = true;
        testing::internal::CaptureStderr();
        StartVideo();
        softTrigger();
        VideoFrame();
        camera.Inject(Fault::kShort);
        softTrigger();
        // Without this wait the stop could come before the lost frame is noticed, and its status
        // line would be missing.
        EXPECT_TRUE(WaitUntil([&] { return DroppedFrames() == 1; }));
        StopVideo();
        g_bDebugPrint = false;
        const std::string log = testing::internal::GetCapturedStderr();

        char status[64];
        // The status is read back from register 35 rather than written out here, so the test does
        // not depend on its value.
        std::snprintf(status, sizeof status, "[TriggerFunc]: Buffer status:%x\n", Fpga(35));
        std::string expected =
            "[CCameraBase::StartCapture]: start capture create thread\n"
            "[TriggerFunc]: Trigger working thread begin!\n"
            "[CirBuf::ResetCirBuff]: Rst\n"
            "[TriggerFunc]: Ext Trig:Get one Frame.\n";
        expected += status;
        // The first status line is for the short frame. The second comes from the stop, on models
        // that take it for another lost frame.
        if (statusAtStop) {
            expected += status;
        }
        expected += "[TriggerFunc]: Trig working thread exit!\n";
        EXPECT_EQ(threadLines(log), expected);
        Close();
    }
}
#endif

#ifndef _WIN32  // on Windows the log goes to the debugger
// Every capture thread, free-running on USB 3 or on USB 2, empties the ring once it has begun.
TEST_F(CaptureTest, AWorkingThreadEmptiesTheRingOnceItHasBegun) {
    for (const uint16_t productId : {pid::kPineMono, pid::kElmMono}) {
        SCOPED_TRACE(productId);
        OpenSmall(productId);
        g_bDebugPrint = true;
        testing::internal::CaptureStderr();
        StartVideo();
        VideoFrame();
        StopVideo();
        g_bDebugPrint = false;
        const std::string log = testing::internal::GetCapturedStderr();
        // One unbroken string, so no other line may come between these three.
        EXPECT_THAT(log, testing::HasSubstr("[CCameraBase::StartCapture]: start capture create "
                                            "thread\n[WorkingFunc]: working thread begin!\n"
                                            "[CirBuf::ResetCirBuff]: Rst\n"));
        Close();
    }
}
#endif

TEST_F(CaptureTest, ThreeEarlyDropsLowerAnAutomaticBandwidth) {
    // Three lost frames take an automatic 100 down to 96. A bandwidth set by hand stays as it is.
    for (const auto& [isAuto, bandwidth] : {std::pair{true, 96}, {false, 100}}) {
        OpenSmall();
        Set(ORU_CTL_BANDWIDTH, 100, isAuto);
        StartVideo();
        LoseFrames(3);
        EXPECT_EQ(Get(ORU_CTL_BANDWIDTH), bandwidth);
        Close();
    }
}

// A long single exposure that does not come in whole, and that no frame buffer holds, fails. Most
// cameras reset their port for it.
TEST_F(CaptureTest, ALostLongSingleExposureFails) {
    const struct {
        uint16_t productId;
        int us;
        int portResets;
    } cases[] = {
        {pid::kPineMono, 1'500'000, 1},    {pid::kLarchColor, 1'500'000, 0},
        {pid::kJuniperMono, 2'500'000, 1}, {pid::kCherryMono, 1'500'000, 1},
        {pid::kPoplarMono, 1'400'000, 1},  {pid::kSumacColor, 1'500'000, 1},
        {pid::kAcaciaMono, 2'500'000, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.productId);
        OpenSmall(c.productId);
        Set(ORU_CTL_EXPOSURE, c.us);
        // A single fault is enough, since these models have no buffer to reload the frame from.
        camera.Inject(Fault::kShort);
        ASSERT_EQ(ORUStartExposure(id), ORU_RC_OK);
        EXPECT_EQ(ExposureResult(), ORU_SNAP_ERROR);
        EXPECT_EQ(camera.Count().portResets, c.portResets);
        Close();
    }
}

// The end of the stream's start, then, after the port reset, the pause and the stream stopped and
// started again in the sensor's own way.
TEST_F(CaptureTest, FourEmptyReadsResetThePortAndRestartTheStream) {
    // In the first row F0=20 ends the start and +50 is the pause after the reset. F0=30 S3000=01
    // CAA then stops the stream, and CA9 S3000=00 +50 F0=20 starts it again.
    const std::pair<uint16_t, const char*> cases[] = {
        {pid::kPineMono, "F0=20 +50 F0=30 S3000=01 CAA +10 CA9 S3000=00 +50 F0=20 "},
        {pid::kRowanColor, "F0=20 +100 F0=30 S3000=01 CAA +10 CA9 S3000=00 +10 F0=20 "},
        {pid::kLarchColor, "F0=21 +100 F0=31 S3000=01 CAA +10 CA9 S3000=00 +10 F0=21 "},
        {pid::kHemlockMono, "F0=20 +100 F0=30 S0200=01 CAA +10 CA9 S0200=00 +10 F0=20 "},
        {pid::kSumacColor, "F0=20 +100 F0=30 S3000=01 CAA +10 CA9 S3004=00 S3000=00 +30 F0=20 "},
        {pid::kEbonyColor, "F0=20 +100 F0=30 S0100=00 CAA +10 CA9 S0100=01 F0=20 "},
        {pid::kYewColor, "F0=20 +100 F0=30 S0000=01 CAA +10 CA9 S019E=01 S0000=00 F0=20 "},
        {pid::kMagnoliaColorApex,
         "F0=20 +100 S00CA=00 +5 S00C5=03 S00C6=01 S0000=05 F0=30 CAA "
         "+10 CA9 S0000=04 +15 S00C5=00 S00C6=00 S00CA=01 +5 F0=20 "},
        {pid::kHornbeamMono, "F0=20 +100 F0=30 CAA +10 CA9 F0=20 "},
        {pid::kElmMonoBrisk, "W301A=10DC +100 CAA +10 CA9 "},
    };
    for (const auto& [productId, sequence] : cases) {
        SCOPED_TRACE(productId);
        OpenSmall(productId);
        Set(ORU_CTL_EXPOSURE, 32);
        // The silence lasts until the camera is reset, so the whole frame expected below can only
        // come from the restarted stream.
        camera.Inject(Fault::kSilence);
        EXPECT_THAT(CaptureTrace([&] { EXPECT_TRUE(PatternFrameOf(VideoFrame())); }),
                    HasSubstr(sequence));
        EXPECT_EQ(camera.Count().portResets, 1);
        Close();
    }
}

}  // namespace
}  // namespace oru::test
