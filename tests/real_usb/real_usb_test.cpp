// Pulled cables and hung cameras, through the system's libusb and an emulated kernel, on one camera
// of each shape of capture loop.
#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "real_usb/real_usb_fixture.h"
#include "sim/registers.h"
#include "support/control_values.h"

namespace oru::test {
namespace {

using namespace std::chrono_literals;

// ExpectPromptClose leaves id set, so the OpenAndConfigure inside ExpectBackInService also checks
// that the camera comes back on the ID it had before.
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
    // StartLongExposure puts a triggered model in ORU_CAPMODE_SW_LEVEL, where the exposure lasts
    // as long as the trigger. The untriggered models get no stop, so for them the exposure has to
    // notice the loss by itself.
    if (model.trigger) {
        ORUStopExposure(id);  // it would wait for its trigger without limit
    }
    // Starting at busy makes the wait depend on a real answer. A failing status call ends the wait
    // too, but the check for ORU_SNAP_ERROR then passes only if that call also wrote the status.
    // The 15 s lie well beyond the 5 s exposure, so one that ran its full length would be reported
    // with its true duration, not cut off by the wait.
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

// Here the stream is already off when the cable goes, so the second stop meets both a stopped
// capture and a missing device. Its result is left open; what counts is that the close after it
// stays prompt.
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
    // Stop and close share one budget: 1400 ms with the zero pauses of these models. If the stop
    // uses up the two time-outs, 1000 ms, the close has 400 ms left.
    EXPECT_LT(stop + close, kHungLimit + model.stopPauses + model.closePauses)
        << "the stop took " << stop.count() << " ms, the close " << close.count() << " ms";
    RecordProperty("stopMs", static_cast<int>(stop.count()));
    RecordProperty("closeMs", static_cast<int>(close.count()));

    // Answering again, it opens as before.
    device.SetAnswering(true);
    // id still holds the closed camera's ID, so this also checks that the ID is unchanged. The
    // stream started next is left running, and the fixture's destructor closes it.
    OpenAndConfigure();
    StartVideoWithFrames();
}

INSTANTIATE_TEST_SUITE_P(Each, RealUsb, testing::ValuesIn(kModels),
                         [](const auto& each) { return each.param.name; });

// A change of settings costs a hung camera one more time-out, and the cooler's thread may be in the
// middle of another.
constexpr auto kChangeLimit = 1500ms;

// A camera of each family, with a cooler where the family has one, and the sensor that sends the
// most requests for a change.
// clang-format off
constexpr Model kFamilies[] = {
    {"HollyApex",   pid::kHollyMonoApex,   true,  false, 640, 480, ORU_PIX_8BIT, 0ms, 0ms},
    {"JuniperApex", pid::kJuniperMonoApex, true,  false, 640, 480, ORU_PIX_8BIT, 0ms, 0ms},
    {"PoplarApex",  pid::kPoplarMonoApex,  true,  false, 640, 480, ORU_PIX_8BIT, 0ms, 0ms},
    {"AcaciaFrost", pid::kAcaciaMonoFrost, true,  false, 640, 480, ORU_PIX_8BIT, 0ms, 0ms},
    {"ElmFx2",      pid::kElmMono,         false, false, 640, 512, ORU_PIX_8BIT, 0ms, 0ms},
};
// clang-format on

class EachFamily : public RealUsb {
protected:
    bool Cooled() {
        ORUCameraProperty property{};
        EXPECT_EQ(ORUGetCameraPropertyByID(id, &property), ORU_RC_OK);
        return property.bCooled != 0;
    }

    // EXPECT, because ASSERT needs a function that returns void. A failed read is recorded and
    // gives whatever value holds, 0 if the call wrote nothing.
    int32_t Temperature() {
        int32_t value = 0;
        int32_t automatic = 0;
        EXPECT_EQ(ORUGetControlValue(id, ORU_CTL_TEMPERATURE, &value, &automatic), ORU_RC_OK);
        return value;
    }

    // What the camera got meanwhile, without the cooler's thread's readings.
    std::vector<sim::Request> Sent(const std::function<void()>& action) {
        const size_t first = device.RequestCount();
        action();
        std::vector<sim::Request> sent = device.Requests(first);
        std::erase_if(sent, [](const sim::Request& r) {
            return r.code == sim::kTemperature || r.code == sim::kThermistor;
        });
        return sent;
    }
};

// A suite of its own, so that it can take a shorter list of models: a test on EachFamily would
// also run on the Elm.
class CooledFamily : public EachFamily {};

// The camera is reopened so that the first reading comes straight after an initialisation. The 3 s
// give the cooler's thread time to take readings of its own; a first value that only those put
// right would differ from the second.
TEST_P(CooledFamily, ReadsItsTemperatureRightAfterInit) {
    OpenAndConfigure();
    ASSERT_TRUE(Cooled());
    ASSERT_EQ(ORUCloseCamera(id), ORU_RC_OK);
    ASSERT_EQ(ORUOpenCamera(id), ORU_RC_OK);
    ASSERT_EQ(ORUInitCamera(id), ORU_RC_OK);
    const int32_t first = Temperature();
    std::this_thread::sleep_for(3s);
    EXPECT_EQ(first, Temperature());
    EXPECT_EQ(first, 200);
}

TEST_P(EachFamily, ChangesOnAHungCameraReturnWithinASecondAndAHalf) {
    OpenAndConfigure();
    device.SetAnswering(false);
    const auto expectQuick = [&](const std::string& change, const std::function<void()>& call) {
        const auto took = Timed(call);
        EXPECT_LT(took, kChangeLimit) << change << " took " << took.count() << " ms";
    };
    for (const auto& [control, value] : MiddleOfEachControl(id)) {
        // Plain locals, since not every compiler lets a lambda capture a structured binding.
        const int type = control;
        const int32_t to = value;
        // The results are ignored, as a change may fail on a hung camera. The limit holds for each
        // call by itself, not for their sum.
        expectQuick("control " + std::to_string(type),
                    [&] { ORUSetControlValue(id, type, to, 0); });
    }
    expectQuick("the region", [&] { ORUSetROIFormat(id, 160, 120, 2, ORU_PIX_8BIT); });
    expectQuick("the start", [&] { ORUSetStartPos(id, 16, 8); });
    expectQuick("the mode", [&] { ORUSetCameraMode(id, ORU_CAPMODE_EXT_EDGE); });
    const auto close = Timed([&] { EXPECT_EQ(ORUCloseCamera(id), ORU_RC_OK); });
    EXPECT_LT(close, kHungLimit) << "the close took " << close.count() << " ms";
    id = -1;
}

TEST_P(EachFamily, AnsweringAgainTakesTheNextChangeWhole) {
    OpenAndConfigure();
    const auto changes = [&] {
        return Sent([&] {
            EXPECT_EQ(ORUSetControlValue(id, ORU_CTL_GAIN, 20, 0), ORU_RC_OK);
            EXPECT_EQ(ORUSetROIFormat(id, 320, 240, 2, model.type), ORU_RC_OK);
        });
    };
    const std::vector<sim::Request> whole = changes();
    // Gain and region move away from what changes() sets, so that its second run has as much to
    // change as the first.
    ASSERT_EQ(ORUSetControlValue(id, ORU_CTL_GAIN, 10, 0), ORU_RC_OK);
    ASSERT_EQ(ORUSetROIFormat(id, model.width, model.height, 1, model.type), ORU_RC_OK);
    device.SetAnswering(false);
    ORUSerialNumber serial{};
    // Two failed requests are what marks the camera as no longer answering. The second run of
    // changes() then shows that this mark does not outlast the silence and hold requests back.
    EXPECT_NE(ORUGetSerialNumber(id, &serial), ORU_RC_OK);
    EXPECT_NE(ORUGetSerialNumber(id, &serial), ORU_RC_OK);
    device.SetAnswering(true);

    const std::vector<sim::Request> again = changes();
    // The comparison below fails on unequal lengths too, but this one prints both counts.
    EXPECT_EQ(again.size(), whole.size());
    EXPECT_TRUE(std::ranges::equal(again, whole, [](const sim::Request& a, const sim::Request& b) {
        return a.code == b.code && a.value == b.value && a.index == b.index && a.data == b.data;
    }));
}

INSTANTIATE_TEST_SUITE_P(Silent, EachFamily, testing::ValuesIn(kFamilies),
                         [](const auto& each) { return each.param.name; });

// All but the Elm family have a cooler.
std::vector<Model> CooledFamilies() {
    std::vector<Model> cooled;
    // Filters by product ID, not by family: of the five entries it drops ElmFx2 and keeps four.
    // Another Elm with its own ID, such as pid::kElmMonoBrisk, would pass and has to be excluded
    // here as well.
    std::ranges::copy_if(kFamilies, std::back_inserter(cooled),
                         [](const Model& family) { return family.productId != pid::kElmMono; });
    return cooled;
}

INSTANTIATE_TEST_SUITE_P(Silent, CooledFamily, testing::ValuesIn(CooledFamilies()),
                         [](const auto& each) { return each.param.name; });

}  // namespace
}  // namespace oru::test
