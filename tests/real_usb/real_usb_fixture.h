// What the tests on the system's libusb share: the models they run on, and a fixture that holds one
// emulated camera.
#pragma once

#include <gtest/gtest.h>
#include <oru/oru.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <thread>

#include "platform/usb_ids.h"
#include "real_usb/emulated_camera.h"
#include "support/image.h"

namespace oru::test {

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

inline bool WaitUntil(const std::function<bool()>& condition,
                      std::chrono::milliseconds limit = 10s) {
    for (const auto end = Clock::now() + limit; Clock::now() < end;) {
        if (condition()) {
            return true;
        }
        std::this_thread::sleep_for(10ms);
    }
    return condition();
}

inline std::chrono::milliseconds Timed(const std::function<void()>& action) {
    const auto start = Clock::now();
    action();
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
}

// One emulated camera that draws the pattern, with settings of its own. The test sets `id` once it
// opens the camera; teardown closes it, and waits until the emulation has nothing in flight.
class OneEmulatedCamera {
protected:
    OneEmulatedCamera(uint16_t productId, bool usb3)
        : device({.productId = productId,
                  .usb3 = usb3,
                  .framePeriod = 10ms,
                  .scene = sim::Scene::Pattern()}) {
        setenv("XDG_CONFIG_HOME", device.ScratchFolder().c_str(), 1);
    }

    ~OneEmulatedCamera() {
        if (id >= 0) {
            ORUCloseCamera(id);
        }
        EXPECT_TRUE(WaitUntil([&] { return device.IsIdle(); }, 2s));
    }

    EmulatedCamera device;
    int32_t id = -1;
};

class RealUsb : public testing::TestWithParam<Model>, protected OneEmulatedCamera {
protected:
    RealUsb() : OneEmulatedCamera(GetParam().productId, GetParam().usb3), model(GetParam()) {}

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

    Image BlankImage() const {
        Image image{.width = model.width, .height = model.height, .type = model.type};
        image.bytes.resize(static_cast<size_t>(model.width * model.height * image.BytesPerPixel()));
        return image;
    }

    // Which frame of the pattern it is; nothing if any pixel is wrong.
    static std::optional<uint32_t> FrameOf(const Image& image) {
        return PatternFrameOf(image, kMarked);
    }

    // Each must be one whole frame of the pattern, and a new one.
    void ExpectWholeFrames(int count) {
        Image image = BlankImage();
        std::optional<uint32_t> last;
        int fetched = 0;
        const bool flowed = WaitUntil([&] {
            device.FireTrigger();
            if (ORUGetVideoData(id, image.bytes.data(), static_cast<int32_t>(image.bytes.size()),
                                200) != ORU_RC_OK) {
                return false;
            }
            const std::optional<uint32_t> frame = FrameOf(image);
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
};

}  // namespace oru::test
