// Pulled cables and hung cameras, through the system's libusb and an emulated kernel, on one camera
// of each shape of capture loop.
#include <gtest/gtest.h>
#include <oru/oru.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/usb_ids.h"
#include "real_usb/emulated_camera.h"
#include "sim/registers.h"
#include "support/control_values.h"
#include "support/image.h"

namespace oru::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A close after an unplug has nothing to send and nothing to wait for.
constexpr auto kCloseLimit = 1500ms;
// Two requests that time out, 500 ms each, mark a camera that has stopped answering; after that
// teardown sends it nothing. What is left is slack for a busy machine. Three time-outs, or a
// thread that waits a second for a frame, would exceed it.
constexpr auto kHungLimit = 1000ms + 400ms;

struct Model {
    const char* name;
    uint16_t productId;
    bool usb3;
    bool trigger;
    int width;
    int height;
    ORUImgType type;
    // The fixed pauses of the family's stop and close sequences, which a hung camera cannot
    // shorten; they are slept in full.
    std::chrono::milliseconds stopPauses;
    std::chrono::milliseconds closePauses;
};

// clang-format off
// The pauses: none of these families sleeps in its stop or close sequence; their waits end when
// the run flag is cleared.
constexpr Model kModels[] = {
    {"Pine",          pid::kPineMono,         true,  false, 1024, 1040, ORU_PIX_16BIT, 0ms, 0ms},
    {"TriggeredPine", pid::kPineMono,         true,  true,  1024, 520,  ORU_PIX_16BIT, 0ms, 0ms},
    {"HemlockApex",   pid::kHemlockMonoApex,  true,  false, 1024, 1040, ORU_PIX_8BIT,  0ms, 0ms},
    {"ElmFx3",        pid::kElmMonoBrisk,     false, false, 1280, 960,  ORU_PIX_8BIT,  0ms, 0ms},
    {"ElmFx2",        pid::kElmMono,          false, false, 640,  512,  ORU_PIX_8BIT,  0ms, 0ms},
};
// clang-format on

// Pixels at each end of a frame that its markers may have covered: the USB 2.0 head-word loop
// covers eight.
constexpr int kMarked = 8;

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = 10s) {
    for (const auto end = Clock::now() + limit; Clock::now() < end;) {
        if (condition()) {
            return true;
        }
        std::this_thread::sleep_for(10ms);
    }
    return condition();
}

std::chrono::milliseconds Timed(const std::function<void()>& action) {
    const auto start = Clock::now();
    action();
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
}

class RealUsb : public testing::TestWithParam<Model> {
protected:
    RealUsb()
        : model(GetParam()),
          device({.productId = model.productId,
                  .usb3 = model.usb3,
                  .framePeriod = 10ms,
                  .scene = sim::Scene::Pattern()}) {
        setenv("XDG_CONFIG_HOME", device.ScratchFolder().c_str(), 1);
    }

    ~RealUsb() override {
        if (id >= 0) {
            ORUCloseCamera(id);
        }
        EXPECT_TRUE(WaitUntil([&] { return device.IsIdle(); }, 2s));
    }

    // Lists the camera, and opens it on the ID it had before, if any.
    void OpenAndConfigure() {
        ASSERT_TRUE(WaitUntil([] { return ORUGetNumOfConnectedCameras() == 1; }));
        ORUCameraProperty camera{};
        ASSERT_EQ(ORUGetCameraProperty(&camera, 0), ORU_RC_OK);
        EXPECT_EQ(camera.bOnUSB3Host, model.usb3 ? 1 : 0);
        if (id >= 0) {
            EXPECT_EQ(camera.iCameraID, id) << "the camera is back on another ID";
        }
        id = camera.iCameraID;
        ASSERT_EQ(ORUOpenCamera(id), ORU_RC_OK);
        ASSERT_EQ(ORUInitCamera(id), ORU_RC_OK);
        ASSERT_EQ(ORUSetROIFormat(id, model.width, model.height, 1, model.type), ORU_RC_OK);
        ASSERT_EQ(ORUSetControlValue(id, ORU_CTL_BANDWIDTH, 100, 0), ORU_RC_OK);
        ASSERT_EQ(ORUSetControlValue(id, ORU_CTL_EXPOSURE, 1000, 0), ORU_RC_OK);
        if (model.trigger) {
            ASSERT_EQ(ORUSetCameraMode(id, ORU_CAPMODE_EXT_EDGE), ORU_RC_OK);
        }
    }

    // Each must be one whole frame of the pattern, and a new one.
    void ExpectWholeFrames(int count) {
        Image image{.width = model.width, .height = model.height, .type = model.type};
        image.bytes.resize(static_cast<size_t>(model.width * model.height * image.BytesPerPixel()));
        std::optional<uint32_t> last;
        int fetched = 0;
        const bool flowed = WaitUntil([&] {
            device.FireTrigger();
            if (ORUGetVideoData(id, image.bytes.data(), static_cast<int32_t>(image.bytes.size()),
                                200) != ORU_RC_OK) {
                return false;
            }
            const std::optional<uint32_t> frame = PatternFrameOf(image, [&](int x, int y,
                                                                            uint32_t f) {
                const int pixel = y * image.width + x;
                return pixel < kMarked || pixel >= image.width * image.height - kMarked ||
                       image.At(x, y) == sim::PatternSample(x, y, f, image.type == ORU_PIX_16BIT);
            });
            EXPECT_TRUE(frame) << "a damaged frame was handed out";
            EXPECT_NE(frame, std::exchange(last, frame)) << "the same frame again";
            return ++fetched == count;
        });
        EXPECT_TRUE(flowed) << fetched << " of " << count << " frames";
    }

    void StartVideoWithFrames() {
        ASSERT_EQ(ORUStartVideoCapture(id), ORU_RC_OK);
        ExpectWholeFrames(3);
    }

    // Returns while the exposure is under way: reads are queued for its frame, which is not due for
    // seconds. In the trigger loop it lasts as long as the trigger.
    void StartLongExposure() {
        ASSERT_EQ(ORUSetControlValue(id, ORU_CTL_EXPOSURE, 5'000'000, 0), ORU_RC_OK);
        if (model.trigger) {
            ASSERT_EQ(ORUSetCameraMode(id, ORU_CAPMODE_SW_LEVEL), ORU_RC_OK);
        }
        ASSERT_EQ(ORUStartExposure(id), ORU_RC_OK);
        ASSERT_TRUE(WaitUntil([&] { return device.Count().queuedTransfers > 0; }));
        if (model.trigger) {
            ASSERT_EQ(ORUSendSoftTrigger(id, 1), ORU_RC_OK);
        }
        std::this_thread::sleep_for(300ms);
        ORUExpStatus status = ORU_SNAP_READY;
        ASSERT_EQ(ORUGetExpStatus(id, &status), ORU_RC_OK);
        ASSERT_EQ(status, ORU_SNAP_BUSY);
    }

    void ExpectPromptClose() {
        const auto took = Timed([&] { EXPECT_EQ(ORUCloseCamera(id), ORU_RC_OK); });
        EXPECT_LT(took, kCloseLimit) << "the close took " << took.count() << " ms";
        RecordProperty("closeMs", static_cast<int>(took.count()));
        EXPECT_EQ(ORUGetNumOfConnectedCameras(), 0);
    }

    // Plugged back, the camera is listed again, opens on its ID and streams whole frames.
    void ExpectBackInService() {
        device.Replug();
        OpenAndConfigure();
        StartVideoWithFrames();
        EXPECT_EQ(ORUStopVideoCapture(id), ORU_RC_OK);
        EXPECT_EQ(ORUCloseCamera(id), ORU_RC_OK);
        id = -1;
    }

    const Model model;
    EmulatedCamera device;
    int32_t id = -1;
};

TEST_P(RealUsb, UnpluggedDuringVideo) {
    OpenAndConfigure();
    StartVideoWithFrames();
    device.Unplug();
    ORUStopVideoCapture(id);  // whatever it answers
    ExpectPromptClose();
    ExpectBackInService();
}

TEST_P(RealUsb, UnpluggedDuringAnExposure) {
    OpenAndConfigure();
    StartLongExposure();
    device.Unplug();
    if (model.trigger) {
        ORUStopExposure(id);  // it would wait for its trigger without limit
    }
    ORUExpStatus status = ORU_SNAP_BUSY;
    const auto ended = Timed([&] {
        WaitUntil(
            [&] { return ORUGetExpStatus(id, &status) != ORU_RC_OK || status != ORU_SNAP_BUSY; },
            15s);
    });
    EXPECT_EQ(status, ORU_SNAP_ERROR) << "after " << ended.count() << " ms";
    // Well before the 5 s that the exposure would have lasted.
    EXPECT_LT(ended, 2s);
    RecordProperty("exposureEndMs", static_cast<int>(ended.count()));
    ExpectPromptClose();
    ExpectBackInService();
}

TEST_P(RealUsb, UnpluggedWhenIdleAfterACapture) {
    OpenAndConfigure();
    StartVideoWithFrames();
    EXPECT_EQ(ORUStopVideoCapture(id), ORU_RC_OK);
    device.Unplug();
    ORUStopVideoCapture(id);
    ExpectPromptClose();
    ExpectBackInService();
}

TEST_P(RealUsb, HungDuringVideo) {
    OpenAndConfigure();
    StartVideoWithFrames();
    device.SetAnswering(false);
    const auto stop = Timed([&] { ORUStopVideoCapture(id); });
    const auto close = Timed([&] { EXPECT_EQ(ORUCloseCamera(id), ORU_RC_OK); });
    EXPECT_LT(stop + close, kHungLimit + model.stopPauses + model.closePauses)
        << "the stop took " << stop.count() << " ms, the close " << close.count() << " ms";
    RecordProperty("stopMs", static_cast<int>(stop.count()));
    RecordProperty("closeMs", static_cast<int>(close.count()));

    // Answering again, it opens as before.
    device.SetAnswering(true);
    OpenAndConfigure();
    StartVideoWithFrames();
}

INSTANTIATE_TEST_SUITE_P(Each, RealUsb, testing::ValuesIn(kModels),
                         [](const auto& each) { return each.param.name; });

// A change of settings costs a hung camera one more time-out, and the cooler's thread may be in the
// middle of another.
constexpr auto kChangeLimit = 1500ms;

// A camera of each family, with a cooler where the family has one, and the sensor that sends the
// most requests for a change.
// clang-format off
constexpr Model kFamilies[] = {
    {"HollyApex",   pid::kHollyMonoApex,   true,  false, 640, 480, ORU_PIX_8BIT, 0ms, 0ms},
    {"JuniperApex", pid::kJuniperMonoApex, true,  false, 640, 480, ORU_PIX_8BIT, 0ms, 0ms},
    {"PoplarApex",  pid::kPoplarMonoApex,  true,  false, 640, 480, ORU_PIX_8BIT, 0ms, 0ms},
    {"AcaciaFrost", pid::kAcaciaMonoFrost, true,  false, 640, 480, ORU_PIX_8BIT, 0ms, 0ms},
    {"ElmFx2",      pid::kElmMono,         false, false, 640, 512, ORU_PIX_8BIT, 0ms, 0ms},
};
// clang-format on

class EachFamily : public RealUsb {
protected:
    bool Cooled() {
        ORUCameraProperty property{};
        EXPECT_EQ(ORUGetCameraPropertyByID(id, &property), ORU_RC_OK);
        return property.bCooled != 0;
    }

    int32_t Temperature() {
        int32_t value = 0;
        int32_t automatic = 0;
        EXPECT_EQ(ORUGetControlValue(id, ORU_CTL_TEMPERATURE, &value, &automatic), ORU_RC_OK);
        return value;
    }

    // What the camera got meanwhile, without the cooler's thread's readings.
    std::vector<sim::Request> Sent(const std::function<void()>& action) {
        const size_t first = device.RequestCount();
        action();
        std::vector<sim::Request> sent = device.Requests(first);
        std::erase_if(sent, [](const sim::Request& r) {
            return r.code == sim::kTemperature || r.code == sim::kThermistor;
        });
        return sent;
    }
};

TEST_P(EachFamily, ReadsItsTemperatureRightAfterInit) {
    OpenAndConfigure();
    if (!Cooled()) {
        GTEST_SKIP() << "no cooler";
    }
    ASSERT_EQ(ORUCloseCamera(id), ORU_RC_OK);
    ASSERT_EQ(ORUOpenCamera(id), ORU_RC_OK);
    ASSERT_EQ(ORUInitCamera(id), ORU_RC_OK);
    const int32_t first = Temperature();
    std::this_thread::sleep_for(3s);
    EXPECT_EQ(first, Temperature());
    EXPECT_EQ(first, 200);
}

TEST_P(EachFamily, ChangesOnAHungCameraReturnWithinASecondAndAHalf) {
    OpenAndConfigure();
    device.SetAnswering(false);
    const auto expectQuick = [&](const std::string& change, const std::function<void()>& call) {
        const auto took = Timed(call);
        EXPECT_LT(took, kChangeLimit) << change << " took " << took.count() << " ms";
    };
    for (const auto& [control, value] : MiddleOfEachControl(id)) {
        const int type = control;
        const int32_t to = value;
        expectQuick("control " + std::to_string(type),
                    [&] { ORUSetControlValue(id, type, to, 0); });
    }
    expectQuick("the region", [&] { ORUSetROIFormat(id, 160, 120, 2, ORU_PIX_8BIT); });
    expectQuick("the start", [&] { ORUSetStartPos(id, 16, 8); });
    expectQuick("the mode", [&] { ORUSetCameraMode(id, ORU_CAPMODE_EXT_EDGE); });
    const auto close = Timed([&] { EXPECT_EQ(ORUCloseCamera(id), ORU_RC_OK); });
    EXPECT_LT(close, kHungLimit) << "the close took " << close.count() << " ms";
    id = -1;
}

TEST_P(EachFamily, AnsweringAgainTakesTheNextChangeWhole) {
    OpenAndConfigure();
    const auto changes = [&] {
        return Sent([&] {
            EXPECT_EQ(ORUSetControlValue(id, ORU_CTL_GAIN, 20, 0), ORU_RC_OK);
            EXPECT_EQ(ORUSetROIFormat(id, 320, 240, 2, model.type), ORU_RC_OK);
        });
    };
    const std::vector<sim::Request> whole = changes();
    ASSERT_EQ(ORUSetControlValue(id, ORU_CTL_GAIN, 10, 0), ORU_RC_OK);
    ASSERT_EQ(ORUSetROIFormat(id, model.width, model.height, 1, model.type), ORU_RC_OK);
    device.SetAnswering(false);
    ORUSerialNumber serial{};
    EXPECT_NE(ORUGetSerialNumber(id, &serial), ORU_RC_OK);
    EXPECT_NE(ORUGetSerialNumber(id, &serial), ORU_RC_OK);
    device.SetAnswering(true);

    const std::vector<sim::Request> again = changes();
    EXPECT_EQ(again.size(), whole.size());
    EXPECT_TRUE(std::ranges::equal(again, whole, [](const sim::Request& a, const sim::Request& b) {
        return a.code == b.code && a.value == b.value && a.index == b.index && a.data == b.data;
    }));
}

INSTANTIATE_TEST_SUITE_P(Silent, EachFamily, testing::ValuesIn(kFamilies),
                         [](const auto& each) { return each.param.name; });

}  // namespace
}  // namespace oru::test
