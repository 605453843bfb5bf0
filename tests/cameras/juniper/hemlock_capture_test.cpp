#include <chrono>
#include <thread>

#include "fast_clock.h"
#include "sim/registers.h"
#include "support/camera_test.h"

namespace oru::test {
namespace {

using namespace std::chrono_literals;
using sim::Fault;
using testing::HasSubstr;

constexpr uint8_t kEarly = 16;
constexpr uint8_t kLater = 18;

const std::string kEarlyStart = "S0200=00 +10 S0212=00 +50 S022E=0A ";
const std::string kEarlyStop = "S0212=01 S0200=01 ";

class HemlockCaptureTest : public CameraTest {
protected:
    void OpenSmall(uint8_t firmware, int us, uint16_t productId = pid::kHemlockMono) {
        Open({.productId = productId, .bus = 2, .firmware = firmware});
        SetRegion(64, 48);
        Set(ORU_CTL_EXPOSURE, us);
    }

    // Waits for a frame that is exposed from now on.
    void ExpectNewFrame() {
        const uint32_t first = camera.Count().frames;
        std::optional<uint32_t> frame;
        do {
            Image image = BlankImage();
            ASSERT_EQ(ORUGetVideoData(id, image.bytes.data(), 64 * 48, 20000), ORU_RC_OK);
            frame = PatternFrameOf(image);
            ASSERT_TRUE(frame);
        } while (*frame < first);
    }
};

TEST_F(HemlockCaptureTest, TheEarlyFpgaDeliversBothDepths) {
    for (const uint16_t productId :
         {pid::kHemlockMono, pid::kHemlockMonoApex, pid::kHemlockMonoPico}) {
        OpenSmall(kEarly, 1000, productId);
        for (const ORUImgType type : {ORU_PIX_16BIT, ORU_PIX_8BIT}) {
            SetRegion(64, 48, 1, type);
            EXPECT_TRUE(PatternFrameOf(VideoFrame()));
            StopVideo();
            EXPECT_TRUE(PatternFrameOf(SingleExposure()));
        }
    }
}

TEST_F(HemlockCaptureTest, TimesALongExposureOrWaitsForTheSensorToEndIt) {
    OpenSmall(kLater, 4'150'000);
    EXPECT_EQ(CaptureTrace([&] { SingleExposure(); }),
              "CAA F0=F0 S0200=01 CA9 S0200=00 +10 F0=E0 F11=01 +4000 F11=00 F0=F0 S0200=01 CAA ");

    const struct {
        int us, pauseMs;
        bool requeues;
    } cases[] = {{600'000, 400, false}, {29'999'999, 29'600, false}, {30'000'000, 29'600, true}};
    for (const auto& c : cases) {
        OpenSmall(kEarly, c.us);
        EXPECT_EQ(CaptureTrace([&] { EXPECT_TRUE(PatternFrameOf(SingleExposure())); }),
                  "CAA " + kEarlyStop + "CA9 " + kEarlyStart + "+" + std::to_string(c.pauseMs) +
                      " " + kEarlyStop + "CAA ");
        // The thread resets the pipe at its start and at its end in any case.
        EXPECT_EQ(camera.Count().pipeResets, c.requeues ? 3 : 2);
    }
}

TEST_F(HemlockCaptureTest, ANewExposureRestartsASensorThatTimesItsOwn) {
    OpenSmall(kEarly, 300'000'000);
    StartVideo();
    ASSERT_TRUE(WaitUntil([&] { return camera.Count().pipeResets == 2; }));  // well into the wait
    const auto change = [&] {
        Set(ORU_CTL_EXPOSURE, 1000);
        VideoFrame();
    };
    EXPECT_THAT(CaptureTrace(change), HasSubstr(kEarlyStop + kEarlyStart));
}

TEST_F(HemlockCaptureTest, OnlyTheLaterFpgaReloadsALostFrame) {
    for (const auto& [firmware, status] :
         {std::pair{kEarly, ORU_SNAP_ERROR}, {kLater, ORU_SNAP_DONE}}) {
        OpenSmall(firmware, 4'000'000, pid::kHemlockMonoApex);
        camera.Inject(Fault::kShort);
        ASSERT_EQ(ORUStartExposure(id), ORU_RC_OK);
        EXPECT_EQ(ExposureResult(), status);
        EXPECT_EQ(camera.Count().portResets, 0);
    }
}

TEST_F(HemlockCaptureTest, AnEmptyReadAloneIsNoReasonToReconnect) {
    OpenSmall(kLater, 4'000'000);
    const int opens = camera.Count().opens;
    camera.Inject(Fault::kMissing);
    EXPECT_EQ(PatternFrameOf(VideoFrame()), 1U);
    EXPECT_EQ(camera.Count().opens, opens);
}

TEST_F(HemlockCaptureTest, ACameraThatStopsAnsweringIsReconnectedAsWhatItWas) {
    const std::pair<uint8_t, std::string> cases[] = {
        {kLater, "F0=F0 S0200=01 CAA +10 CA9 S0200=00 +10 F0=E0 F11=01 "},
        {kEarly, kEarlyStop + "CAA +10 CA9 " + kEarlyStart},
    };
    for (const auto& [firmware, restart] : cases) {
        OpenSmall(firmware, 4'000'000);
        const int opens = camera.Count().opens;
        camera.Inject(Fault::kStall);
        camera.FailRequests({.code = sim::kFirmwareVersion});
        camera.FailRequests({.code = sim::kHostType});

        const auto stream = [&] { EXPECT_TRUE(PatternFrameOf(VideoFrame())); };
        EXPECT_THAT(CaptureTrace(stream), HasSubstr(restart));
        EXPECT_EQ(camera.Count().opens, opens + 1);
        EXPECT_EQ(camera.Count().portResets, 1);
        EXPECT_TRUE(Property().bOnUSB3Host);
        Close();
        camera.Unplug();
    }
}

TEST_F(HemlockCaptureTest, ReconnectsToItsOwnDeviceWhenAnotherHasComeBeforeIt) {
    OpenSmall(kLater, 4'000'000);
    VideoFrame();
    const sim::Camera other = sim::Plug({.productId = pid::kHemlockMono, .bus = 1});
    camera.Unplug();
    camera.Replug();

    ExpectNewFrame();
    EXPECT_EQ(camera.Count().portResets, 1);
    EXPECT_EQ(other.Count().opens, 0);
}

TEST_F(HemlockCaptureTest, AFailedReconnectEndsTheThread) {
    OpenSmall(kLater, 4'000'000);
    const sim::Camera other = sim::Plug({.productId = pid::kHemlockMono, .bus = 1});
    StartVideo();
    camera.Unplug();

    EXPECT_EQ(ExposureResult(), ORU_SNAP_ERROR);
    EXPECT_EQ(camera.Count().openHandles, 0);
    EXPECT_EQ(sim::SubmittedBytes(), 0U);
    EXPECT_EQ(other.Count().opens, 0);
}

TEST_F(HemlockCaptureTest, StoppingInTheMiddleOfAReconnectLeavesTheCameraUsable) {
    OpenSmall(kEarly, 400'000);
    {
        const RealSpeed realSpeed;
        StartVideo();
        camera.Unplug();
        ASSERT_TRUE(WaitUntil([&] { return camera.Count().openHandles == 0; }));
        std::this_thread::sleep_for(100ms);
        camera.Replug();
        ORUStopVideoCapture(id);
    }
    Set(ORU_CTL_EXPOSURE, 1000);
    EXPECT_TRUE(PatternFrameOf(SingleExposure()));
}

TEST_F(HemlockCaptureTest, ClosingInTheMiddleOfAReconnectIsQuick) {
    OpenSmall(kEarly, 400'000);
    const RealSpeed realSpeed;
    StartVideo();
    camera.Unplug();
    ASSERT_TRUE(WaitUntil([&] { return camera.Count().openHandles == 0; }));
    std::this_thread::sleep_for(100ms);  // into the second's pause before the last try

    const auto start = std::chrono::steady_clock::now();
    Close();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 600ms);
}

}  // namespace
}  // namespace oru::test
