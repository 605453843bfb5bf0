// A program that recovers a hung camera closes, opens and initialises it again. On a camera that
// still answers nothing, the initialisation must give up as promptly as any other change.
#include <chrono>
#include <string>

#include "platform/clock.h"
#include "sim/registers.h"
#include "support/camera_test.h"

namespace oru::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Two requests that time out, 500 ms each, tell that the camera has stopped answering. The rest is
// room for a busy machine, and for the pauses that are still slept.
constexpr auto kInitLimit = 3000ms;
constexpr int kMissesThatTell = 2;

struct Case {
    uint16_t productId;
    // A frame buffer whose test reads no ready bit, or a sensor that never reports its sync, fails
    // the initialisation; the others program what they can, and succeed.
    ORUResult result;
};

class HungCameraInit : public CameraTest, public testing::WithParamInterface<Case> {};

TEST_P(HungCameraInit, GivesUpAfterTwoTimeOuts) {
    Plug({.productId = GetParam().productId, .framePeriod = 5ms});
    Connect();
    const bool cooled = Property().bCooled != 0;
    camera.SetAnswering(false);

    const uint32_t startTick = TickMs();  // which counts the library's pauses in full
    const auto start = Clock::now();
    EXPECT_EQ(ORUInitCamera(id), GetParam().result);
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
    const auto withPauses = std::chrono::milliseconds(TickMs() - startTick);

    EXPECT_LT(took, kInitLimit) << took.count() << " ms";
    EXPECT_LT(withPauses, kInitLimit) << withPauses.count() << " ms with the pauses in full";
    // However slow the machine, the initialisation waits out two time-outs. The cooler's thread,
    // which it starts, may have waited out one more since it returned.
    const int unanswered = camera.Count().unansweredRequests;
    EXPECT_GE(unanswered, kMissesThatTell);
    EXPECT_LE(unanswered, kMissesThatTell + (cooled ? 1 : 0));
    // The object holds the full sensor in 8 bits, as after any initialisation that succeeds.
    if (GetParam().result == ORU_RC_OK) {
        int32_t width = 0;
        int32_t height = 0;
        int32_t bin = 0;
        ORUImgType type = ORU_PIX_16BIT;
        ASSERT_EQ(ORUGetROIFormat(id, &width, &height, &bin, &type), ORU_RC_OK);
        EXPECT_EQ(width, Property().iMaxWidth);
        EXPECT_EQ(height, Property().iMaxHeight);
        EXPECT_EQ(bin, 1);
        EXPECT_EQ(type, ORU_PIX_8BIT);
    }
}

// Those of each family whose initialisations send the most requests, and one without a cooler.
INSTANTIATE_TEST_SUITE_P(
    EachFamily, HungCameraInit,
    testing::Values(Case{pid::kPineMono, ORU_RC_OK}, Case{pid::kHollyMonoApex, ORU_RC_FAILED},
                    Case{pid::kJuniperMonoApex, ORU_RC_FAILED},
                    Case{pid::kHemlockMonoFrost, ORU_RC_OK},
                    Case{pid::kPoplarMonoApex, ORU_RC_FAILED},
                    Case{pid::kAcaciaMonoFrost, ORU_RC_OK}, Case{pid::kHornbeamMono, ORU_RC_FAILED},
                    Case{pid::kElmMono, ORU_RC_OK}, Case{pid::kElmMonoPico, ORU_RC_OK},
                    Case{pid::kBalsaColor, ORU_RC_OK}),
    [](const auto& each) { return ProductIdName(each.param.productId); });

// One that missed two requests and answers again is initialised as if it had missed none, with
// the same requests and pauses. Each has a frame buffer to test or pauses in its tables.
class InitAfterMisses : public CameraTest, public testing::WithParamInterface<uint16_t> {};

TEST_P(InitAfterMisses, SendsWhatACameraThatNeverMissedGets) {
    Open({.productId = GetParam(), .framePeriod = 5ms});
    const std::string whole = Trace([&] { Init(); });
    camera.FailRequests({.code = sim::kGuideOn, .count = 2, .timesOut = true});
    ORUPulseGuideOn(id, ORU_GUIDE_DIR0);
    ORUPulseGuideOn(id, ORU_GUIDE_DIR0);
    ASSERT_EQ(camera.Count().unansweredRequests, 2);

    EXPECT_EQ(Trace([&] { Init(); }), whole);
}

INSTANTIATE_TEST_SUITE_P(Each, InitAfterMisses,
                         testing::Values(pid::kHollyMonoApex, pid::kHornbeamMono, pid::kElmMono),
                         [](const auto& each) { return ProductIdName(each.param); });

}  // namespace
}  // namespace oru::test
