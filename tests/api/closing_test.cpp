// Closing a camera, or ending the process, while other threads use it.
#include <atomic>
#include <cstdlib>
#include <future>
#include <thread>

#include "support/camera_test.h"
#include "support/private_settings.h"

namespace oru::test {
namespace {

using namespace std::chrono_literals;

// Runs SDK calls in threads of their own and observes from outside whether they have returned. The
// trigger mode decides how long a fetch stays inside the SDK: with software triggers it waits for
// one, while a free-running camera keeps delivering.
class Closing : public CameraTest {
protected:
    void StartSmallVideo(ORUCameraMode mode) {
        Open(pid::kPineMonoFrost);
        SetRegion(64, 32);
        ASSERT_EQ(ORUSetCameraMode(id, mode), ORU_RC_OK);
        StartVideo();
    }

    // The buffer is local, so threads that fetch at the same time do not write to the same memory.
    // A wait of -1 has no time limit.
    ORUResult Fetch(int waitMs) const {
        uint8_t buffer[64 * 32];
        return ORUGetVideoData(id, buffer, sizeof buffer, waitMs);
    }

    // The launch policy forces a thread. A deferred call would not start until its result was
    // asked for.
    template <typename Call>
    static std::future<ORUResult> InThread(Call call) {
        return std::async(std::launch::async, call);
    }

    // Gives the call 100 ms to return, so a true result also means that it had that long to get
    // inside.
    static bool StillRuns(const std::future<ORUResult>& call) {
        return call.wait_for(100ms) == std::future_status::timeout;
    }
};

TEST_F(Closing, WaitsForTheCallerInsideAndTurnsAwayThoseBehindIt) {
    StartSmallVideo(ORU_CAPMODE_SW_EDGE);
    std::atomic<int> started = 0;
    std::vector<std::future<ORUResult>> fetchers;
    for (int i = 0; i < 3; ++i) {
        // The count rises just before the fetch, so it shows that the threads run, not which of
        // them gets in first.
        fetchers.push_back(InThread([&] { return ++started, Fetch(-1); }));
    }
    ASSERT_TRUE(WaitUntil([&] { return started == 3; }));
    EXPECT_TRUE(StillRuns(fetchers[0]));
    Set(ORU_CTL_GAIN, 100);  // other groups go on meanwhile

    auto closer = InThread([&] { return ORUCloseCamera(id); });
    auto secondCloser = InThread([&] { return ORUCloseCamera(id); });
    // Until the close has begun, the answer is a different one. From then on newcomers are turned
    // away, although both closers are still waiting.
    EXPECT_TRUE(WaitUntil([&] { return ORUStartVideoCapture(id) == ORU_RC_NOT_OPEN; }));
    EXPECT_TRUE(StillRuns(closer));
    EXPECT_TRUE(StillRuns(secondCloser));

    // The trigger gives the waiting fetch its frame, which lets it return and the close go ahead.
    EXPECT_EQ(ORUSendSoftTrigger(id, 1), ORU_RC_OK);
    ORUSendSoftTrigger(id, 0);  // the camera may be closed by now
    EXPECT_EQ(closer.get(), ORU_RC_OK);
    EXPECT_EQ(secondCloser.get(), ORU_RC_OK);
    // One fetch was inside and gets its frame, and the two behind it are refused. Which one was
    // inside is not fixed, hence the unordered match.
    EXPECT_THAT((std::vector{fetchers[0].get(), fetchers[1].get(), fetchers[2].get()}),
                testing::UnorderedElementsAre(ORU_RC_OK, ORU_RC_NOT_OPEN, ORU_RC_NOT_OPEN));
    EXPECT_EQ(camera.Count().openHandles, 0);
}

TEST_F(Closing, IsNotKeptOutByCallersThatNeverPause) {
    StartSmallVideo(ORU_CAPMODE_FREERUN);
    const int32_t target = id;
    // Both regions used here need 2048 bytes, 64 * 32 * 1 and 32 * 32 * 2, so the buffer in Fetch
    // fits either.
    const std::function<void()> calls[] = {
        [&] { Fetch(20); },
        [&] { Fetch(20); },
        [&] { ORUSetControlValue(target, ORU_CTL_GAIN, 100, 0); },
        [&] { ORUSetROIFormat(target, 32, 32, 1, ORU_PIX_16BIT); },
        [&] { ORUStartVideoCapture(target); },
        [&] { ORUGetNumOfConnectedCameras(); },
    };
    // Declared after the calls it refers to, so it is destroyed first: each jthread asks its loop
    // to stop and joins it while the calls still exist.
    std::vector<std::jthread> callers;
    for (const std::function<void()>& call : calls) {
        callers.emplace_back([&call](const std::stop_token& stop) {
            while (!stop.stop_requested()) {
                call();
                std::this_thread::yield();
            }
        });
    }
    for (int round = 0; round < 3; ++round) {
        std::this_thread::sleep_for(50ms);
        Close();
        EXPECT_EQ(camera.Count().openHandles, 0);
        ASSERT_EQ(ORUOpenCamera(id), ORU_RC_OK);
        Init();
    }
}

using ClosingDeathTest = Closing;

TEST_F(ClosingDeathTest, AProcessMayEndWhileACameraStreams) {
    // In this style the child process runs the test again from its start instead of continuing
    // from a bare fork, so the camera and its threads are created inside the child.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto streamAndExit = [&] {
        StartSmallVideo(ORU_CAPMODE_FREERUN);
        // std::exit does not return to the test or destroy the fixture, so this is called by hand
        // beforehand.
        DropPrivateSettings();
        // The result of the fetch becomes the exit code, so 0 shows both that a frame arrived and
        // that the process ended normally with the stream still running.
        std::exit(Fetch(20'000));
    };
    EXPECT_EXIT(streamAndExit(), testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace oru::test
