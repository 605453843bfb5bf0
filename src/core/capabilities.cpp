// How a camera describes itself: its controls and its properties.
#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "core/camera_base.h"

namespace oru {
namespace {

enum class Access { kReadOnly, kManual, kAutomatic };

struct ControlRow {
    std::string_view name;
    std::string_view description;
    ModelInfo::Range range;
    Access access = Access::kManual;
};

constexpr int kControlCount = ORU_CTL_ANTIDEWHEATER + 1;
constexpr ModelInfo::Range kSwitch{0, 1, 0};

// Indexed by ORUControlID. Ranges are minimum, maximum, default.
std::array<ControlRow, kControlCount> ControlTable(const ModelInfo& model) {
    using enum Access;
    const ModelInfo::Range& gain = model.gain;
    const ModelInfo::Range bandwidth{model.iBWMin, model.iBWMax, 50};
    const ModelInfo::Range autoGain{gain.iMin, gain.iMax, (gain.iMax + gain.iMin) / 2};
    const ModelInfo::Range autoExpMs{1, std::min(model.exposure.iMax / 1000, 60'000), 100};
    return {{
        {"Gain", "Gain", gain, kAutomatic},
        {"Exposure", "Exposure Time(us)", model.exposure, kAutomatic},
        {"Gamma", "Gamma", model.gamma},
        {"WB_R", "White balance: Red component", model.wbRed, kAutomatic},
        {"WB_B", "White balance: Blue component", model.wbBlue, kAutomatic},
        {"Offset", "offset", model.offset},
        {"BandWidth", "The total data transfer rate percentage", bandwidth,
         model.bCapAutoBandwidth ? kAutomatic : kManual},
        {"OverCLK", "Over clocking percentage", {0, 30, 0}},
        {"Temperature", "Sensor temperature(degrees Celsius)", {-500, 1000, 20}, kReadOnly},
        {"Flip", "Flip: 0->None 1->Horiz 2->Vert 3->Both", {0, 3, 0}},
        {"AutoExpMaxGain", "Auto exposure maximum gain value", autoGain},
        {"AutoExpMaxExpMS", "Auto exposure maximum exposure value(unit ms)", autoExpMs},
        {"AutoExpTargetBrightness", "Auto exposure target brightness value", {50, 160, 100}},
        {"HardwareBin", "Is hardware bin2:0->No 1->Yes", kSwitch},
        {"HighSpeedMode", "Is high speed mode:0->No 1->Yes", kSwitch},
        {"CoolPowerPerc", "Cooler power percent", {0, 100, 0}, kReadOnly},
        {"TargetTemp", "Target temperature(cool camera only)", {-40, 30, 0}},
        {"CoolerOn", "turn on/off cooler(cool camera only)", kSwitch},
        {"MonoBin", "bin R G G B to one pixel for color camera, color will loss", kSwitch},
        {"FanOn", "turn on/off fan(cool camera only)", kSwitch},
        {"PatternAdjust", "make brightness accordant", {model.iPatternMin, model.iPatternMax, 0}},
        {"AntiDewHeater", "turn on/off anti dew heater(cool camera only)", kSwitch},
    }};
}

struct Offer {
    int value;
    bool offered;
};

std::vector<int> Offered(std::initializer_list<Offer> candidates) {
    std::vector<int> values;
    for (const Offer& candidate : candidates) {
        if (candidate.offered) {
            values.push_back(candidate.value);
        }
    }
    return values;
}

template <size_t size>
void CopyText(std::string_view text, char (&field)[size]) {
    std::fill(field + text.copy(field, size - 1), field + size, '\0');
}

// The Elm sensor's gain doubles every 16 steps, and is linear in between.
double ElmAmplification(int gain) {
    if (gain < 0 || gain >= 80) {
        return 32 + (gain - 80.0) * 32 / 20;
    }
    return (1 << gain / 16) * (1 + gain % 16 / 16.0);
}

float ElectronsPerADU(const ModelInfo& model, int gain) {
    const bool elm = std::string_view(model.name.pszDisplayName).find("Elm") != std::string::npos;
    // All other sensors count gain in tenths of a decibel.
    const double amplification =
        elm ? ElmAmplification(gain) : static_cast<float>(std::pow(10.0, gain / 200.0));
    return static_cast<float>(model.fConvGain0 / amplification);
}

}  // namespace

std::vector<int> CCameraBase::BuildControlList() const {
    return Offered({
        {ORU_CTL_GAIN, model.bCapGain},
        {ORU_CTL_EXPOSURE, model.bCapExposure},
        {ORU_CTL_GAMMA, model.bCapGamma},
        {ORU_CTL_WB_R, model.bColor && model.bCapWB_R},
        {ORU_CTL_WB_B, model.bColor && model.bCapWB_B},
        {ORU_CTL_OFFSET, model.bCapOffset},
        {ORU_CTL_BANDWIDTH, model.bCapBandwidth},
        {ORU_CTL_FLIP, true},
        {ORU_CTL_OVERCLK, model.bCapOverclock},
        {ORU_CTL_AUTOEXPMAXGAIN, true},
        {ORU_CTL_AUTOEXPMAXEXPMS, true},
        {ORU_CTL_AUTOEXPTARGETBRIGHTNESS, true},
        {ORU_CTL_HARDWAREBIN, model.bCapHardwareBin},
        {ORU_CTL_HIGHSPEEDMODE, model.bCapHighSpeed},
        {ORU_CTL_MONOBIN, model.bColor},
        {ORU_CTL_PATTERNADJUST, model.bCapPatternAdjust},
        {ORU_CTL_TEMPERATURE, model.bCapTemperature},
        {ORU_CTL_COOLPOWERPERC, bCooler},
        {ORU_CTL_TARGETTEMP, bCooler},
        {ORU_CTL_COOLERON, bCooler},
        {ORU_CTL_ANTIDEWHEATER, model.bCapAntiDew},
    });
}

bool CCameraBase::GetControlCaps(ORUControlCaps* caps, int control) const {
    if (control < 0 || control >= kControlCount) {
        return false;
    }
    const ControlRow row = ControlTable(model)[control];
    CopyText(row.name, caps->szCtlName);
    CopyText(row.description, caps->szCtlDesc);
    caps->iCtlMax = row.range.iMax;
    caps->iCtlMin = row.range.iMin;
    caps->iCtlDefault = row.range.iDef;
    caps->bCtlAuto = row.access == Access::kAutomatic;
    caps->bCtlSettable = row.access != Access::kReadOnly;
    return true;
}

int32_t CCameraBase::LimitToRange(int control, int64_t value) const {
    const ModelInfo::Range range = ControlTable(model).at(control).range;
    return static_cast<int32_t>(value < range.iMin ? range.iMin
                                                   : std::min<int64_t>(value, range.iMax));
}

void CCameraBase::GetCameraProperty(ORUCameraProperty* property) const {
    const std::vector<int> imageTypes = Offered({
        {ORU_PIX_8BIT, model.bCapFmt8Bit},
        {ORU_PIX_BGR24, model.bColor && model.bCapFmtBGR24},
        {ORU_PIX_LUMA8, model.bColor && model.bCapFmtLuma8},
        {ORU_PIX_16BIT, model.bCapFmt16Bit},
    });
    CopyText(model.name.pszDisplayName, property->szModelName);
    property->iMaxHeight = model.iMaxHeight;
    property->iMaxWidth = model.iMaxWidth;
    property->bColorSensor = model.bColor;
    property->iBayerLayout = model.iBayer;
    std::ranges::copy(model.ucBins, property->iBinList);
    *std::ranges::copy(imageTypes, property->iImgTypeList).out = -1;
    property->dPixelPitchUm = model.dPixelSize;
    property->bShutter = 0;
    property->bGuidePort = model.bHasST4;
    property->bCooled = bCooler;
    property->bOnUSB3Host = bUSB3Host;
    property->bUSB3Device = model.bUSB3Camera;
    property->fConvGain = ElectronsPerADU(model, iGain);
    property->iADCBits = model.iBitDepth;
    property->bHasTrigger = bTrigger;
}

}  // namespace oru
