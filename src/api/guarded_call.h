// What every exported function does before and after its own work.
#pragma once

#include <algorithm>
#include <initializer_list>

#include "api/camera_slot.h"
#include "oru/oru.h"

namespace oru {

// No exception may reach the application.
template <typename Body>
int32_t NoThrow(Body body, int32_t onException = ORU_RC_FAILED) noexcept {
    try {
        return body();
    } catch (...) {
        return onException;
    }
}

// Runs `work` on the open camera with that ID, under the lock of the group, unless one of the
// caller's `pointers` is null.
template <typename Work>
ORUResult GuardedCall(int id, LockGroup group, std::initializer_list<const void*> pointers,
                      Work work) noexcept {
    return NoThrow([&]() -> ORUResult {
        if (!TheCameraList().IsValidID(id)) {
            return ORU_RC_BAD_CAMERA_ID;
        }
        return SlotOf(id).Call(group, [&](CCameraBase& camera) -> ORUResult {
            if (std::ranges::find(pointers, nullptr) != pointers.end()) {
                return ORU_RC_FAILED;
            }
            return work(camera);
        });
    });
}

// The same for a call that changes the camera's settings with a run of requests. On a camera that
// has stopped answering it gives up after the first, rather than waiting out each one's time-out.
template <typename Work>
ORUResult GuardedChange(int id, LockGroup group, Work work) noexcept {
    return GuardedCall(id, group, {}, [&](CCameraBase& camera) -> ORUResult {
        const CCameraFX3::OneTryIfSilent change(camera);
        return work(camera);
    });
}

constexpr ORUResult OkOr(bool succeeded, ORUResult failure) {
    return succeeded ? ORUResult{ORU_RC_OK} : failure;
}

}  // namespace oru
