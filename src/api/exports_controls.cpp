// The exported functions for controls and the dark frame.
#include <utility>

#include "api/guarded_call.h"
#include "platform/debug_log.h"

using namespace oru;

ORUResult ORUGetNumOfControls(int32_t id, int32_t* count) {
    return GuardedCall(id, LockGroup::kControlCount, {count}, [&](CCameraBase& camera) {
        std::vector<int> controls = camera.BuildControlList();
        *count = static_cast<int32_t>(controls.size());
        // ORUGetControlCaps looks its index up in this stored list. Until the controls have been
        // counted after an open, the list is empty and each index is refused.
        SlotOf(id).SetControlList(std::move(controls));
        return ORU_RC_OK;
    });
}

ORUResult ORUGetControlCaps(int32_t id, int32_t index, ORUControlCaps* caps) {
    return GuardedCall(id, LockGroup::kControlCaps, {caps}, [&](CCameraBase& camera) {
        // The index is a position in the counted list and not a control ID. With the list {0, 1,
        // 5}, index 2 means control 5 and index 3 gives ORU_RC_BAD_CONTROL.
        const std::optional<int> control = SlotOf(id).ControlAt(index);
        if (!control || !camera.GetControlCaps(caps, *control)) {
            return ORU_RC_BAD_CONTROL;
        }
        // Set after GetControlCaps, so the ID in the reply is the one from the list.
        caps->iCtlID = *control;
        return ORU_RC_OK;
    });
}

ORUResult ORUGetControlValue(int32_t id, ORUControlID control, int32_t* value, int32_t* isAuto) {
    return GuardedCall(id, LockGroup::kGetControl, {value, isAuto}, [&](CCameraBase& camera) {
        // The camera reports a bool and the exported function an int32_t, so the flag passes
        // through a local. It is written even when the read fails, and then as false unless the
        // camera set it.
        bool automatic = false;
        const ORUResult result = camera.GetControlValue(control, value, &automatic);
        *isAuto = automatic;
        return result;
    });
}

ORUResult ORUSetControlValue(int32_t id, ORUControlID control, int32_t value, int32_t isAuto) {
    return GuardedChange(id, LockGroup::kSetControl, [&](CCameraBase& camera) {
        DebugLog("ORUSetControlValue", "set: control %d, val %ld, auto %d\n", control, value,
                 isAuto);
        // Only exactly 1 selects automatic; other nonzero values count as manual.
        return camera.SetControlValue(control, value, isAuto == 1);
    });
}

ORUResult ORUGetGainOffset(int32_t id, int32_t* first, int32_t* second, int32_t* third,
                           int32_t* fourth) {
    // Copies constants of the model, so no request goes to the camera.
    const auto read = [&](CCameraBase& camera) {
        *first = camera.model.iGainOffset[0];
        *second = camera.model.iGainOffset[1];
        *third = camera.model.iGainOffset[2];
        *fourth = camera.model.iGainOffset[3];
        return ORU_RC_OK;
    };
    return GuardedCall(id, LockGroup::kGainOffset, {first, second, third, fourth}, read);
}

ORUResult ORUEnableDarkSubtract(int32_t id, const char* bmpPath) {
    return GuardedCall(id, LockGroup::kEnableDark, {bmpPath}, [&](CCameraBase& camera) {
        // A wrong size and an unreadable format share one public code, so the application cannot
        // tell them apart.
        switch (camera.LoadBMPFromFile(bmpPath)) {
        case DarkFileResult::kLoaded:
            return ORU_RC_OK;
        case DarkFileResult::kCannotOpen:
            return ORU_RC_BAD_DARK_PATH;
        case DarkFileResult::kWrongSize:
        case DarkFileResult::kBadFormat:
            return ORU_RC_BAD_DARK_FORMAT;
        }
        // Reached only for a result that no case lists; it gives the lambda a value on that path
        // too.
        return ORU_RC_FAILED;
    });
}

ORUResult ORUDisableDarkSubtract(int32_t id) {
    return GuardedCall(id, LockGroup::kDisableDark, {}, [](CCameraBase& camera) {
        camera.DisableDarkSubtract();
        return ORU_RC_OK;
    });
}
