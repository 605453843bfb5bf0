// The text of a settings file. If it holds a value "Model", its first byte chooses a model, and a
// camera of that model has to come up with these settings and deliver video.
#include <algorithm>

#include "api/model_factory.h"
#include "fuzz/targets.h"
#include "platform/settings_text.h"
#include "sim/sim.h"
#include "support/private_settings.h"

namespace oru::fuzz {
namespace {

constexpr Region kRegion{320, 240, 1, FMT_8BIT};
constexpr int kFrameWaitMs = 20'000;

// A simulated camera, and an object for it that has loaded the given settings.
struct Rig {
    Rig(uint16_t productId, const StoredValues& values) {
        test::DropPrivateSettings();
        test::UsePrivateSettings();
        factoryFresh = CreateCameraByPID(productId);
        WriteStoredValues(factoryFresh->model.name.pszShortName, values);
        sim::Plug({.productId = productId});
        camera = CreateCameraByPID(productId);
    }
    ~Rig() {
        camera->CloseCamera();
        sim::UnplugAll();
        g_bDebugPrint = false;
    }

    std::unique_ptr<CCameraBase> factoryFresh;
    std::unique_ptr<CCameraBase> camera;
};

int32_t ValueOf(CCameraBase& camera, int control) {
    int32_t value = 0;
    bool isAuto = false;
    camera.GetControlValue(control, &value, &isAuto);
    return value;
}

// A model's own start value may lie outside a control's range.
void CheckControls(CCameraBase& camera, CCameraBase& factoryFresh) {
    for (const int control : camera.BuildControlList()) {
        if (control != ORU_CTL_TEMPERATURE) {
            const int32_t value = ValueOf(camera, control);
            Require(value == camera.LimitToRange(control, value) ||
                        value == ValueOf(factoryFresh, control),
                    "every control is within its range");
        }
    }
}

void CheckVideo(CCameraBase& camera) {
    Require(camera.SetResolution(kRegion), "the camera takes a region");
    std::vector<uint8_t> image(camera.GetGeometry().ImageBytes());
    Require(camera.StartCapture(false) && camera.GetImage(image, kFrameWaitMs),
            "the camera delivers video");
}

}  // namespace

bool FuzzSettings(Bytes input) {
    const StoredValues values = ParseSettingsText(std::string(input.begin(), input.end()));
    const auto same = [](const auto& a, const auto& b) {
        return a.first == b.first && a.second.type == b.second.type &&
               a.second.bytes == b.second.bytes;
    };
    Require(std::ranges::equal(values, ParseSettingsText(FormatSettingsText(values)), same),
            "what was read survives being written and read again");

    const auto model = values.find("Model");
    if (model == values.end() || model->second.bytes.empty()) {
        return false;
    }
    const Rig rig(g_iSupportedPID[model->second.bytes[0] % g_iSupportedPID.size()], values);
    Require(rig.camera->OpenCamera(1) && rig.camera->Initialise(), "the camera comes up");
    CheckControls(*rig.camera, *rig.factoryFresh);
    CheckVideo(*rig.camera);
    return true;
}

}  // namespace oru::fuzz
