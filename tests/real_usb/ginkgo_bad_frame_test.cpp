// A Ginkgo single exposure whose first frame opens with a wrong head word, through the system's
// libusb. The frame goes to the ring all the same, and the frame after it is the exposure's.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include "real_usb/real_usb_fixture.h"

namespace oru::test {
namespace {

using namespace std::chrono_literals;
using testing::HasSubstr;

using GinkgoOnRealUsb = RealUsb;

// Shaped as the FX2 Elm of the other tests, whose capture loop it shares.
constexpr Model kGinkgo{"Ginkgo", pid::kGinkgoMono, false, false, 640, 512, ORU_PIX_8BIT, 0ms, 0ms};

TEST_P(GinkgoOnRealUsb, ASingleExposureHandsAFrameWithABadHeadToTheRing) {
    // The log is switched on by the stored settings, in the folder that the fixture names.
    const std::filesystem::path settings = std::filesystem::path(device.ScratchFolder()) / "oru";
    std::filesystem::create_directories(settings);
    std::ofstream(settings / "ORUGinkgoMono") << "DebugPrint=binary:01\n";
    OpenAndConfigure();
    ASSERT_EQ(ORUSetControlValue(id, ORU_CTL_EXPOSURE, 10'000, 0), ORU_RC_OK);

    testing::internal::CaptureStderr();
    device.Inject(sim::Fault::kBadHead);
    ASSERT_EQ(ORUStartExposure(id), ORU_RC_OK);
    ORUExpStatus status = ORU_SNAP_BUSY;
    WaitUntil([&] { return ORUGetExpStatus(id, &status) != ORU_RC_OK || status != ORU_SNAP_BUSY; },
              2s);
    Image image = BlankImage();
    const ORUResult fetched =
        ORUGetDataAfterExp(id, image.bytes.data(), static_cast<int32_t>(image.bytes.size()));
    EXPECT_EQ(ORUCloseCamera(id), ORU_RC_OK);
    id = -1;
    const std::string log = testing::internal::GetCapturedStderr();

    EXPECT_EQ(status, ORU_SNAP_DONE);
    ASSERT_EQ(fetched, ORU_RC_OK);
    EXPECT_TRUE(FrameOf(image)) << "a damaged frame was handed out";
    // The exposure's thread logs the one, and GetImage finds it in the ring and passes over it.
    EXPECT_THAT(log, HasSubstr("bad frame\n"));
    EXPECT_THAT(log, HasSubstr("*buf head error*"));
    EXPECT_THAT(log, HasSubstr("snap: EXP_SUCCESS\n"));
}

INSTANTIATE_TEST_SUITE_P(Only, GinkgoOnRealUsb, testing::Values(kGinkgo),
                         [](const auto& each) { return each.param.name; });

}  // namespace
}  // namespace oru::test
