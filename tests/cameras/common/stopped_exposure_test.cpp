// A long single exposure that the user stops early keeps what the sensor collected until then, on
// one camera of each capture thread that times its own long exposures.
#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>

#include "support/camera_test.h"
#include "support/long_exposure_requests.h"

namespace oru::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kLongUs = 60'000'000;
constexpr int kWidth = 320;
constexpr int kHeight = 240;
// What a silent camera or a lost frame may cost: the frame wait, which is real time, and slack.
constexpr auto kStopBound = 3s;
// Where nothing is waited for.
constexpr auto kPromptStop = 800ms;

struct Case {
    const char* name;
    uint16_t productId;
    uint8_t firmware = 0x30;
};

// clang-format off
const Case kReadOut[] = {
    {"Pine", pid::kPineMono},            {"PineApex", pid::kPineMonoApex},
    {"Holly", pid::kHollyMono},          {"Rowan", pid::kRowanColor},
    {"Larch", pid::kLarchColor},         {"Maple", pid::kMapleColor},
    {"Linden", pid::kLindenColor},       {"Hemlock", pid::kHemlockMono},
    {"Juniper", pid::kJuniperMono},      {"Cherry", pid::kCherryMono},
    {"Olive", pid::kOliveColor},         {"Myrtle", pid::kMyrtleColorApex},
    {"Poplar", pid::kPoplarMono},        {"Willow", pid::kWillowMonoApex},
    {"Ebony", pid::kEbonyColor},         {"Yew", pid::kYewColor},
    {"Quince", pid::kQuinceColor},       {"Oak", pid::kOakColor},
    {"Acacia", pid::kAcaciaMono},        {"Almond", pid::kAlmondColorApex},
    {"Hornbeam", pid::kHornbeamMono},    {"ElmFx3", pid::kElmMonoBrisk},
    {"ElmFx2", pid::kElmMono},           {"Ginkgo", pid::kGinkgoMono},
};

// Their steps end before the frame is read, or the sensor times the exposure.
const Case kEndedAtOnce[] = {
    {"Balsa", pid::kBalsaColor},         {"Beech", pid::kBeechMono},
    {"Alder", pid::kAlderColor},         {"HemlockFirstFpga", pid::kHemlockMono, 17},
};
// clang-format on

class StoppedExposure : public CameraTest, public testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        Open({.productId = GetParam().productId,
              .firmware = GetParam().firmware,
              .scene = sim::Scene::Flat(1)});
        SetRegion(kWidth, kHeight);
        Set(ORU_CTL_EXPOSURE, kLongUs);
    }

    // Returns a while into the exposure, with the scene changed since it began.
    void StartLongExposure() {
        first = camera.RequestCount();
        ASSERT_EQ(ORUStartExposure(id), ORU_RC_OK);
        ASSERT_TRUE(WaitUntil([&] {
            const auto sent = camera.Requests(first);
            // The sensor of an early Hemlock times the exposure from the stream's start.
            const auto startsStream = [](const sim::Request& r) {
                return r.code == sim::kStartStream;
            };
            return std::ranges::any_of(sent, BeginsLongExposure) ||
                   (GetParam().firmware < 18 && std::ranges::any_of(sent, startsStream));
        }));
        camera.SetScene(sim::Scene::Flat(2));
    }

    std::chrono::milliseconds TimedStop() {
        stopAt = camera.RequestCount();
        const auto start = Clock::now();
        EXPECT_EQ(ORUStopExposure(id), ORU_RC_OK);
        return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
    }

    ORUResult Collect() {
        image = BlankImage();
        return ORUGetDataAfterExp(id, image.bytes.data(), static_cast<int32_t>(image.bytes.size()));
    }

    size_t first = 0;
    size_t stopAt = 0;
    Image image;
};

class ReadOutWhenStopped : public StoppedExposure {};

TEST_P(ReadOutWhenStopped, EndsWithTheFrameExposedUntilTheStop) {
    StartLongExposure();
    TimedStop();
    ASSERT_EQ(ExposureResult(), ORU_SNAP_DONE);
    ASSERT_EQ(Collect(), ORU_RC_OK);
    // Drawn when the exposure ended, after the stop.
    EXPECT_EQ(image.At(kWidth / 2, kHeight / 2), 2);
    EXPECT_EQ(image.At(kWidth - 9, kHeight - 1), 2);

    ExpectEndedBeforeTheStreamStops(camera.Requests(stopAt));
}

TEST_P(ReadOutWhenStopped, EndsFailedWithinTheBoundWhenNoFrameComes) {
    StartLongExposure();
    camera.Inject(sim::Fault::kSilence);
    EXPECT_LT(TimedStop(), kStopBound);
    EXPECT_EQ(ExposureResult(), ORU_SNAP_ERROR);
    EXPECT_EQ(Collect(), ORU_RC_NO_FRAME);
    EXPECT_FALSE(camera.Streaming());
}

// Not waiting for a frame that nobody will fetch.
TEST_P(ReadOutWhenStopped, IsClosedWithoutItsFrame) {
    StartLongExposure();
    camera.Inject(sim::Fault::kSilence);
    const auto start = Clock::now();
    EXPECT_EQ(ORUCloseCamera(id), ORU_RC_OK);
    EXPECT_LT(Clock::now() - start, kPromptStop);
}

INSTANTIATE_TEST_SUITE_P(Each, ReadOutWhenStopped, testing::ValuesIn(kReadOut),
                         [](const auto& each) { return each.param.name; });

class EndedAtOnceWhenStopped : public StoppedExposure {};

TEST_P(EndedAtOnceWhenStopped, FailsPromptly) {
    StartLongExposure();
    EXPECT_LT(TimedStop(), kPromptStop);
    EXPECT_EQ(ExposureResult(), ORU_SNAP_ERROR);
    EXPECT_EQ(Collect(), ORU_RC_NO_FRAME);
}

INSTANTIATE_TEST_SUITE_P(Each, EndedAtOnceWhenStopped, testing::ValuesIn(kEndedAtOnce),
                         [](const auto& each) { return each.param.name; });

// Stopped video, and a single exposure that the sensor times, end as promptly as before.
TEST_F(CameraTest, VideoAndShortExposuresStopAtOnce) {
    Open({.productId = pid::kPineMono, .framePeriod = 10s});
    SetRegion(kWidth, kHeight);
    using Start = ORUResult (*)(int32_t);
    for (const auto& [exposureUs, start] :
         {std::pair<int, Start>{kLongUs, ORUStartVideoCapture}, {500'000, ORUStartExposure}}) {
        Set(ORU_CTL_EXPOSURE, exposureUs);
        ASSERT_EQ(start(id), ORU_RC_OK);
        ASSERT_TRUE(WaitUntil([&] { return camera.Count().queuedTransfers > 0; }));
        const auto began = Clock::now();
        EXPECT_EQ(ORUStopExposure(id), ORU_RC_OK);  // which stops video as well
        EXPECT_LT(Clock::now() - began, kPromptStop);
        EXPECT_EQ(ExposureResult(), ORU_SNAP_ERROR);
    }
}

}  // namespace
}  // namespace oru::test
