#include <sstream>

#include "cameras/elm/balsa_models.h"
#include "cameras/elm/beech_models.h"
#include "cameras/elm/elm_models.h"
#include "support/camera_test.h"
#include "unit/firmware/dummy_firmware.h"

namespace oru::test {
namespace {

// An Elm Mono that carries the Elm Color's image, which is not for it.
constexpr Fx2Edition kMixedUp = With(CCameraElmMono::kEdition, [](Fx2Edition& e) {
    e.controller.image = &FirmwareImages::g_ElmColorFX2Image;
});
struct MixedUp : ElmFx2Camera {
    MixedUp() : ElmFx2Camera(kMixedUp) {}
};

class Fx2OpeningTest : public CameraTest {
protected:
    Fx2OpeningTest() { loadsFirmware = true; }

    static bool WasTouched(const sim::Camera& device) {
        return device.Count().portResets > 0 ||
               std::ranges::count(device.Requests(), 0xA0, &sim::Request::code) > 0;
    }

    bool Holds(const std::vector<uint8_t>& image) const {
        return std::ranges::equal(image,
                                  std::span<const uint8_t>(camera.Eeprom()).first(image.size()));
    }
};

TEST_F(Fx2OpeningTest, OnlyFirmwareThatIsTooOldIsReplaced) {
    const DummyFirmware firmware;
    const struct {
        uint16_t productId;
        uint8_t version;
        size_t imageBytes;  // 0: no update
    } cases[] = {
        {pid::kElmColor, 47, 4265},  {pid::kElmMono, 2, 4238},  {pid::kElmMono, 3, 0},
        {pid::kGinkgoMono, 0, 4299}, {pid::kGinkgoMono, 16, 0}, {pid::kBalsaColor, 0, 4346},
        {pid::kBalsaColor, 1, 0},    {pid::kBeechMono, 0, 0},   {pid::kElmMonoPico, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.productId << ", version " << int{c.version});
        Open({.productId = c.productId, .firmware = c.version});
        EXPECT_EQ(WasTouched(camera), c.imageBytes > 0);
        EXPECT_TRUE(c.imageBytes == 0 || Holds(DummyImage(c.productId, c.imageBytes)));
        SingleExposure();
        Close();
        camera.Unplug();
    }
}

TEST_F(Fx2OpeningTest, TheUpdatedCameraIsTheOneThatIsOpenedAgain) {
    const DummyFirmware firmware;
    const sim::Camera first = Plug({.productId = pid::kElmMono, .firmware = 1});
    Plug({.productId = pid::kElmMono, .firmware = 1});
    CCameraElmMono second;
    ASSERT_TRUE(second.OpenCamera(2));
    EXPECT_EQ(second.ucFirmwareVer, 48);
    EXPECT_EQ(camera.Count().openHandles, 1);
    EXPECT_EQ(first.Count().opens, 0);
}

TEST_F(Fx2OpeningTest, AFailedWriteStillOpensTheCamera) {
    const DummyFirmware firmware;
    Plug({.productId = pid::kElmColor, .firmware = 1}).CorruptWrites(sim::kAlways);
    EXPECT_TRUE(CCameraElmColor().OpenCamera(1));
    EXPECT_FALSE(Holds(DummyImage(pid::kElmColor, 4265)));
}

TEST_F(Fx2OpeningTest, NothingIsWrittenWithoutImagesOrAVersionOrWithAnotherModelsImage) {
    Plug({.productId = pid::kElmMono, .firmware = 1});
    EXPECT_TRUE(CCameraElmMono().OpenCamera(1));

    const DummyFirmware firmware;
    camera.FailRequests({.code = 0xAD, .count = 1});
    EXPECT_TRUE(CCameraElmMono().OpenCamera(1));

    EXPECT_TRUE(MixedUp().OpenCamera(1));
    EXPECT_FALSE(WasTouched(camera));
}

#ifndef _WIN32  // on Windows the log goes to the debugger
// It tells whoever built the library which file to look at.
TEST_F(Fx2OpeningTest, AFailedUpdateNamesTheImage) {
    const auto updateLine = [](CCameraBase&& model) {
        g_bDebugPrint = true;
        testing::internal::CaptureStderr();
        model.OpenCamera(1);
        g_bDebugPrint = false;
        std::istringstream log(testing::internal::GetCapturedStderr());
        for (std::string line; std::getline(log, line);) {
            if (line.find("FW update") != std::string::npos) {
                return line;
            }
        }
        return std::string();
    };
    const sim::Camera elmMono = Plug({.productId = pid::kElmMono, .firmware = 1});
    EXPECT_EQ(updateLine(CCameraElmMono()),
              "[CCameraElmMono::OpenCamera]: FW update failed: elm_mono.bin is not built in");
    const DummyFirmware firmware;
    EXPECT_EQ(
        updateLine(MixedUp()),
        "[CCameraElmMono::OpenCamera]: FW update failed: elm_color.bin is for another camera");
    elmMono.CorruptWrites(sim::kAlways);
    EXPECT_EQ(updateLine(CCameraElmMono()),
              "[CCameraElmMono::OpenCamera]: FW update failed: "
              "elm_mono.bin did not verify in the EEPROM");
}
#endif

TEST_F(Fx2OpeningTest, RebrandedCamerasCountAndGiveTheirOwnNames) {
    for (const uint16_t productId :
         {pid::kBeechMono, pid::kBeechColorA, pid::kBeechMonoB, pid::kBalsaColorA}) {
        Plug(productId);
    }
    const auto nameOf = [](CCameraBase&& model, int ordinal) -> std::string {
        return model.OpenCamera(ordinal) ? model.model.name.pszDisplayName : "";
    };
    EXPECT_EQ(nameOf(CCameraBeechMono(), 1), "KYR ORUBeechMono");
    EXPECT_EQ(nameOf(CCameraBeechMono(), 2), "HEXAVIS ORUBeechMono-B");
    EXPECT_EQ(nameOf(CCameraBeechMono(), 3), "");
    EXPECT_EQ(nameOf(CCameraBeechColor(), 1), "HEXAVIS ORUBeechColor-A");
    EXPECT_EQ(nameOf(CCameraBalsaColor(), 1), "KYR ORUBalsaColor-A");
}

}  // namespace
}  // namespace oru::test
