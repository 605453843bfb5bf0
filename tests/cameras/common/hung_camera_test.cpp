// A camera, or its USB controller, that stops answering in the middle of a capture. Each request
// then waits out its time-out, so stopping and closing must not go on sending them.
#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "sim/registers.h"
#include "support/camera_test.h"
#include "support/control_values.h"

namespace oru::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The first two requests that time out tell that the camera has stopped answering. A cooler's
// thread may be in the middle of one more, which the stop or the close then waits for. The unit
// tests' clock shortens every pause of the library, so the slack is for a busy machine, where a
// stop has been seen to take 660 ms beyond its time-outs; the counts of the requests that timed
// out tell whether it waited on more of them than it had to.
constexpr auto kTimeout = 500ms;
constexpr auto kSlack = 1000ms;
constexpr int kMissesThatTell = 2;
constexpr int kCoolerMisses = 1;
// A close also writes the settings file through to the disk, which a busy disk can make slow. The
// count of requests that time out shows whether it waited for the camera.
constexpr auto kCloseSlack = 1000ms;
// An exposure left alone first waits about a second for its frame, in real time.
constexpr auto kFrameWait = 1000ms;

// An exposure that is stopped, and one that is left to fail by itself.
enum class Capture { kVideo, kExposure, kExposureLeftAlone };
constexpr const char* kCaptureNames[] = {"Video", "Exposure", "ExposureLeftAlone"};

struct Case {
    uint16_t productId;
    Capture capture;
};

class HungCamera : public CameraTest, public testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        Open({.productId = GetParam().productId, .framePeriod = 5ms});
        SetRegion(320, 240);
        Set(ORU_CTL_EXPOSURE, 1000);
    }
};

TEST_P(HungCamera, IsStoppedAndClosedWithoutWaitingOnEachRequest) {
    if (GetParam().capture == Capture::kVideo) {
        VideoFrame();
    } else {
        Set(ORU_CTL_EXPOSURE, GetParam().capture == Capture::kExposure ? 60'000'000 : 100'000);
        // A frame that came in before the camera fell silent would be a good one. The simulator
        // times its frames by its own period, not by the exposure, so it holds them back.
        camera.Inject(sim::Fault::kMissing, sim::kAlways);
        ASSERT_EQ(ORUStartExposure(id), ORU_RC_OK);
        ASSERT_TRUE(WaitUntil([&] { return camera.Count().queuedTransfers > 0; }));
    }
    // A cooler's thread goes on asking for the temperature, whatever the capture does.
    const bool cooled = Property().bCooled != 0;
    if (GetParam().capture == Capture::kVideo) {
        camera.SetAnswering(false);
    } else {
        // Wherever the exposure's thread is by now. Had the camera fallen silent while the thread
        // reset the pipe, between two answered requests, the system's wait for that reset would
        // come on top of the time-outs, whatever the library did.
        camera.HangAtNextRequest();
    }
    const int missedBefore = camera.Count().unansweredRequests;

    const auto start = Clock::now();
    if (GetParam().capture == Capture::kVideo) {
        ORUStopVideoCapture(id);
    } else {
        if (GetParam().capture == Capture::kExposure) {
            ORUStopExposure(id);
        }
        EXPECT_EQ(ExposureResult(), ORU_SNAP_ERROR);
    }
    const auto stopped = Clock::now();
    const int missedByTheStop = camera.Count().unansweredRequests - missedBefore;
    EXPECT_EQ(ORUCloseCamera(id), ORU_RC_OK);
    const auto closed = Clock::now();
    const int missedByTheClose = camera.Count().unansweredRequests - missedBefore - missedByTheStop;

    // What a busy machine cannot change: the stop found the camera silent, and the close waits for
    // no request of its own.
    EXPECT_GE(missedByTheStop, 1);
    EXPECT_LE(missedByTheClose, cooled ? kCoolerMisses : 0);
    EXPECT_LE(missedByTheStop, kMissesThatTell + (cooled ? kCoolerMisses : 0));
    const auto coolerTimeout = cooled ? kTimeout : 0ms;
    const auto frameWait = GetParam().capture == Capture::kExposureLeftAlone ? kFrameWait : 0ms;
    EXPECT_LT(stopped - start, frameWait + kMissesThatTell * kTimeout + coolerTimeout + kSlack);
    EXPECT_LT(closed - stopped, coolerTimeout + kCloseSlack);
    EXPECT_EQ(camera.Count().openHandles, 0);
    EXPECT_EQ(sim::SubmittedBytes(), 0U);
}

// One request that timed out is not yet a camera that has stopped answering.
struct OneMiss {
    const char* name;
    uint8_t request;
};

class OneMissedRequest : public CameraTest, public testing::WithParamInterface<OneMiss> {};

TEST_P(OneMissedRequest, StillStopsTheStreamAndSwitchesTheCoolerOff) {
    Open({.productId = pid::kPineMonoFrost, .framePeriod = 5ms});
    SetRegion(320, 240);
    Set(ORU_CTL_TARGETTEMP, -10);
    Set(ORU_CTL_COOLERON, 1);
    ASSERT_TRUE(WaitUntil([&] { return camera.CoolerDrive() > 0; }));
    VideoFrame();
    camera.FailRequests({.code = GetParam().request, .count = 1, .timesOut = true});
    ORUPulseGuideOn(id, ORU_GUIDE_DIR0);

    const size_t first = camera.RequestCount();
    StopVideo();
    Close();
    const std::vector<sim::Request> sent = camera.Requests(first);
    EXPECT_EQ(camera.Count().unansweredRequests, 1);
    EXPECT_TRUE(std::ranges::any_of(
        sent, [](const sim::Request& r) { return r.code == sim::kStopStream; }));
    EXPECT_EQ(camera.CoolerDrive(), 0);
}

INSTANTIATE_TEST_SUITE_P(Each, OneMissedRequest,
                         testing::Values(OneMiss{"BeforeTheStop", sim::kGuideOn},
                                         OneMiss{"ToStop", sim::kStopStream}),
                         [](const auto& each) { return each.param.name; });

// A camera that sends frames is not silent, whatever happened to its requests. It has no cooler,
// whose thread would send requests meanwhile.
TEST_F(CameraTest, FramesAfterTwoMissedRequestsShowThatTheCameraStillAnswers) {
    Open({.productId = pid::kPineMono, .framePeriod = 5ms});
    SetRegion(320, 240);
    VideoFrame();
    camera.FailRequests({.code = sim::kGuideOn, .count = 2, .timesOut = true});
    ORUPulseGuideOn(id, ORU_GUIDE_DIR0);
    ORUPulseGuideOn(id, ORU_GUIDE_DIR0);
    ASSERT_EQ(camera.Count().unansweredRequests, 2);
    const uint32_t frames = camera.Count().frames;
    ASSERT_TRUE(WaitUntil([&] { return camera.Count().frames > frames + 1; }));

    const size_t first = camera.RequestCount();
    StopVideo();
    const std::vector<sim::Request> sent = camera.Requests(first);
    EXPECT_TRUE(std::ranges::any_of(
        sent, [](const sim::Request& r) { return r.code == sim::kStopStream; }));
}

// A change of settings costs a silent camera one more time-out, and the cooler's thread may be in
// the middle of another.
constexpr auto kChangeLimit = 1500ms;

class HungCameraChange : public CameraTest, public testing::WithParamInterface<uint16_t> {};

TEST_P(HungCameraChange, GivesUpAfterOneTimeOutAndTheCloseStaysQuick) {
    Open({.productId = GetParam(), .framePeriod = 5ms});
    SetRegion(320, 240);
    Set(ORU_CTL_EXPOSURE, 1000);
    const bool cooled = Property().bCooled != 0;
    camera.SetAnswering(false);

    // The first change finds out that the camera has stopped answering; the others know it.
    int allowedMisses = kMissesThatTell;
    const auto expectQuick = [&](const std::string& change, const std::function<void()>& call) {
        const int missedBefore = camera.Count().unansweredRequests;
        const auto start = Clock::now();
        call();
        const auto took = Clock::now() - start;
        EXPECT_LT(took, kChangeLimit)
            << change << " took "
            << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms";
        if (!cooled) {
            EXPECT_LE(camera.Count().unansweredRequests - missedBefore, allowedMisses) << change;
        }
        allowedMisses = 1;
    };
    for (const auto& [control, value] : MiddleOfEachControl(id)) {
        const int type = control;
        const int32_t to = value;
        expectQuick("control " + std::to_string(type),
                    [&] { ORUSetControlValue(id, type, to, 0); });
    }
    expectQuick("the region", [&] { ORUSetROIFormat(id, 160, 120, 2, ORU_PIX_16BIT); });
    expectQuick("the start", [&] { ORUSetStartPos(id, 16, 8); });
    expectQuick("the mode", [&] { ORUSetCameraMode(id, ORU_CAPMODE_EXT_EDGE); });
    expectQuick("a trigger output",
                [&] { ORUSetTriggerOutputIOConf(id, ORU_TRIGOUT_PIN0, 1, 10, 20); });

    const int missedBefore = camera.Count().unansweredRequests;
    const auto start = Clock::now();
    EXPECT_EQ(ORUCloseCamera(id), ORU_RC_OK);
    EXPECT_LT(Clock::now() - start, (cooled ? kTimeout : 0ms) + kCloseSlack);
    EXPECT_LE(camera.Count().unansweredRequests - missedBefore, cooled ? kCoolerMisses : 0);
    EXPECT_EQ(camera.Count().openHandles, 0);
}

// Those of each family whose changes send the most requests, and one without a cooler, whose
// requests are the test's alone. The Elm's USB 3 editions also reset the pipe with a new region.
INSTANTIATE_TEST_SUITE_P(EachFamily, HungCameraChange,
                         testing::Values(pid::kPineMono, pid::kHollyMonoApex, pid::kJuniperMonoApex,
                                         pid::kHemlockMonoFrost, pid::kPoplarMonoApex,
                                         pid::kAcaciaMonoFrost, pid::kHornbeamMono, pid::kElmMono,
                                         pid::kElmMonoPico, pid::kBalsaColor),
                         [](const auto& each) { return ProductIdName(each.param); });

// The first request of a change goes out, whatever came before, and one that is answered shows
// that the camera is back.
TEST_F(CameraTest, ACameraThatAnswersAgainTakesTheNextChangeWhole) {
    Open({.productId = pid::kPineMono, .framePeriod = 5ms});
    const auto changes = [&] {
        return Trace([&] {
            Set(ORU_CTL_GAIN, 200);
            SetRegion(320, 240, 2);
        });
    };
    const std::string whole = changes();
    Set(ORU_CTL_GAIN, 100);
    SetRegion(640, 480);
    camera.FailRequests({.code = sim::kGuideOn, .count = 2, .timesOut = true});
    ORUPulseGuideOn(id, ORU_GUIDE_DIR0);
    ORUPulseGuideOn(id, ORU_GUIDE_DIR0);
    ASSERT_EQ(camera.Count().unansweredRequests, 2);

    EXPECT_EQ(changes(), whole);
}

// The same when the change stops and restarts a video that waits for its trigger, so that no
// frame shows that the camera is back: the stop sends nothing to a camera that seems silent.
TEST_F(CameraTest, ACameraThatAnswersAgainTakesARegionChangeDuringVideoWhole) {
    Open({.productId = pid::kPineMono, .framePeriod = 5ms});
    ASSERT_EQ(ORUSetCameraMode(id, ORU_CAPMODE_SW_EDGE), ORU_RC_OK);
    SetRegion(640, 480);
    StartVideo();
    const auto change = [&] { return Trace([&] { SetRegion(320, 240, 2); }); };
    const std::string whole = change();
    SetRegion(640, 480);
    camera.FailRequests({.code = sim::kGuideOn, .count = 2, .timesOut = true});
    ORUPulseGuideOn(id, ORU_GUIDE_DIR0);
    ORUPulseGuideOn(id, ORU_GUIDE_DIR0);
    ASSERT_EQ(camera.Count().unansweredRequests, 2);

    EXPECT_EQ(change(), whole);
    StopVideo();
}

std::vector<Case> Cases() {
    std::vector<int32_t> ids(ORUGetProductIDs(nullptr));
    ORUGetProductIDs(ids.data());
    std::vector<Case> cases;
    for (const int32_t productId : ids) {
        for (const Capture capture :
             {Capture::kVideo, Capture::kExposure, Capture::kExposureLeftAlone}) {
            cases.push_back({static_cast<uint16_t>(productId), capture});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryModel, HungCamera, testing::ValuesIn(Cases()), [](const auto& each) {
    return kCaptureNames[static_cast<int>(each.param.capture)] +
           ProductIdName(each.param.productId);
});

}  // namespace
}  // namespace oru::test
