// Trigger modes, the two trigger outputs and the guide port.
#include <iterator>
#include <mutex>

#include "core/camera_base.h"

namespace oru {
namespace {

// The FPGA types from which a camera has edge triggers, and level triggers as well.
constexpr uint8_t kFirstTypeWithEdges = 0xA0;
constexpr uint8_t kFirstTypeWithLevels = 0xC0;

struct ModeBits {
    bool fromLine;
    bool onLevel;
    bool inverted;
};

// Indexed by ORUCameraMode.
constexpr ModeBits kModes[] = {
    {.fromLine = false, .onLevel = false, .inverted = false},
    {.fromLine = false, .onLevel = false, .inverted = false},
    {.fromLine = true, .onLevel = false, .inverted = false},
    {.fromLine = true, .onLevel = false, .inverted = true},
    {.fromLine = false, .onLevel = true, .inverted = false},
    {.fromLine = true, .onLevel = true, .inverted = false},
    {.fromLine = true, .onLevel = true, .inverted = true},
};

struct OutputPin {
    FpgaBits enabled;
    FpgaBits activeLow;
    bool (CCameraFX3::*setDelay)(uint32_t);
    bool (CCameraFX3::*setDuration)(uint32_t);
};

constexpr OutputPin kOutputPins[] = {
    {{fpga::kTriggerOutputs, 0x01},
     {fpga::kTriggerOutputs, 0x10},
     &CCameraFX3::SetTrigOutDelay0,
     &CCameraFX3::SetTrigOutDuration0},
    {{fpga::kTriggerOutputs, 0x02},
     {fpga::kTriggerOutputs, 0x20},
     &CCameraFX3::SetTrigOutDelay1,
     &CCameraFX3::SetTrigOutDuration1},
};

void SendGuideRequest(CCameraFX3& camera, uint8_t code, int direction) {
    if (direction >= ORU_GUIDE_DIR0 && direction <= ORU_GUIDE_DIR3) {
        camera.SendRequest({.code = code, .value = static_cast<uint16_t>(direction)});
    }
}

}  // namespace

bool CCameraBase::ReadTriggerCaps() {
    uint8_t type = 0;
    const bool read = ReadFPGAReg(fpga::kType, &type);
    bTrigger = type >= kFirstTypeWithEdges;
    bEdgeTrigger = type >= kFirstTypeWithEdges;
    bLevelTrigger = type >= kFirstTypeWithLevels;
    return read;
}

bool CCameraBase::SupportsCameraMode(int mode) const {
    if (mode < 0 || mode >= std::ssize(kModes)) {
        return false;
    }
    return mode == ORU_CAPMODE_FREERUN || (kModes[mode].onLevel ? bLevelTrigger : bEdgeTrigger);
}

ORUResult CCameraBase::SetCameraMode(int mode) {
    DebugLog("CCameraBase::SetCameraMode", "set camera mode %d\n", mode);
    const std::lock_guard lock(csControl);
    if (IsCaptureThreadAlive()) {
        return ORU_RC_BUSY_CAPTURING;
    }
    if (!SupportsCameraMode(mode)) {
        return ORU_RC_MODE_UNSUPPORTED;
    }
    if (mode != iCameraMode) {
        ApplyCameraMode(mode);
    }
    return ORU_RC_OK;
}

// For a supported mode that differs from the present one, while no capture runs.
bool CCameraBase::ApplyCameraMode(int mode) {
    const bool triggered = mode != ORU_CAPMODE_FREERUN;
    const ModeBits& bits = kModes[mode];
    SetFPGABits(fpga::kOutputHeld);
    PinFPGATriggerBit(triggered);
    SetFPGABits(fpga::kTriggered, triggered || bLongExpMode);
    SetFPGABits(fpga::kTriggerFromLine, bits.fromLine);
    SetFPGABits(fpga::kTriggerEnabled, triggered);
    if (triggered) {
        SetFPGABits(fpga::kTriggerOnLevel, bits.onLevel);
        SetFPGABits(fpga::kTriggerInverted, bits.inverted);
    }
    iCameraMode = mode;
    SetExp(lExposure, bAutoExp);  // triggered exposures are timed differently
    return true;
}

ORUResult CCameraBase::SetTriggerOutputIOConf(int pin, bool activeHigh, int32_t delay,
                                              int32_t duration) {
    if (pin < 0 || pin >= std::ssize(kOutputPins)) {
        return ORU_RC_FAILED;
    }
    const OutputPin& output = kOutputPins[pin];
    SetFPGABits(output.enabled, duration >= 1);
    SetFPGABits(output.activeLow, !activeHigh);
    (this->*output.setDelay)(static_cast<uint32_t>(delay));
    (this->*output.setDuration)(static_cast<uint32_t>(duration));
    trigOut[pin] = {activeHigh, delay, duration};
    return ORU_RC_OK;
}

bool CCameraBase::PulseGuideOn(int direction) {
    DebugLog("CCameraBase::PulseGuideOn", "PulseGuide Direction On:%d", direction);
    SendGuideRequest(*this, request::kGuideOn, direction);
    return true;
}

bool CCameraBase::PulseGuideOff(int direction) {
    DebugLog("CCameraBase::PulseGuideOff", "PulseGuide Direction Off:%d", direction);
    SendGuideRequest(*this, request::kGuideOff, direction);
    return true;
}

}  // namespace oru
