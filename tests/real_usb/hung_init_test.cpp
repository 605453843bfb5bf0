// The initialisation of a camera that has stopped answering, through the system's libusb and an
// emulated kernel, on the real clock, so that every pause the library still sleeps shows.
#include <string>

#include "real_usb/real_usb_fixture.h"

namespace oru::test {
namespace {

using namespace std::chrono_literals;

// Two requests that time out, 500 ms each, tell that the camera has stopped answering; the rest
// is room for a busy machine and for the pauses that are still slept.
constexpr auto kInitLimit = 3s;
constexpr int kMissesThatTell = 2;

struct InitCase {
    const char* name;
    uint16_t productId;
    bool usb3;
    // A frame buffer whose test reads no ready bit, or a sensor that never reports its sync, fails
    // the initialisation; the others program what they can, and succeed.
    ORUResult result;
};

// clang-format off
constexpr InitCase kCases[] = {
    {"Pine",         pid::kPineMono,          true,  ORU_RC_OK},
    {"HollyApex",    pid::kHollyMonoApex,     true,  ORU_RC_FAILED},
    {"JuniperApex",  pid::kJuniperMonoApex,   true,  ORU_RC_FAILED},
    {"HemlockFrost", pid::kHemlockMonoFrost,  true,  ORU_RC_OK},
    {"PoplarApex",   pid::kPoplarMonoApex,    true,  ORU_RC_FAILED},
    {"AcaciaFrost",  pid::kAcaciaMonoFrost,   true,  ORU_RC_OK},
    {"Hornbeam",     pid::kHornbeamMono,      true,  ORU_RC_FAILED},
    {"Elm",          pid::kElmMono,           false, ORU_RC_OK},
    {"ElmPico",      pid::kElmMonoPico,       true,  ORU_RC_OK},
    {"Balsa",        pid::kBalsaColor,        false, ORU_RC_OK},
};
// clang-format on

class HungInit : public testing::TestWithParam<InitCase>, protected OneEmulatedCamera {
protected:
    HungInit() : OneEmulatedCamera(GetParam().productId, GetParam().usb3) {}
};

TEST_P(HungInit, ReturnsAfterTwoTimeOuts) {
    ASSERT_TRUE(WaitUntil([] { return ORUGetNumOfConnectedCameras() == 1; }));
    ORUCameraProperty property{};
    ASSERT_EQ(ORUGetCameraProperty(&property, 0), ORU_RC_OK);
    id = property.iCameraID;
    ASSERT_EQ(ORUOpenCamera(id), ORU_RC_OK);
    device.SetAnswering(false);

    ORUResult result = ORU_RC_OK;
    const auto took = Timed([&] { result = ORUInitCamera(id); });
    EXPECT_EQ(result, GetParam().result);
    EXPECT_LT(took, kInitLimit) << "the initialisation took " << took.count() << " ms";
    RecordProperty("initMs", static_cast<int>(took.count()));
    // However slow the machine, the initialisation waits out two time-outs. The cooler's thread,
    // which it starts, may have waited out one more since it returned.
    const int unanswered = device.Count().unansweredRequests;
    EXPECT_GE(unanswered, kMissesThatTell);
    EXPECT_LE(unanswered, kMissesThatTell + (property.bCooled != 0 ? 1 : 0));
}

INSTANTIATE_TEST_SUITE_P(EachFamily, HungInit, testing::ValuesIn(kCases),
                         [](const auto& each) { return std::string(each.param.name); });

}  // namespace
}  // namespace oru::test
