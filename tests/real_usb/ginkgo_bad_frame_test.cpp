// A Ginkgo single exposure whose first frame opens with a wrong head word, through the system's
// libusb. The frame goes to the ring all the same, and the frame after it is the exposure's.
#include <gmock/gmock.h>
#include <oru/oru.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/usb_ids.h"
#include "real_usb/emulated_camera.h"
#include "support/image.h"

namespace oru::test {
namespace {

using namespace std::chrono_literals;
using testing::HasSubstr;

constexpr int kWidth = 640;
constexpr int kHeight = 512;
// Pixels at each end of a frame that its head word may have covered.
constexpr int kMarked = 8;

TEST(GinkgoOnRealUsb, ASingleExposureHandsAFrameWithABadHeadToTheRing) {
    EmulatedCamera device(
        {.productId = pid::kGinkgoMono, .usb3 = false, .framePeriod = 10ms, .scene = {}});
    // The log is switched on by the stored settings.
    const std::filesystem::path settings = device.ScratchFolder();
    setenv("XDG_CONFIG_HOME", settings.c_str(), 1);
    std::filesystem::create_directories(settings / "oru");
    std::ofstream(settings / "oru" / "ORUGinkgoMono") << "DebugPrint=binary:01\n";

    for (const auto end = std::chrono::steady_clock::now() + 10s;
         ORUGetNumOfConnectedCameras() != 1 && std::chrono::steady_clock::now() < end;) {
        std::this_thread::sleep_for(10ms);
    }
    ORUCameraProperty camera{};
    ASSERT_EQ(ORUGetCameraProperty(&camera, 0), ORU_RC_OK);
    const int32_t id = camera.iCameraID;
    ASSERT_EQ(ORUOpenCamera(id), ORU_RC_OK);
    ASSERT_EQ(ORUInitCamera(id), ORU_RC_OK);
    ASSERT_EQ(ORUSetROIFormat(id, kWidth, kHeight, 1, ORU_PIX_8BIT), ORU_RC_OK);
    ASSERT_EQ(ORUSetControlValue(id, ORU_CTL_EXPOSURE, 10'000, 0), ORU_RC_OK);

    testing::internal::CaptureStderr();
    device.Inject(sim::Fault::kBadHead);
    ASSERT_EQ(ORUStartExposure(id), ORU_RC_OK);
    ORUExpStatus status = ORU_SNAP_BUSY;
    for (const auto end = std::chrono::steady_clock::now() + 2s;
         status == ORU_SNAP_BUSY && std::chrono::steady_clock::now() < end;) {
        std::this_thread::sleep_for(10ms);
        ASSERT_EQ(ORUGetExpStatus(id, &status), ORU_RC_OK);
    }
    Image image{.width = kWidth, .height = kHeight, .type = ORU_PIX_8BIT};
    image.bytes.resize(static_cast<size_t>(kWidth * kHeight));
    const ORUResult fetched =
        ORUGetDataAfterExp(id, image.bytes.data(), static_cast<int32_t>(image.bytes.size()));
    EXPECT_EQ(ORUCloseCamera(id), ORU_RC_OK);
    const std::string log = testing::internal::GetCapturedStderr();

    EXPECT_EQ(status, ORU_SNAP_DONE);
    ASSERT_EQ(fetched, ORU_RC_OK);
    EXPECT_TRUE(PatternFrameOf(image, kMarked)) << "a damaged frame was handed out";
    // The exposure's thread logs the one, and GetImage finds it in the ring and passes over it.
    EXPECT_THAT(log, HasSubstr("bad frame\n"));
    EXPECT_THAT(log, HasSubstr("*buf head error*"));
    EXPECT_THAT(log, HasSubstr("snap: EXP_SUCCESS\n"));
}

}  // namespace
}  // namespace oru::test
