// The time a frame buffer takes to hand a frame over, which the capture threads wait for.
#include <memory>

#include "cameras/juniper/cherry_models.h"
#include "cameras/juniper/hemlock_models.h"
#include "cameras/juniper/myrtle_models.h"
#include "support/sim_test.h"

namespace oru::test {
namespace {

class TransferTimeTest : public SimTest {
protected:
    template <typename Model>
    int TransferTimeUs(const sim::Options& options, int width, int height, int percent) {
        Plug(options);
        Model model;
        EXPECT_TRUE(model.OpenCamera(1));
        EXPECT_TRUE(model.InitCamera());
        EXPECT_TRUE(model.SetResolution({width, height, 1, FMT_8BIT}));
        EXPECT_TRUE(model.SetFPSPerc(percent, false));
        const int us = model.iXferTimeUs;
        model.CloseCamera();
        return us;
    }
};

// Sizes that the link sends in close to a whole number of microseconds, where the last bit of the
// rate decides. The rate in bytes per microsecond comes from one division by a million.
TEST_F(TransferTimeTest, IsTheFrameOverTheRateOfTheLink) {
    // 86544 bytes at 17.3088 bytes per microsecond.
    EXPECT_EQ(
        TransferTimeUs<CCameraHemlockMono_Apex>(
            {.productId = pid::kHemlockMonoApex, .usb3 = false, .firmware = 18}, 72, 1202, 40),
        5000);
    // 78080 bytes at 17.3088 bytes per microsecond: 4511.0002.
    EXPECT_EQ(TransferTimeUs<CCameraCherryMono_Apex>(
                  {.productId = pid::kCherryMonoApex, .usb3 = false}, 80, 976, 40),
              4511);
    // 933696 bytes at 156.5816 bytes per microsecond: 5962.9995.
    EXPECT_EQ(TransferTimeUs<CCameraMyrtleColor_Apex>({.productId = pid::kMyrtleColorApex}, 288,
                                                      3242, 40),
              5962);
}

}  // namespace
}  // namespace oru::test
