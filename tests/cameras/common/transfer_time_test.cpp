// How the frame buffers pace the link: the time a frame takes to reach the host, which the capture
// threads wait for, and the sizes that are logged.
#include <memory>

#include "api/model_factory.h"
#include "platform/debug_log.h"
#include "support/sim_test.h"

namespace oru::test {
namespace {

class TransferTimeTest : public SimTest {
protected:
    // The camera of the options' product ID, open and set up, with the given region.
    std::unique_ptr<CCameraBase> Open(const sim::Options& options, const Region& region) {
        Plug(options);
        std::unique_ptr<CCameraBase> model = CreateCameraByPID(options.productId);
        EXPECT_TRUE(model->OpenCamera(1));
        EXPECT_TRUE(model->InitCamera());
        EXPECT_TRUE(model->SetResolution(region));
        return model;
    }

    int TransferTimeUs(const sim::Options& options, int width, int height, int percent) {
        const std::unique_ptr<CCameraBase> model = Open(options, {width, height, 1, FMT_8BIT});
        EXPECT_TRUE(model->SetFPSPerc(percent, false));
        const int us = model->iXferTimeUs;
        model->CloseCamera();
        return us;
    }
};

// Sizes that the link sends in close to a whole number of microseconds, where the last bit of the
// rate decides. The rate in bytes per microsecond comes from one division by a million.
TEST_F(TransferTimeTest, IsTheFrameOverTheRateOfTheLink) {
    // 86544 bytes at 17.3088 bytes per microsecond.
    EXPECT_EQ(TransferTimeUs({.productId = pid::kHemlockMonoApex, .usb3 = false, .firmware = 18},
                             72, 1202, 40),
              5000);
    // 78080 bytes at 17.3088 bytes per microsecond: 4511.0002.
    EXPECT_EQ(TransferTimeUs({.productId = pid::kCherryMonoApex, .usb3 = false}, 80, 976, 40),
              4511);
    // 933696 bytes at 156.5816 bytes per microsecond: 5962.9995.
    EXPECT_EQ(TransferTimeUs({.productId = pid::kMyrtleColorApex}, 288, 3242, 40), 5962);
    // 1843200 bytes at 156.3624 bytes per microsecond: 11788.0002.
    EXPECT_EQ(TransferTimeUs({.productId = pid::kEbonyColor}, 1920, 960, 40), 11788);
    // 7526400 bytes at 270.51 bytes per microsecond: 27823.0010.
    EXPECT_EQ(TransferTimeUs({.productId = pid::kQuinceColorApex}, 3840, 1960, 71), 27823);
    // 1397088 bytes at 181.9125 bytes per microsecond: 7680 exactly.
    EXPECT_EQ(TransferTimeUs({.productId = pid::kRowanColorApex}, 1848, 756, 49), 7680);
}

#ifndef _WIN32  // on Windows the log goes to the debugger
// 2 x 1288 x 744 bytes at 138.95064 frames per second, in single precision: 266.30502 MB/s.
TEST_F(TransferTimeTest, LogsTheSizeInMegabytesOfAMillionBytes) {
    const std::unique_ptr<CCameraBase> model =
        Open({.productId = pid::kCherryMonoApex, .usb3 = false}, {1288, 744, 1, FMT_16BIT});
    g_bDebugPrint = true;
    testing::internal::CaptureStderr();
    model->SetFPSPerc(68, false);
    const std::string log = testing::internal::GetCapturedStderr();
    g_bDebugPrint = false;
    model->CloseCamera();
    EXPECT_THAT(log, testing::HasSubstr(" size:266.31 value:68 pkg:173 \n"));
}
#endif

}  // namespace
}  // namespace oru::test
