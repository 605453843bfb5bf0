// Setting and reading controls. The cooled models answer for their cooler, fan and heater.
#include <mutex>

#include "core/camera_base.h"

namespace oru {
namespace {

constexpr int kNoExposureRequest = -1;
constexpr float kTenthsPerDegree = 10;

ORUResult ResultOf(bool succeeded) {
    return succeeded ? ORU_RC_OK : ORU_RC_FAILED;
}

}  // namespace

ORUResult CCameraBase::SetControlValue(int control, int32_t value, bool isAuto) {
    if (control < ORU_CTL_GAIN || control > ORU_CTL_PATTERNADJUST) {
        return ORU_RC_BAD_CONTROL;
    }
    value = LimitToRange(control, value);

    const std::lock_guard lock(csControl);
    switch (control) {
    case ORU_CTL_GAIN:
        return ResultOf(SetGain(value, isAuto));
    case ORU_CTL_EXPOSURE:
        return ResultOf(RequestExposure(value, isAuto));
    case ORU_CTL_GAMMA:
        return ResultOf(SetGamma(value));
    case ORU_CTL_OFFSET:
        return ResultOf(SetOffset(value));
    case ORU_CTL_BANDWIDTH:
        return ResultOf(SetFPSPerc(value, isAuto));
    case ORU_CTL_OVERCLK:
        return ResultOf(SetOverclock(value));
    case ORU_CTL_HARDWAREBIN:
        return ResultOf(SetHardwareBin(value > 0));
    case ORU_CTL_HIGHSPEEDMODE:
        return ResultOf(RequestHighSpeedMode(value > 0));
    case ORU_CTL_WB_R:
        SetWB(value, iWB_B, isAuto);
        break;
    case ORU_CTL_WB_B:
        SetWB(iWB_R, value, isAuto);
        break;
    case ORU_CTL_TEMPERATURE:
        break;
    case ORU_CTL_FLIP:
        bFlipRow = (value & ORU_MIRROR_HORIZ) != 0;
        bFlipColumn = (value & ORU_MIRROR_VERT) != 0;
        break;
    case ORU_CTL_AUTOEXPMAXGAIN:
        iAutoGainMax = value;
        break;
    case ORU_CTL_AUTOEXPMAXEXPMS:
        iAutoExpMaxMs = value;
        break;
    case ORU_CTL_AUTOEXPTARGETBRIGHTNESS:
        iDestBrightness = value;
        break;
    case ORU_CTL_MONOBIN:
        bMonoBin = value > 0;
        break;
    case ORU_CTL_PATTERNADJUST:
        SetPatternAdjust(value);
        break;
    default:
        return ORU_RC_BAD_CONTROL;
    }
    return ORU_RC_OK;
}

// A repeated request is not passed on: programming the exposure can disturb the one that runs.
bool CCameraBase::RequestExposure(int32_t us, bool isAuto) {
    if (us == iLastExpValue && isAuto == bLastExpAuto) {
        return true;
    }
    DebugLog("CCameraBase::SetControlValue", "SetExp->\n");
    iLastExpValue = kNoExposureRequest;  // after a failure nobody knows what the camera holds
    if (!SetExp(us, isAuto)) {
        return false;
    }
    iLastExpValue = us;
    bLastExpAuto = isAuto;
    return true;
}

bool CCameraBase::RequestHighSpeedMode(bool on) {
    // A single exposure cannot begin in one readout mode and end in another.
    if (CanSwitchHighSpeed() && on != bHighSpeed && bSnapMode) {
        StopCapture();
    }
    return SetHighSpeedMode(on);
}

ORUResult CCameraBase::GetControlValue(int control, int32_t* value, bool* isAuto) {
    const auto report = [&](int32_t current, bool automatic = false) {
        *value = current;
        *isAuto = automatic;
        return ORU_RC_OK;
    };
    *isAuto = false;
    switch (control) {
    case ORU_CTL_GAIN:
        *value = GetGain(isAuto);
        return ORU_RC_OK;
    case ORU_CTL_EXPOSURE:
        return report(static_cast<int32_t>(lExposure), bAutoExp);
    case ORU_CTL_GAMMA:
        return report(GetGamma());
    case ORU_CTL_WB_R:
        return report(iWB_R, bAutoWB);
    case ORU_CTL_WB_B:
        return report(iWB_B, bAutoWB);
    case ORU_CTL_OFFSET:
        return report(iOffset);
    case ORU_CTL_BANDWIDTH:
        return report(iBandwidthPerc, bAutoFPS);
    case ORU_CTL_OVERCLK:
        return report(iOverclockPerc);
    case ORU_CTL_TEMPERATURE:
        return report(static_cast<int32_t>(GetTemperature() * kTenthsPerDegree));
    case ORU_CTL_FLIP:
        return report((bFlipRow ? ORU_MIRROR_HORIZ : 0) | (bFlipColumn ? ORU_MIRROR_VERT : 0));
    case ORU_CTL_AUTOEXPMAXGAIN:
        return report(iAutoGainMax);
    case ORU_CTL_AUTOEXPMAXEXPMS:
        return report(iAutoExpMaxMs);
    case ORU_CTL_AUTOEXPTARGETBRIGHTNESS:
        return report(iDestBrightness);
    case ORU_CTL_HARDWAREBIN:
        return report(bHardwareBin);
    case ORU_CTL_HIGHSPEEDMODE:
        return report(bHighSpeed);
    case ORU_CTL_MONOBIN:
        return report(bMonoBin);
    case ORU_CTL_PATTERNADJUST:
        return report(iPatternAdjust);
    default:
        return ORU_RC_BAD_CONTROL;
    }
}

}  // namespace oru
