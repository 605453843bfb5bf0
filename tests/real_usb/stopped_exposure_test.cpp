// A long single exposure stopped part way, through the system's libusb and an emulated kernel, on
// one camera of each shape of capture loop that times its long exposures itself.
#include <vector>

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
    EXPECT_TRUE(FrameOf(image)) << "not a whole frame of the camera";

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

std::vector<Model> FreeRunning() {
    std::vector<Model> models;
    std::ranges::copy_if(kModels, std::back_inserter(models),
                         [](const Model& m) { return !m.trigger; });
    return models;
}

INSTANTIATE_TEST_SUITE_P(Each, StoppedOverRealUsb, testing::ValuesIn(FreeRunning()),
                         [](const auto& each) { return each.param.name; });

}  // namespace
}  // namespace oru::test
