// Every model, through the exported functions. A new model joins with one row.
#include <algorithm>
#include <cctype>
#include <string>

#include "api/expected_image.h"
#include "api/model_row.h"
#include "support/camera_test.h"

namespace oru::test {
namespace {

using testing::ElementsAreArray;

// Product ID, display name, width, height, pixel pitch, converter bits, bins, traits; and where
// they apply, a Bayer layout other than RGGB and the sensor's share of each bin.
// clang-format off
const std::vector<ModelRow> kModels = {
    // Pine family
    {pid::kAspenColor, "KYR ORUAspenColor", 640, 480, 4.8, 12, {1}, kColor, ORU_CFA_RGGB, {1}},
    {pid::kAspenMono, "KYR ORUAspenMono", 640, 480, 4.8, 12, {1}, kMono, ORU_CFA_RGGB, {1}},
    {pid::kHazelColor, "KYR ORUHazelColor", 1944, 1224, 2.8, 12, {1, 2}, kColor, ORU_CFA_GBRG},
    {pid::kHollyColor, "KYR ORUHollyColor", 3096, 2080, 2.4, 14, {1, 2, 3, 4}, kColor, ORU_CFA_RGGB, {1, 2, 1, 2}},
    {pid::kHollyColorApex, "KYR ORUHollyColor-Apex", 3096, 2080, 2.4, 14, {1, 2, 3, 4}, kColor | kCooled, ORU_CFA_RGGB, {1, 2, 1, 2}},
    {pid::kHollyColorFrost, "KYR ORUHollyColor-Frost", 3096, 2080, 2.4, 14, {1, 2, 3, 4}, kColor | kCooled, ORU_CFA_RGGB, {1, 2, 1, 2}},
    {pid::kHollyMono, "KYR ORUHollyMono", 3096, 2080, 2.4, 14, {1, 2, 3, 4}, kMono, ORU_CFA_RGGB, {1, 2, 1, 2}},
    {pid::kHollyMonoApex, "KYR ORUHollyMono-Apex", 3096, 2080, 2.4, 14, {1, 2, 3, 4}, kMono | kCooled, ORU_CFA_RGGB, {1, 2, 1, 2}},
    {pid::kHollyMonoFrost, "KYR ORUHollyMono-Frost", 3096, 2080, 2.4, 14, {1, 2, 3, 4}, kMono | kCooled, ORU_CFA_RGGB, {1, 2, 1, 2}},
    {pid::kLarchColor, "KYR ORULarchColor", 1944, 1224, 3.75, 12, {1, 2}, kColor, ORU_CFA_RGGB, {1, 2}},
    {pid::kLarchColorFrost, "KYR ORULarchColor-Frost", 1944, 1224, 3.75, 12, {1, 2}, kColor | kCooled, ORU_CFA_RGGB, {1, 2}},
    {pid::kLaurelColor, "KYR ORULaurelColor", 1304, 976, 3.75, 12, {1, 2}, kColor, ORU_CFA_RGGB, {1, 2}},
    {pid::kLaurelColorFrost, "KYR ORULaurelColor-Frost", 1304, 976, 3.75, 12, {1, 2}, kColor | kCooled, ORU_CFA_RGGB, {1, 2}},
    {pid::kLindenColor, "KYR ORULindenColor", 4072, 3040, 1.85, 12, {1, 2, 3, 4}, kColor},
    {pid::kMapleColor, "KYR ORUMapleColor", 2064, 1544, 3.45, 12, {1, 2, 3, 4}, kColor},
    {pid::kPineColor, "KYR ORUPineColor", 1936, 1096, 2.9, 12, {1, 2}, kColor},
    {pid::kPineColorApex, "KYR ORUPineColor-Apex", 1936, 1096, 2.9, 12, {1, 2}, kColor | kCooled},
    {pid::kPineColorFrost, "KYR ORUPineColor-Frost", 1936, 1096, 2.9, 12, {1, 2}, kColor | kCooled},
    {pid::kPineMono, "KYR ORUPineMono", 1936, 1096, 2.9, 12, {1, 2}, kMono},
    {pid::kPineMonoApex, "KYR ORUPineMono-Apex", 1936, 1096, 2.9, 12, {1, 2}, kMono | kCooled},
    {pid::kPineMonoFrost, "KYR ORUPineMono-Frost", 1936, 1096, 2.9, 12, {1, 2}, kMono | kCooled},
    {pid::kPineMonoPico, "KYR ORUPineMono Pico", 1936, 1096, 2.9, 12, {1, 2}, kMono | kUsb2},
    {pid::kRowanColor, "KYR ORURowanColor", 1936, 1096, 3.75, 12, {1, 2}, kColor},
    {pid::kRowanColorApex, "KYR ORURowanColor-Apex", 1936, 1096, 3.75, 12, {1, 2}, kColor | kCooled | kNoGuidePort},
    {pid::kRowanColorFrost, "KYR ORURowanColor-Frost", 1936, 1096, 3.75, 12, {1, 2}, kColor | kCooled},
    {pid::kSpruceColor, "KYR ORUSpruceColor", 1936, 1096, 2.9, 12, {1, 2}, kColor},
    {pid::kSpruceColorApex, "KYR ORUSpruceColor Apex", 1936, 1096, 2.9, 12, {1, 2}, kColor | kCooled},

    // Juniper family
    {pid::kCherryMono, "KYR ORUCherryMono", 1608, 1104, 9.0, 12, {1, 2}, kMono},
    {pid::kCherryMonoApex, "KYR ORUCherryMono Apex", 1608, 1104, 9.0, 12, {1, 2}, kMono | kCooled | kNoGuidePort},
    {pid::kHemlockColor, "KYR ORUHemlockColor", 1936, 1216, 5.86, 12, {1, 2}, kColor},
    {pid::kHemlockColorApex, "KYR ORUHemlockColor-Apex", 1936, 1216, 5.86, 12, {1, 2}, kColor | kCooled | kNoGuidePort},
    {pid::kHemlockColorFrost, "KYR ORUHemlockColor-Frost", 1936, 1216, 5.86, 12, {1, 2}, kColor | kCooled},
    {pid::kHemlockMono, "KYR ORUHemlockMono", 1936, 1216, 5.86, 12, {1, 2}, kMono},
    {pid::kHemlockMonoApex, "KYR ORUHemlockMono-Apex", 1936, 1216, 5.86, 12, {1, 2}, kMono | kCooled},
    {pid::kHemlockMonoFrost, "KYR ORUHemlockMono-Frost", 1936, 1216, 5.86, 12, {1, 2}, kMono | kCooled},
    {pid::kHemlockMonoPico, "KYR ORUHemlockMono Pico", 1936, 1216, 5.86, 12, {1, 2}, kMono | kUsb2},
    {pid::kJuniperColor, "KYR ORUJuniperColor", 5496, 3672, 2.4, 12, {1, 2, 3, 4}, kColor, ORU_CFA_RGGB, {1, 2, 3, 2}},
    {pid::kJuniperColorApex, "KYR ORUJuniperColor Apex", 5496, 3672, 2.4, 12, {1, 2, 3, 4}, kColor | kCooled | kNoGuidePort, ORU_CFA_RGGB, {1, 2, 3, 2}},
    {pid::kJuniperDuo, "KYR ORUJuniperDuo", 5496, 3672, 2.4, 12, {1, 2, 3, 4}, kMono | kCooled | kNoGuidePort, ORU_CFA_RGGB, {1, 2, 3, 2}},
    {pid::kJuniperMono, "KYR ORUJuniperMono", 5496, 3672, 2.4, 12, {1, 2, 3, 4}, kMono, ORU_CFA_RGGB, {1, 2, 3, 2}},
    {pid::kJuniperMonoApex, "KYR ORUJuniperMono Apex", 5496, 3672, 2.4, 12, {1, 2, 3, 4}, kMono | kCooled | kNoGuidePort, ORU_CFA_RGGB, {1, 2, 3, 2}},
    {pid::kMyrtleColorApex, "KYR ORUMyrtleColor Apex", 5320, 3956, 3.3, 12, {1, 2, 3, 4}, kColor | kCooled | kNoGuidePort},
    {pid::kOliveColor, "KYR ORUOliveColor", 1456, 1088, 3.45, 12, {1, 2}, kColor},
    {pid::kOliveColorApex, "KYR ORUOliveColor Apex", 728, 544, 3.45, 12, {1, 2}, kColor | kCooled | kNoGuidePort},

    // Poplar family
    {pid::kChestnutColorApex, "KYR ORUChestnutColor Apex", 9576, 6388, 3.76, 16, {1, 2, 3, 4}, kColor | kCooled | kNoGuidePort, ORU_CFA_RGGB, {1, 2, 3, 2}},
    {pid::kChestnutMonoApex, "KYR ORUChestnutMono Apex", 9576, 6388, 3.76, 16, {1, 2, 3, 4}, kMono | kCooled | kNoGuidePort, ORU_CFA_RGGB, {1, 2, 3, 2}},
    {pid::kEbonyColor, "KYR ORUEbonyColor", 1920, 1080, 3.8, 12, {1, 2, 3, 4}, kColor | kCooled, ORU_CFA_GRBG},
    {pid::kMagnoliaColorApex, "KYR ORUMagnoliaColor Apex", 6072, 4042, 5.94, 14, {1, 2, 3, 4}, kColor | kCooled | kNoGuidePort, ORU_CFA_RGGB, {1, 2, 1, 2}},
    {pid::kOakColor, "KYR ORUOakColor", 6032, 4032, 3.91, 14, {1, 2}, kColor, ORU_CFA_RGGB, {1, 2}},
    {pid::kOakColorApex, "KYR ORUOakColor Apex", 6032, 4032, 3.91, 14, {1, 2}, kColor | kCooled | kNoGuidePort, ORU_CFA_RGGB, {1, 2}},
    {pid::kPoplarColor, "KYR ORUPoplarColor", 4144, 2822, 4.63, 14, {1, 2, 3, 4}, kColor},
    {pid::kPoplarColorApex, "KYR ORUPoplarColor Apex", 4144, 2822, 4.63, 14, {1, 2, 3, 4}, kColor | kCooled | kNoGuidePort},
    {pid::kPoplarMono, "KYR ORUPoplarMono", 4144, 2822, 4.63, 14, {1, 2, 3, 4}, kMono},
    {pid::kPoplarMonoApex, "KYR ORUPoplarMono Apex", 4144, 2822, 4.63, 14, {1, 2, 3, 4}, kMono | kCooled | kNoGuidePort},
    {pid::kQuinceColor, "KYR ORUQuinceColor", 3840, 2160, 2.0, 12, {1, 2, 3, 4}, kColor | kNoGuidePort},
    {pid::kQuinceColorApex, "KYR ORUQuinceColor Apex", 3840, 2160, 2.0, 12, {1, 2, 3, 4}, kColor | kCooled | kNoGuidePort},
    {pid::kRedwoodColorApex, "KYR ORURedwoodColor Apex", 6248, 4176, 3.76, 16, {1, 2, 3, 4}, kColor | kCooled | kNoGuidePort, ORU_CFA_RGGB, {1, 2, 3, 2}},
    {pid::kSumacColor, "KYR ORUSumacColor", 2688, 1520, 2.9, 12, {1, 2, 3, 4}, kColor | kNoGuidePort},
    {pid::kSumacColorApex, "KYR ORUSumacColor Apex", 2688, 1520, 2.9, 12, {1, 2, 3, 4}, kColor | kCooled | kNoGuidePort},
    {pid::kTeakColorApex, "KYR ORUTeakColor Apex", 1920, 1080, 5.8, 12, {1, 2}, kColor | kCooled | kNoGuidePort},
    {pid::kWalnutColor, "KYR ORUWalnutColor", 3864, 2180, 2.9, 12, {1, 2, 3, 4}, kColor | kNoGuidePort, ORU_CFA_RGGB, {1, 2, 1, 2}},
    {pid::kWalnutColorApex, "KYR ORUWalnutColor Apex", 3864, 2180, 2.9, 12, {1, 2, 3, 4}, kColor | kCooled | kNoGuidePort, ORU_CFA_RGGB, {1, 2, 1, 2}},
    {pid::kWillowMonoApex, "KYR ORUWillowMono Apex", 8288, 5644, 2.315, 12, {1, 2, 3, 4}, kMono | kCooled | kNoGuidePort},
    {pid::kYewColor, "KYR ORUYewColor", 3008, 3008, 3.76, 14, {1, 2, 3, 4}, kColor | kNoGuidePort, ORU_CFA_RGGB, {1, 2, 3, 2}},
    {pid::kYewColorApex, "KYR ORUYewColor Apex", 3008, 3008, 3.76, 14, {1, 2, 3, 4}, kColor | kCooled | kNoGuidePort, ORU_CFA_RGGB, {1, 2, 3, 2}},

    // Acacia family
    {pid::kAlmondColorApex, "KYR ORUAlmondColor Apex", 6032, 4032, 5.97, 14, {1, 2, 3, 4}, kColor | kCooled | kNoGuidePort, ORU_CFA_RGGB, {1, 1, 3, 1}},
    {pid::kBirchColor, "KYR ORUBirchColor-Frost", 4944, 3284, 4.78, 14, {1, 2, 3, 4}, kColor | kCooled | kNoGuidePort, ORU_CFA_RGGB, {1, 1, 3, 1}},
    {pid::kBirchColorApex, "KYR ORUBirchColor Apex", 4944, 3284, 4.78, 14, {1, 2, 3, 4}, kColor | kCooled | kNoGuidePort, ORU_CFA_RGGB, {1, 1, 3, 1}},
    {pid::kCedarColorApex, "KYR ORUCedarColor Apex", 7376, 4928, 4.88, 14, {1, 2, 3, 4}, kColor | kCooled | kNoGuidePort, ORU_CFA_RGGB, {1, 1, 3, 1}},
    {pid::kAcaciaColor, "KYR ORUAcaciaColor", 4656, 3520, 3.8, 12, {1, 2, 3, 4}, kColor, ORU_CFA_GRBG, {1, 2, 3, 2}},
    {pid::kAcaciaColorApex, "KYR ORUAcaciaColor Apex", 4656, 3520, 3.8, 12, {1, 2, 3, 4}, kColor | kCooled, ORU_CFA_GRBG, {1, 2, 3, 2}},
    {pid::kAcaciaColorFrost, "KYR ORUAcaciaColor-Frost", 4656, 3520, 3.8, 12, {1, 2, 3, 4}, kColor | kCooled, ORU_CFA_GRBG, {1, 2, 3, 2}},
    {pid::kAcaciaDuo, "KYR ORUAcaciaDuo", 4656, 3520, 3.8, 12, {1, 2, 3, 4}, kMono | kCooled, ORU_CFA_GRBG, {1, 2, 3, 2}},
    {pid::kAcaciaMono, "KYR ORUAcaciaMono", 4656, 3520, 3.8, 12, {1, 2, 3, 4}, kMono, ORU_CFA_GRBG, {1, 2, 3, 2}},
    {pid::kAcaciaMonoApex, "KYR ORUAcaciaMono Apex", 4656, 3520, 3.8, 12, {1, 2, 3, 4}, kMono | kCooled, ORU_CFA_GRBG, {1, 2, 3, 2}},
    {pid::kAcaciaMonoFrost, "KYR ORUAcaciaMono-Frost", 4656, 3520, 3.8, 12, {1, 2, 3, 4}, kMono | kCooled, ORU_CFA_GRBG, {1, 2, 3, 2}},
    {pid::kHornbeamMono, "KYR ORUHornbeamMono", 7912, 5436, 2.8, 12, {1, 2, 3, 4}, kMono},

    // Elm family
    {pid::kAlderColor, "KYR ORUAlderColor", 640, 480, 6.0, 12, {1}, kColor | kUsb2 | kNo16Bit, ORU_CFA_BGGR},
    {pid::kBalsaColor, "KYR ORUBalsaColor", 728, 512, 5.6, 12, {1, 2}, kColor | kUsb2 | kNo16Bit, ORU_CFA_GRBG},
    {pid::kBeechColor, "KYR ORUBeechColor", 752, 480, 6.0, 12, {1}, kColor | kUsb2 | kNo16Bit, ORU_CFA_BGGR},
    {pid::kBeechMono, "KYR ORUBeechMono", 752, 480, 6.0, 12, {1}, kMono | kUsb2 | kNo16Bit},
    {pid::kElmColor, "KYR ORUElmColor", 1280, 960, 3.75, 12, {1, 2}, kColor | kUsb2, ORU_CFA_GRBG},
    {pid::kElmColorBrisk, "KYR ORUElmColor-Brisk", 1280, 960, 3.75, 12, {1, 2}, kColor, ORU_CFA_GRBG},
    {pid::kElmColorPico, "KYR ORUElmColor Pico", 1280, 960, 3.75, 12, {1, 2}, kColor | kUsb2, ORU_CFA_GRBG},
    {pid::kElmMono, "KYR ORUElmMono", 1280, 960, 3.75, 12, {1, 2}, kMono | kUsb2},
    {pid::kElmMonoBrisk, "KYR ORUElmMono-Brisk", 1280, 960, 3.75, 12, {1, 2}, kMono},
    {pid::kElmMonoPico, "KYR ORUElmMono Pico", 1280, 960, 3.75, 12, {1, 2}, kMono | kUsb2},
    {pid::kGinkgoMono, "KYR ORUGinkgoMono", 1280, 1024, 5.2, 12, {1, 2}, kMono | kUsb2},
};
// clang-format on

// Small, and a multiple of 1024 pixels, as the USB 2.0 cameras need.
constexpr int kWidth = 64;
constexpr int kHeight = 32;

std::vector<int> ImageTypesOf(const ModelRow& model) {
    std::vector<int> types{ORU_PIX_8BIT};
    if (model.Is(kColor)) {
        types.insert(types.end(), {ORU_PIX_BGR24, ORU_PIX_LUMA8});
    }
    if (!model.Is(kNo16Bit)) {
        types.push_back(ORU_PIX_16BIT);
    }
    return types;
}

template <size_t size>
std::vector<int> Until(const int32_t (&list)[size], int end) {
    return {list, std::ranges::find(list, end)};
}

class ModelTest : public CameraTest {
protected:
    void OpenWithNeutralControls(const ModelRow& model) {
        Open({.productId = model.productId, .usb3 = !model.Is(kUsb2)});
        Set(ORU_CTL_EXPOSURE, 1000);
        Set(ORU_CTL_WB_R, 50);
        Set(ORU_CTL_WB_B, 50);
    }

    bool Lists(ORUControlID control) const {
        int32_t count = 0;
        EXPECT_EQ(ORUGetNumOfControls(id, &count), ORU_RC_OK);
        ORUControlCaps caps{};
        for (int index = 0; ORUGetControlCaps(id, index, &caps) == ORU_RC_OK; ++index) {
            if (caps.iCtlID == control) {
                return true;
            }
        }
        return false;
    }

    // The image must be right, and must have been exposed during `capture`.
    void ExpectFresh(const ModelRow& model, int softwareBin, const char* what,
                     const std::function<Image()>& capture) {
        const uint32_t first = camera.Count().frames;
        const std::optional<uint32_t> frame = FrameShownBy(capture(), model, softwareBin);
        ASSERT_TRUE(frame) << what << " has wrong pixels";
        EXPECT_LT((*frame - first) % sim::kPatternPeriod, camera.Count().frames - first)
            << what << " is stale";
    }

    void ExpectRightImages(const ModelRow& model, ORUImgType type, int bin, int sensorBin) {
        SCOPED_TRACE(testing::Message() << "type " << type << ", bin " << bin);
        SetRegion(kWidth, kHeight, bin, type);
        ExpectFresh(model, bin / sensorBin, "video", [&] { return VideoFrame(); });
        StopVideo();
        ExpectFresh(model, bin / sensorBin, "the exposure", [&] { return SingleExposure(); });
    }
};

class EveryModel : public ModelTest, public testing::WithParamInterface<size_t> {
protected:
    void ExpectProperties() const {
        const ORUCameraProperty property = Property();
        EXPECT_STREQ(property.szModelName, model.displayName);
        EXPECT_EQ(property.iMaxWidth, model.width);
        EXPECT_EQ(property.iMaxHeight, model.height);
        EXPECT_DOUBLE_EQ(property.dPixelPitchUm, model.pixelUm);
        EXPECT_EQ(property.iADCBits, model.adcBits);
        EXPECT_EQ(property.bColorSensor, model.Is(kColor));
        EXPECT_EQ(property.bCooled, model.Is(kCooled));
        EXPECT_EQ(property.bUSB3Device, !model.Is(kUsb2));
        EXPECT_EQ(property.bGuidePort, !model.Is(kNoGuidePort));
        EXPECT_THAT(Until(property.iBinList, 0), ElementsAreArray(model.bins));
        EXPECT_THAT(Until(property.iImgTypeList, -1), ElementsAreArray(ImageTypesOf(model)));
        if (model.Is(kColor)) {
            EXPECT_EQ(property.iBayerLayout, model.bayer);
        }
        EXPECT_EQ(Lists(ORU_CTL_HARDWAREBIN), !model.sensorBins.empty());
        EXPECT_EQ(Lists(ORU_CTL_COOLERON), model.Is(kCooled));
    }

    const ModelRow& model = kModels[GetParam()];
};

TEST_P(EveryModel, DescribesItselfAndCapturesInEachTypeAndBin) {
    OpenWithNeutralControls(model);
    ExpectProperties();
    const Image full = BlankImage();
    EXPECT_EQ(std::tuple(full.width, full.height, full.type),
              std::tuple(model.width, model.height, ORU_PIX_8BIT));

    const std::vector<int> types = ImageTypesOf(model);
    for (const ORUImgType type : types) {
        for (const int bin : model.bins) {
            ExpectRightImages(model, type, bin, 1);
        }
    }
    if (!model.sensorBins.empty()) {
        Set(ORU_CTL_HARDWAREBIN, 1);
        // Bin 1 is the same with and without. The others take turns with the two raw types.
        for (size_t i = 1; i < model.bins.size(); ++i) {
            ExpectRightImages(model, i % 2 ? types.front() : types.back(), model.bins[i],
                              model.sensorBins.at(i));
        }
    }
}

std::string NameOf(const testing::TestParamInfo<size_t>& info) {
    std::string name = kModels[info.param].displayName;
    name.erase(0, name.find("ORU") + 3);
    std::erase_if(name, [](unsigned char c) { return !std::isalnum(c); });
    return name;
}

INSTANTIATE_TEST_SUITE_P(All, EveryModel, testing::Range(size_t{0}, kModels.size()), NameOf);

TEST_F(ModelTest, EveryProductHasOneRow) {
    std::vector<int32_t> supported(ORUGetProductIDs(nullptr));
    ASSERT_EQ(ORUGetProductIDs(supported.data()), std::ssize(supported));
    std::vector<int32_t> rows;
    for (const ModelRow& model : kModels) {
        rows.push_back(model.productId);
    }
    EXPECT_THAT(rows, testing::UnorderedElementsAreArray(supported));
}

TEST_F(ModelTest, AFullFrameArrivesWholeEvenBeyondTheSystemsTransferLimit) {
    // The model whose frames pass the limit by least; if none does, the one that comes closest.
    const auto distance = [](const ModelRow& model) {
        const int64_t excess = int64_t{2} * model.width * model.height -
                               static_cast<int64_t>(sim::kDefaultTransferLimit);
        return std::pair(excess <= 0, std::abs(excess));
    };
    const ModelRow& model = *std::ranges::min_element(kModels, {}, distance);
    OpenWithNeutralControls(model);
    SetRegion(model.width, model.height, 1, ORU_PIX_16BIT);
    ExpectFresh(model, 1, model.displayName, [&] { return SingleExposure(); });
}

}  // namespace
}  // namespace oru::test
