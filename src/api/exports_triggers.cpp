// The exported functions for camera modes, triggers and the guide port.
#include <iterator>

#include "api/guarded_call.h"

using namespace oru;

ORUResult ORUGetCameraSupportMode(int32_t id, ORUModeList* modes) {
    return GuardedCall(id, LockGroup::kSupportedModes, {modes}, [&](CCameraBase& camera) {
        // The supported modes are packed from the front and closed with -1. A camera that supports
        // just the first and third gives those two and then -1, so the array needs one entry more
        // than the modes found.
        ORUCameraMode* next = modes->modes;
        // Relies on the mode constants being consecutive. A mode added after the last one needs a
        // new upper bound here.
        for (int mode = ORU_CAPMODE_FREERUN; mode <= ORU_CAPMODE_EXT_LEVEL_INV; ++mode) {
            if (camera.SupportsCameraMode(mode)) {
                *next++ = mode;
            }
        }
        *next = -1;
        return ORU_RC_OK;
    });
}

ORUResult ORUGetCameraMode(int32_t id, ORUCameraMode* mode) {
    return GuardedCall(id, LockGroup::kTrigger, {mode}, [&](CCameraBase& camera) {
        *mode = camera.iCameraMode;
        return ORU_RC_OK;
    });
}

ORUResult ORUSetCameraMode(int32_t id, ORUCameraMode mode) {
    // Modes, soft triggers and output pins share kTrigger, so a mode cannot change halfway through
    // one of the other calls.
    return GuardedChange(id, LockGroup::kTrigger,
                         [&](CCameraBase& camera) { return camera.SetCameraMode(mode); });
}

ORUResult ORUSendSoftTrigger(int32_t id, int32_t start) {
    return GuardedCall(id, LockGroup::kTrigger, {}, [&](CCameraBase& camera) {
        // Only exactly 1 counts as a start; any other value is passed on as false.
        return OkOr(camera.SendSoftTrigger(start == 1), ORU_RC_FAILED);
    });
}

ORUResult ORUSetTriggerOutputIOConf(int32_t id, ORUTriggerOutput pin, int32_t activeHigh,
                                    int32_t delay, int32_t duration) {
    return GuardedChange(id, LockGroup::kTrigger, [&](CCameraBase& camera) {
        // Any nonzero value means active high, a looser rule than the one for start in
        // ORUSendSoftTrigger.
        return camera.SetTriggerOutputIOConf(pin, activeHigh != 0, delay, duration);
    });
}

ORUResult ORUGetTriggerOutputIOConf(int32_t id, ORUTriggerOutput pin, int32_t* activeHigh,
                                    int32_t* delay, int32_t* duration) {
    const auto read = [&](CCameraBase& camera) {
        // The pin indexes trigOut below, so both ends are checked. A bad pin leaves the caller's
        // three values untouched.
        if (pin < 0 || pin >= std::ssize(camera.trigOut)) {
            return ORU_RC_FAILED;
        }
        const TriggerState::Output& output = camera.trigOut[pin];
        *activeHigh = output.bTrigOutHigh;
        *delay = output.iTrigOutDelay;
        *duration = output.iTrigOutDuration;
        return ORU_RC_OK;
    };
    return GuardedCall(id, LockGroup::kTrigger, {activeHigh, delay, duration}, read);
}

ORUResult ORUPulseGuideOn(int32_t id, ORUGuideDirection direction) {
    // No duration is passed, so the application sets the length of the pulse by when it calls
    // ORUPulseGuideOff.
    return GuardedCall(id, LockGroup::kGuide, {}, [&](CCameraBase& camera) {
        camera.PulseGuideOn(direction);
        return ORU_RC_OK;
    });
}

ORUResult ORUPulseGuideOff(int32_t id, ORUGuideDirection direction) {
    return GuardedCall(id, LockGroup::kGuide, {}, [&](CCameraBase& camera) {
        camera.PulseGuideOff(direction);
        return ORU_RC_OK;
    });
}
