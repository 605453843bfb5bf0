// Pulled cables and hung cameras, through the system's libusb and an emulated kernel, on one camera
// of each shape of capture loop.
#include "real_usb/real_usb_fixture.h"

namespace oru::test {
namespace {

using namespace std::chrono_literals;

TEST_P(RealUsb, UnpluggedDuringVideo) {
    OpenAndConfigure();
    StartVideoWithFrames();
    device.Unplug();
    ORUStopVideoCapture(id);  // whatever it answers
    ExpectPromptClose();
    ExpectBackInService();
}

TEST_P(RealUsb, UnpluggedDuringAnExposure) {
    OpenAndConfigure();
    StartLongExposure();
    device.Unplug();
    if (model.trigger) {
        ORUStopExposure(id);  // it would wait for its trigger without limit
    }
    ORUExpStatus status = ORU_SNAP_BUSY;
    const auto ended = Timed([&] {
        WaitUntil(
            [&] { return ORUGetExpStatus(id, &status) != ORU_RC_OK || status != ORU_SNAP_BUSY; },
            15s);
    });
    EXPECT_EQ(status, ORU_SNAP_ERROR) << "after " << ended.count() << " ms";
    // Well before the 5 s that the exposure would have lasted.
    EXPECT_LT(ended, 2s);
    RecordProperty("exposureEndMs", static_cast<int>(ended.count()));
    ExpectPromptClose();
    ExpectBackInService();
}

TEST_P(RealUsb, UnpluggedWhenIdleAfterACapture) {
    OpenAndConfigure();
    StartVideoWithFrames();
    EXPECT_EQ(ORUStopVideoCapture(id), ORU_RC_OK);
    device.Unplug();
    ORUStopVideoCapture(id);
    ExpectPromptClose();
    ExpectBackInService();
}

TEST_P(RealUsb, HungDuringVideo) {
    OpenAndConfigure();
    StartVideoWithFrames();
    device.SetAnswering(false);
    const auto stop = Timed([&] { ORUStopVideoCapture(id); });
    const auto close = Timed([&] { EXPECT_EQ(ORUCloseCamera(id), ORU_RC_OK); });
    EXPECT_LT(stop + close, kHungLimit + model.stopPauses + model.closePauses)
        << "the stop took " << stop.count() << " ms, the close " << close.count() << " ms";
    RecordProperty("stopMs", static_cast<int>(stop.count()));
    RecordProperty("closeMs", static_cast<int>(close.count()));

    // Answering again, it opens as before.
    device.SetAnswering(true);
    OpenAndConfigure();
    StartVideoWithFrames();
}

INSTANTIATE_TEST_SUITE_P(Each, RealUsb, testing::ValuesIn(kModels),
                         [](const auto& each) { return each.param.name; });

}  // namespace
}  // namespace oru::test
