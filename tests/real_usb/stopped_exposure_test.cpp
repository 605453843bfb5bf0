// A long single exposure stopped part way, through the system's libusb and an emulated kernel, on
// one camera of each shape of capture loop that times its long exposures itself.
#include "real_usb/real_usb_fixture.h"
#include "support/long_exposure_requests.h"

namespace oru::test {
namespace {

using namespace std::chrono_literals;

// What ORUStopExposure promises for a camera that has stopped answering.
constexpr auto kSilentStop = 3s;

class StoppedOverRealUsb : public RealUsb {
protected:
    // About 1.5 s into an exposure of 5 s.
    void StartAndWait() {
        OpenAndConfigure();
        StartLongExposure();
        std::this_thread::sleep_for(1200ms);
        stopAt = device.RequestCount();
    }

    ORUExpStatus Status() {
        ORUExpStatus status = ORU_SNAP_BUSY;
        EXPECT_EQ(ORUGetExpStatus(id, &status), ORU_RC_OK);
        return status;
    }

    size_t stopAt = 0;
};

TEST_P(StoppedOverRealUsb, DeliversTheFrameExposedUntilTheStop) {
    StartAndWait();
    const auto stop = Timed([&] { EXPECT_EQ(ORUStopExposure(id), ORU_RC_OK); });
    ASSERT_EQ(Status(), ORU_SNAP_DONE) << "after a stop of " << stop.count() << " ms";
    RecordProperty("stopMs", static_cast<int>(stop.count()));

    Image image = BlankImage();
    ASSERT_EQ(ORUGetDataAfterExp(id, image.bytes.data(), static_cast<int32_t>(image.bytes.size())),
              ORU_RC_OK);
    // Some cameras give out their first row as a copy of a later one.
    EXPECT_TRUE(PatternFrameOf(image, image.width)) << "not a whole frame of the camera";

    ExpectEndedBeforeTheStreamStops(device.Requests(stopAt));
}

TEST_P(StoppedOverRealUsb, FailsWithinTheBoundOnASilentCamera) {
    StartAndWait();
    device.SetAnswering(false);
    const auto stop = Timed([&] { EXPECT_EQ(ORUStopExposure(id), ORU_RC_OK); });
    EXPECT_EQ(Status(), ORU_SNAP_ERROR);
    EXPECT_LT(stop, kSilentStop);
    EXPECT_LT(stop, kHungLimit + model.stopPauses) << "the stop took " << stop.count() << " ms";
    RecordProperty("stopMs", static_cast<int>(stop.count()));
    const auto close = Timed([&] { EXPECT_EQ(ORUCloseCamera(id), ORU_RC_OK); });
    EXPECT_LT(close, kHungLimit + model.closePauses) << "the close took " << close.count() << " ms";
    id = -1;
    device.SetAnswering(true);
}

// One camera of each capture thread that reads out a stopped long exposure.
constexpr Model Camera(const char* name, uint16_t productId, bool usb3 = true) {
    return {name, productId, usb3, false, 320, 240, ORU_PIX_8BIT, 0ms, 0ms};
}
// clang-format off
constexpr Model kEachReadOut[] = {
    Camera("Pine", pid::kPineMono),          Camera("PineApex", pid::kPineMonoApex),
    Camera("Holly", pid::kHollyMono),        Camera("Rowan", pid::kRowanColor),
    Camera("Larch", pid::kLarchColor),       Camera("Maple", pid::kMapleColor),
    Camera("Linden", pid::kLindenColor),     Camera("HemlockApex", pid::kHemlockMonoApex),
    Camera("Juniper", pid::kJuniperMono),    Camera("Cherry", pid::kCherryMono),
    Camera("Olive", pid::kOliveColor),       Camera("Myrtle", pid::kMyrtleColorApex),
    Camera("Poplar", pid::kPoplarMono),      Camera("Willow", pid::kWillowMonoApex),
    Camera("Ebony", pid::kEbonyColor),       Camera("Yew", pid::kYewColor),
    Camera("Quince", pid::kQuinceColor),     Camera("Oak", pid::kOakColor),
    Camera("Acacia", pid::kAcaciaMono),      Camera("Almond", pid::kAlmondColorApex),
    Camera("Hornbeam", pid::kHornbeamMono),  Camera("ElmFx3", pid::kElmMonoBrisk, false),
    Camera("ElmFx2", pid::kElmMono, false),  Camera("Ginkgo", pid::kGinkgoMono, false),
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Each, StoppedOverRealUsb, testing::ValuesIn(kEachReadOut),
                         [](const auto& each) { return each.param.name; });

}  // namespace
}  // namespace oru::test
