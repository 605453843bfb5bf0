// The parts of the controls that no simulated model reaches, on a camera that only keeps count.
#include <gmock/gmock.h>

#include "core/camera_base.h"

namespace oru {
namespace {

// It is never opened: the constructor fills in the model and the tests call the controls directly.
class CountingCamera : public CCameraBase {
public:
    explicit CountingCamera(const ModelInfo& info = {}) { InitModelInfo(info); }

    bool InitCamera() override { return true; }
    bool SetStartPos(int, int) override { return true; }
    bool SetGain(int, bool) override { return true; }
    bool SetExp(int64_t, bool) override {
        // Counted before the outcome is known, so a failed attempt counts too and only a skipped
        // request leaves the number as it was.
        ++exposureCalls;
        return exposureWorks;
    }
    void ProgramRegion(const Region&) override {}
    void WorkingFunc(const RunFlag&) override {}

    int exposureCalls = 0;
    bool exposureWorks = true;
};

TEST(CameraControls, AnExposureRequestIsSkippedOnlyWhenTheSameOneLastSucceeded) {
    // The second row repeats a success and is skipped; the third differs in the automatic flag
    // alone and is sent. The fifth repeats a failure, so it is sent again. The last equals the
    // latest success, but a failure came in between, so it is sent as well.
    const struct {
        int32_t us;
        bool isAuto, works;
        int calls;
    } steps[] = {
        {1000, false, true, 1}, {1000, false, true, 1}, {1000, true, true, 2},
        {2000, true, false, 3}, {2000, true, false, 4}, {1000, true, true, 5},
    };
    CountingCamera camera;
    for (const auto& step : steps) {
        camera.exposureWorks = step.works;
        EXPECT_EQ(camera.SetControlValue(ORU_CTL_EXPOSURE, step.us, step.isAuto),
                  step.works ? ORU_RC_OK : ORU_RC_FAILED);
        EXPECT_EQ(camera.exposureCalls, step.calls);
    }
}

TEST(CameraControls, ConversionGainFollowsTheSensorsKindOfGain) {
    // For Pine, 200 steps of 0.1 dB are a factor of 10, which takes 6 to 0.6. For Elm the 6 plays
    // no part: the value halves every 16 steps and runs straight between, so 80, midway from 72 to
    // 88, gives (0.25 + 0.125) / 2 = 0.1875. Past 88 it stays at 0.125.
    const struct {
        const char* name;
        int gain;
        float expected;
    } cases[] = {
        {"Pine", 0, 6},     {"Pine", 200, 0.6F},  {"Elm", 8, 4},
        {"Elm", 24, 2},     {"Elm", 40, 1},       {"Elm", 56, 0.5F},
        {"Elm", 72, 0.25F}, {"Elm", 80, 0.1875F}, {"Elm", 90, 0.125F},
    };
    for (const auto& c : cases) {
        CountingCamera camera({.name = {.pszDisplayName = c.name}, .fConvGain0 = 6});
        camera.iGain = c.gain;
        ORUCameraProperty property{};
        camera.GetCameraProperty(&property);
        EXPECT_FLOAT_EQ(property.fConvGain, c.expected) << c.name << " at " << c.gain;
    }
}

TEST(CameraControls, OptionalControlsTakeTheirPlacesInTheList) {
    const CountingCamera camera({.bCapGamma = true,
                                 .bCapOverclock = true,
                                 .bCapHardwareBin = true,
                                 .bCapPatternAdjust = true,
                                 .bCapAntiDew = true});
    // The order is checked as well as the members, and it is not numeric: 9 comes before 7, and 8
    // after 20.
    EXPECT_THAT(camera.BuildControlList(),
                testing::ElementsAre(0, 1, 2, 5, 6, 9, 7, 10, 11, 12, 13, 20, 8, 21));
}

TEST(CameraSettings, OnlyOneOfTheModelsOwnClocksIsTakenOn) {
    const std::pair<uint8_t, int> cases[] = {{48, 48}, {0, 24}, {47, 24}};
    for (const auto& [stored, expected] : cases) {
        CountingCamera camera({.iCMOSClk = 24, .otherClocks = {12, 48}});
        // The stored number has its low byte first. 48 is among the other clocks and is taken; 0
        // and 47 are not, so the clock stays at 24.
        camera.ApplySettings({{"Fclk", {StoredValue::Type::kDword, {stored, 0, 0, 0}}}});
        EXPECT_EQ(camera.iCMOSClk.Get(), expected);
    }
}

}  // namespace
}  // namespace oru
