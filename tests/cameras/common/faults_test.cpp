// What goes wrong on the wire during a night, on one model for each shape of capture loop.
#include <algorithm>
#include <chrono>
#include <ctime>
#include <string>
#include <thread>
#include <utility>

#include "fast_clock.h"
#include "sim/registers.h"
#include "support/camera_test.h"

namespace oru::test {
namespace {

using namespace std::chrono_literals;
using sim::Fault;

enum Loop { kFpga, kUncountedMarks, kTrigger, kHeadWord, kLoops };

struct Model {
    const char* name;
    Loop loop;
    uint16_t productId;
    int width;
    int height;
    ORUImgType type;
};

// Each frame is several chunks, or several pieces of the trigger loop's one transfer.
constexpr Model kPine{"Pine", kFpga, pid::kPineMono, 1024, 1040, ORU_PIX_16BIT};
constexpr Model kTriggeredPine{"TriggeredPine", kTrigger, pid::kPineMono, 1024, 520, ORU_PIX_16BIT};
constexpr Model kElmFx3{"ElmFx3", kUncountedMarks, pid::kElmMonoBrisk, 1280, 960, ORU_PIX_8BIT};
constexpr Model kElmFx2{"ElmFx2", kHeadWord, pid::kElmMono, 640, 512, ORU_PIX_8BIT};
// It goes its own way only after a long exposure, where it reconnects.
constexpr Model kHemlock{"Hemlock", kFpga, pid::kHemlockMono, 1024, 1040, ORU_PIX_8BIT};
constexpr Model kFrameBuffered{"PineApex", kFpga, pid::kPineMonoApex, 1024, 1040, ORU_PIX_16BIT};

// The first makes a loop wait a second for each frame, which no busy machine uses up. With the
// second it gives up within a tenth of that.
constexpr int kPatientUs = 99'000;
constexpr int kImpatientUs = 100;

constexpr auto kUnpluggedClose = 1500ms;

constexpr int kUnnoticed = -1;  // these frames have no such marker
constexpr int kEveryRead = -2;  // the count keeps growing

struct FaultRow {
    const char* name;
    Fault fault;
    int dropped[kLoops];     // what one such frame adds to the count
    bool stopsData = false;  // until the camera is reset, which the trigger loop never does
    bool lateCancels = false;
};

// clang-format off
constexpr FaultRow kFaults[] = {
    //                                    FPGA  uncounted   trigger     head word
    {"ShortFrame",     Fault::kShort,      {1,  1,          1,          0}},
    {"BadHead",        Fault::kBadHead,    {1,  1,          1,          1}},
    {"BadTail",        Fault::kBadTail,    {1,  1,          1,          kUnnoticed}},
    {"BadCounter",     Fault::kBadCounter, {1,  kUnnoticed, 1,          kUnnoticed}},
    {"Misaligned",     Fault::kMisaligned, {1,  1,          1,          1}},
    {"LateCompletion", Fault::kShort,      {1,  1,          1,          0}, false, true},
    {"Stall",          Fault::kStall,      {0,  0,          kEveryRead, 0}, true},
    {"Silence",        Fault::kSilence,    {0,  0,          0,          0}, true},
};
// clang-format on

// Damage comes in whole packets, so a few pixels of each are enough.
std::optional<uint32_t> FrameOf(const Image& image) {
    constexpr int kStride = 61;
    constexpr int kMarked = 8;  // pixels at each end that may have been covered
    const int end = image.width * image.height - kMarked;
    for (uint32_t frame = 0; frame < sim::kPatternPeriod; ++frame) {
        const auto isRight = [&](int x, int y) {
            return image.At(x, y) == sim::PatternSample(x, y, frame, image.type == ORU_PIX_16BIT);
        };
        int pixel = kMarked;
        while (pixel < end && isRight(pixel % image.width, pixel / image.width)) {
            pixel += kStride;
        }
        if (pixel >= end) {
            return frame;
        }
    }
    return {};
}

std::chrono::nanoseconds ProcessorTime() {
    timespec time{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time);
    return std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec);
}

class FaultTest : public CameraTest {
protected:
    explicit FaultTest(const Model& tested) : model(tested) {}

    void SetUp() override {
        Open({.productId = model.productId, .framePeriod = 10ms});
        Configure();
    }

    void Configure() {
        SetRegion(model.width, model.height, 1, model.type);
        Set(ORU_CTL_BANDWIDTH, 100);
        Set(ORU_CTL_EXPOSURE, kImpatientUs);
        if (model.loop == kTrigger) {
            ASSERT_EQ(ORUSetCameraMode(id, ORU_CAPMODE_EXT_EDGE), ORU_RC_OK);
        }
        image = BlankImage();
    }

    // Whatever is handed out must be one whole frame, and not the last one again.
    bool Fetch() {
        camera.FireTrigger();
        const auto size = static_cast<int32_t>(image.bytes.size());
        if (ORUGetVideoData(id, image.bytes.data(), size, 50) != ORU_RC_OK) {
            return false;
        }
        const std::optional<uint32_t> frame = FrameOf(image);
        EXPECT_TRUE(frame) << "a damaged frame was handed out";
        EXPECT_NE(frame, std::exchange(lastFrame, frame));
        return true;
    }

    // More frames than the ring and the receive buffers could have held from before.
    bool FramesFlow() {
        int fetched = 0;
        return WaitUntil([&] { return Fetch() && ++fetched == 5; });
    }

    void FetchThroughFrames(uint32_t count) {
        const uint32_t end = camera.Count().frames + count;
        ASSERT_TRUE(WaitUntil([&] { return Fetch(), camera.Count().frames >= end; }));
    }

    // Video in which the first frame has the fault and no other arrives, so that the ring is never
    // full and the count is the fault's alone.
    void ExpectCounted(Fault fault, int dropped) {
        Set(ORU_CTL_EXPOSURE, kPatientUs);
        camera.Inject(fault);
        camera.Inject(Fault::kMissing, sim::kAlways);
        StartVideo();
        camera.FireTrigger();
        const int atLeast = dropped == kEveryRead ? 2 : dropped;
        ASSERT_TRUE(
            WaitUntil([&] { return camera.Count().frames > 0 && DroppedFrames() >= atLeast; }));
        EXPECT_FALSE(Fetch());
        if (dropped != kEveryRead) {
            EXPECT_EQ(DroppedFrames(), dropped);
        }
    }

    // A busy loop takes all of a processor that it can get.
    static void ExpectNoSpinning() {
        const RealSpeed realSpeed;
        std::this_thread::sleep_for(50ms);
        const auto start = std::chrono::steady_clock::now();
        const auto used = ProcessorTime();
        std::this_thread::sleep_for(300ms);
        EXPECT_LT((ProcessorTime() - used) * 2, std::chrono::steady_clock::now() - start);
    }

    // The default limit is for a very busy machine. It is still far less than the exposures cut
    // short. An unplugged camera is sent nothing that could make its close wait.
    void ExpectPromptClose(std::chrono::milliseconds limit = 15s) {
        const RealSpeed realSpeed;
        const auto start = std::chrono::steady_clock::now();
        Close();
        EXPECT_LT(std::chrono::steady_clock::now() - start, limit);
        EXPECT_EQ(camera.Count().openHandles, 0);
        EXPECT_EQ(sim::SubmittedBytes(), 0U);
    }

    const Model model;
    Image image;
    std::optional<uint32_t> lastFrame;
};

using Case = std::pair<Model, FaultRow>;

class StreamFault : public FaultTest, public testing::WithParamInterface<Case> {
protected:
    StreamFault() : FaultTest(GetParam().first) {}

    void Strike(int frames) {
        camera.DelayCancels(row.lateCancels ? 30ms : 0ms);
        camera.Inject(row.fault, frames);
    }

    const FaultRow& row = GetParam().second;
};

TEST_P(StreamFault, IsCountedAndSurvived) {
    Strike(0);
    ExpectCounted(row.fault, row.dropped[model.loop]);
    StopVideo();
    camera.ClearFaults();

    // In the middle of good frames.
    Set(ORU_CTL_EXPOSURE, row.stopsData ? kImpatientUs : kPatientUs);
    StartVideo();
    ASSERT_TRUE(FramesFlow());
    const int frames = row.stopsData ? 1 : 3;
    Strike(frames);
    FetchThroughFrames(frames);
    if (!row.stopsData || model.loop != kTrigger) {
        EXPECT_TRUE(FramesFlow());
    }

    // For good.
    Strike(sim::kAlways);
    if (row.stopsData) {
        ExpectNoSpinning();
    } else {
        FetchThroughFrames(4);
    }
    ExpectPromptClose();
}

std::vector<Case> Cases() {
    std::vector<Case> cases;
    for (const Model& model : {kPine, kElmFx3, kTriggeredPine, kElmFx2}) {
        for (const FaultRow& row : kFaults) {
            if (row.dropped[model.loop] != kUnnoticed) {
                cases.emplace_back(model, row);
            }
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Each, StreamFault, testing::ValuesIn(Cases()), [](const auto& each) {
    return std::string(each.param.first.name) + each.param.second.name;
});

class DeviceFault : public FaultTest, public testing::WithParamInterface<Model> {
protected:
    DeviceFault() : FaultTest(GetParam()) {}

    // Returns once the exposure has begun. In the trigger loop it lasts as long as the trigger.
    void StartLongExposure(ORUResult (*start)(int32_t), int us) {
        Set(ORU_CTL_EXPOSURE, us);
        const size_t first = camera.RequestCount();
        if (model.loop == kTrigger) {
            ASSERT_EQ(ORUSetCameraMode(id, ORU_CAPMODE_SW_LEVEL), ORU_RC_OK);
        }
        ASSERT_EQ(start(id), ORU_RC_OK);
        if (model.loop == kTrigger) {
            ASSERT_TRUE(WaitUntil([&] { return camera.Count().queuedTransfers > 0; }));
            ASSERT_EQ(ORUSendSoftTrigger(id, 1), ORU_RC_OK);
            return;
        }
        const auto exposes = [](const sim::Request& r) {
            return r.code == sim::kLongExpOn ||
                   (r.code == sim::kWriteFpga && r.value == 11 && (r.index & 1) != 0);
        };
        ASSERT_TRUE(
            WaitUntil([&] { return std::ranges::any_of(camera.Requests(first), exposes); }));
    }

    void PlugBackAndReopen() {
        camera.Replug();
        camera.ClearFaults();
        Connect();
        Init();
        Configure();
    }

    // An unplugged camera closes promptly and leaves the list. Plugged back, it opens on the ID it
    // had and streams.
    void ExpectClosedGoneAndBackOnItsId() {
        ExpectPromptClose(kUnpluggedClose);
        EXPECT_EQ(ORUGetNumOfConnectedCameras(), 0);

        const int32_t lastId = id;
        PlugBackAndReopen();
        EXPECT_EQ(id, lastId);
        StartVideo();
        EXPECT_TRUE(FramesFlow());
    }
};

TEST_P(DeviceFault, FailedRequestsLeaveTheStreamAloneAndALostStartIsMadeUpFor) {
    if (model.loop != kTrigger) {
        camera.FailRequests({.code = sim::kStartStream, .count = 1});
    }
    StartVideo();
    ASSERT_TRUE(FramesFlow());

    camera.FailRequests({});
    ORUSetControlValue(id, ORU_CTL_GAIN, 10, 0);  // whatever it answers
    EXPECT_TRUE(FramesFlow());

    camera.Inject(Fault::kStall, sim::kAlways);
    ExpectNoSpinning();
    ExpectPromptClose();
}

TEST_P(DeviceFault, VideoUnpluggedInMidFrameGoesOnOnceTheCameraIsBack) {
    constexpr int kDropped[kLoops] = {1, 1, kEveryRead, 0};
    ExpectCounted(Fault::kUnplug, kDropped[model.loop]);
    ExpectNoSpinning();

    if (model.loop == kTrigger) {
        PlugBackAndReopen();  // the listing closes a camera that no longer answers
        StartVideo();
    } else {
        // The reset that finds the camera again comes only after a number of waits in vain.
        ORUSetControlValue(id, ORU_CTL_EXPOSURE, kImpatientUs, 0);
        camera.ClearFaults();
        camera.Replug();
    }
    EXPECT_TRUE(FramesFlow());
    ExpectPromptClose();
}

// It fails as soon as the camera is gone, not when its time would have run out.
TEST_P(DeviceFault, AnExposureUnpluggedFails) {
    camera.Inject(Fault::kMissing, sim::kAlways);  // should a busy machine unplug it too late
    StartLongExposure(ORUStartExposure, 10'000'000);
    {
        const RealSpeed realSpeed;
        const auto unplugged = std::chrono::steady_clock::now();
        camera.Unplug();
        if (model.loop == kTrigger) {
            ORUStopExposure(id);  // it would wait for its trigger without limit
        }
        EXPECT_EQ(ExposureResult(), ORU_SNAP_ERROR);
        EXPECT_LT(std::chrono::steady_clock::now() - unplugged, 3s);
    }
    const auto size = static_cast<int32_t>(image.bytes.size());
    EXPECT_EQ(ORUGetDataAfterExp(id, image.bytes.data(), size), ORU_RC_NO_FRAME);
    ExpectClosedGoneAndBackOnItsId();
}

TEST_P(DeviceFault, AnIdleCameraUnpluggedAfterACaptureClosesAndComesBackOnItsId) {
    StartVideo();
    ASSERT_TRUE(FramesFlow());
    StopVideo();
    camera.Unplug();
    EXPECT_EQ(ORUStopVideoCapture(id), ORU_RC_OK);
    ExpectClosedGoneAndBackOnItsId();
}

TEST_P(DeviceFault, ClosingDoesNotWaitForAnUnpluggedExposure) {
    StartLongExposure(ORUStartVideoCapture, 2'000'000'000);
    camera.Unplug();
    ExpectNoSpinning();
    ExpectPromptClose(kUnpluggedClose);
}

INSTANTIATE_TEST_SUITE_P(Each, DeviceFault,
                         testing::Values(kPine, kElmFx3, kTriggeredPine, kElmFx2, kHemlock,
                                         kFrameBuffered),
                         [](const auto& each) { return each.param.name; });

}  // namespace
}  // namespace oru::test
