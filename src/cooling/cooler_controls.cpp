// The controls that a cooled camera adds, with the fan and the anti-dew heater.
#include <algorithm>

#include "cooling/camera_cool.h"

namespace oru {
namespace {

constexpr uint8_t kFirstFirmwareWithFanSwitch = 0x30;
constexpr int kFirstHeaterWithPower = 2;
constexpr uint8_t kHeaterPowerOn = 197;

// 0 when the camera does not answer.
uint8_t ReadOrZero(CCameraFX3& camera, uint8_t reg) {
    uint8_t value = 0;
    camera.ReadFPGAReg(reg, &value);
    return value;
}

}  // namespace

// Limits the value to the control's caps where it has them. The two cooler controls mostly change
// state under csCooler, and the cooler's thread acts on it at its next step; fan and heater are
// written at once.
ORUResult CCameraCool::SetControlValue(int control, int32_t value, bool isAuto) {
    if (ORUControlCaps caps{}; GetControlCaps(&caps, control)) {
        value = std::max(std::min(value, caps.iCtlMax), caps.iCtlMin);
    }
    switch (control) {
    case ORU_CTL_TARGETTEMP: {
        const std::lock_guard lock(csCooler);
        // PID_init also clears the regulator, so a new target starts without the old error and
        // integral.
        PID_init(bCoolerOn, value);
        return ORU_RC_OK;
    }
    case ORU_CTL_COOLERON: {
        const std::lock_guard lock(csCooler);
        PID_init(value > 0, iTargetTemp);
        if (!bCoolerOn) {
            // AutoTemp does not regulate while the cooler is off, so the power has to drop here.
            // If the write is missed, iLastDA differs from iDA and the thread sends it again.
            SetPowerPerc(0);
        }
        return ORU_RC_OK;
    }
    case ORU_CTL_FANON:
        // This lasts until SetPowerPerc next runs, which sets the fan by whether the power is
        // above 0.
        SetFan(value > 0);
        return ORU_RC_OK;
    case ORU_CTL_ANTIDEWHEATER:
        SetLensHeat(value > 0);
        return ORU_RC_OK;
    default:
        return CCameraBase::SetControlValue(control, value, isAuto);
    }
}

ORUResult CCameraCool::GetControlValue(int control, int32_t* value, bool* isAuto) {
    *isAuto = false;
    switch (control) {
    case ORU_CTL_COOLPOWERPERC:
        *value = static_cast<int32_t>(fCoolPowerPerc);
        return ORU_RC_OK;
    case ORU_CTL_TARGETTEMP:
        *value = iTargetTemp;
        return ORU_RC_OK;
    case ORU_CTL_COOLERON:
        *value = bCoolerOn;
        return ORU_RC_OK;
    case ORU_CTL_FANON:
        *value = GetFan();
        return ORU_RC_OK;
    case ORU_CTL_ANTIDEWHEATER:
        *value = GetLensHeat();
        return ORU_RC_OK;
    default:
        return CCameraBase::GetControlValue(control, value, isAuto);
    }
}

bool CCameraCool::HasFanSwitch() const {
    return bCooler && ucFirmwareVer >= kFirstFirmwareWithFanSwitch;
}

bool CCameraCool::SetFan(bool on) {
    // Without a switch this is false and nothing is written, which is why SetPowerPerc asks
    // HasFanSwitch first.
    return HasFanSwitch() && SetFPGABits(fpga::kFanOff, !on);
}

bool CCameraCool::GetFan() {
    // The bit means off. A camera that does not answer reads as 0, and so as a running fan.
    return !(ReadOrZero(*this, fpga::kFanOff.reg) & fpga::kFanOff.mask);
}

void CCameraCool::SetLensHeat(bool on) {
    // Held over both writes, so that GetLensHeat, which takes the same lock, cannot read between
    // them.
    const auto bus = LockBus();
    if (model.iHeaterType >= kFirstHeaterWithPower) {
        WriteFPGAReg(fpga::kHeaterPower, on ? kHeaterPowerOn : 0);
    }
    SetFPGABits(fpga::kHeaterOn, on);
}

bool CCameraCool::GetLensHeat() {
    const auto bus = LockBus();
    const bool on = ReadOrZero(*this, fpga::kHeaterOn.reg) & fpga::kHeaterOn.mask;
    // A mismatch is only logged; the on bit alone decides the result.
    if (model.iHeaterType >= kFirstHeaterWithPower &&
        on != (ReadOrZero(*this, fpga::kHeaterPower) == kHeaterPowerOn)) {
        DebugLog("CCameraCool::GetLensHeat", "Heater Power Control Conflict with Warm UP.\n");
    }
    return on;
}

}  // namespace oru
