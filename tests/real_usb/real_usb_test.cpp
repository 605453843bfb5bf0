#include <gtest/gtest.h>
#include <oru/oru.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "real_usb/emulated_camera.h"

namespace oru::test {
namespace {

constexpr int kWidth = 1936;
constexpr int kHeight = 1096;

// The first and the last row carry the frame's markers.
int FirstWrongRow(const std::vector<uint8_t>& image) {
    for (int row = 1; row < kHeight - 1; ++row) {
        const auto pixels = image.begin() + row * kWidth;
        if (std::count(pixels, pixels + kWidth, EmulatedCamera::RowValue(row)) != kWidth) {
            return row;
        }
    }
    return -1;
}

TEST(RealUsb, StreamsFullFramesAndLeavesNothingBehind) {
    EmulatedCamera device;
    setenv("XDG_CONFIG_HOME", device.ScratchFolder().c_str(), 1);

    ORUCameraProperty camera{};
    ASSERT_EQ(ORUGetNumOfConnectedCameras(), 1);
    ASSERT_EQ(ORUGetCameraProperty(&camera, 0), ORU_RC_OK);
    EXPECT_STREQ(camera.szModelName, "KYR ORUPineMono");
    EXPECT_EQ(camera.bOnUSB3Host, 1);

    const int32_t id = camera.iCameraID;
    ASSERT_EQ(ORUOpenCamera(id), ORU_RC_OK);
    ASSERT_EQ(ORUInitCamera(id), ORU_RC_OK);
    // The library's waits grow with the exposure, and the emulation is slow.
    ASSERT_EQ(ORUSetControlValue(id, ORU_CTL_EXPOSURE, 500'000, 0), ORU_RC_OK);
    ASSERT_EQ(ORUStartVideoCapture(id), ORU_RC_OK);
    for (int frame = 0; frame < 5; ++frame) {
        std::vector<uint8_t> image(kWidth * kHeight);
        EXPECT_EQ(ORUGetVideoData(id, image.data(), kWidth * kHeight, 15'000), ORU_RC_OK);
        EXPECT_EQ(FirstWrongRow(image), -1) << "frame " << frame;
        EXPECT_EQ(ORUGetNumOfConnectedCameras(), 1);
    }
    EXPECT_EQ(ORUStopVideoCapture(id), ORU_RC_OK);
    EXPECT_EQ(ORUCloseCamera(id), ORU_RC_OK);
    EXPECT_TRUE(device.IsIdle());
}

}  // namespace
}  // namespace oru::test
