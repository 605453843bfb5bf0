/*
 * Keeps one slot per camera ID in process-wide tables and takes the slot's camera from creation
 * through use to deletion. Open, Close, CloseIfGone and Inspect hold csLifetime. Open stores the
 * camera in pCamera and then opens the lock set, through which Call lets work reach it; Close
 * shuts the lock set before it destroys the camera. The control list has a mutex of its own, apart
 * from both.
 */
#include "api/camera_slot.h"

#include <array>
#include <utility>

#include "api/model_factory.h"
#include "platform/clock.h"
#include "platform/debug_log.h"
#include "platform/residency.h"

namespace oru {
namespace {

struct Tables {
    Tables() { KeepLibraryLoaded(); }

    CameraList list;
    std::array<CameraSlot, kMaxCameras> slots;
};

// Never destroyed. A process may end with cameras open, and by the time destructors run their
// threads have either been killed while holding locks or are still using them.
Tables& TheTables() {
    static Tables& tables = *new Tables;
    return tables;
}

bool Answers(CCameraBase& camera) {
    constexpr int kAttempts = 3;
    constexpr int kRetryPauseMs = 50;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        uint8_t version = 0;
        // The first successful read ends the loop. A silent camera costs three reads and three
        // pauses, so at least 3 * 50 = 150 ms.
        if (camera.GetFirmwareVer(&version)) {
            return true;
        }
        SleepMs(kRetryPauseMs);
    }
    DebugLog("ORUGetNumOfConnectedCameras", "can't get FW version, close\n");
    return false;
}

}  // namespace

CameraList& TheCameraList() {
    return TheTables().list;
}

CameraSlot& SlotOf(int id) {
    // at() throws for an ID outside the table, and a negative one converts to a huge index and
    // throws as well.
    return TheTables().slots.at(id);
}

void CameraSlot::CloseAndDelete::operator()(CCameraBase* camera) const {
    try {
        {
            // The inner braces destroy this guard before the delete below, so it does not outlive
            // its camera.
            const CCameraFX3::Teardown teardown(*camera);
            camera->CloseCamera();
        }
        delete camera;
        DebugLog("ORUCloseCamera", "pCamera iCameraID=%d deleted\n", id);
    } catch (...) {
        // A camera that failed to close may still have threads, so it is better lost than freed.
    }
}

CameraSlot::CameraPtr CameraSlot::CreateAndOpen(int id, const ListedCamera& listed, bool* opened) {
    // The pointer moves to a deleter that closes before it deletes, so a camera that fails to open
    // is cleaned up the same way as an open one.
    CameraPtr camera(CreateCameraByPID(listed.productId).release(), {id});
    if (camera) {
        camera->pszIdentity = listed.path;
        *opened = camera->OpenCamera(listed.ordinal);
        DebugLog("ORUOpenCamera", "iPtIndex%d: %s\n", id, listed.path);
    }
    return camera;
}

ORUResult CameraSlot::Open(int id, const ListedCamera& listed) {
    const std::lock_guard lock(csLifetime);
    if (pCamera) {
        DebugLog("ORUOpenCamera", "camera of ID%d is already opened\n", id);
        return ORU_RC_OK;
    }
    bool opened = false;
    CameraPtr camera = CreateAndOpen(id, listed, &opened);
    if (!opened) {
        // A null camera means that no model has the product ID; otherwise the device refused to
        // open, and the local pointer closes and deletes it on return.
        return camera ? ORU_RC_OPEN_FAILED : ORU_RC_FAILED;
    }
    pCamera = std::move(camera);
    // Indices counted for an earlier camera of this ID must not select controls of the new one.
    SetControlList({});
    // Last, because Call dereferences pCamera as soon as the lock set admits it.
    locks.Open();
    return ORU_RC_OK;
}

void CameraSlot::Close() {
    const std::lock_guard lock(csLifetime);
    if (pCamera) {
        locks.Close();
        pCamera.reset();
    }
}

void CameraSlot::CloseIfGone(const std::vector<ListedCamera>& attached) {
    const std::lock_guard lock(csLifetime);
    if (pCamera && !(Answers(*pCamera) && IsListed(attached, pCamera->pszIdentity))) {
        // Locks csLifetime a second time on the same thread, so the mutex has to allow that.
        Close();
    }
}

ORUResult CameraSlot::Inspect(int id, const ListedCamera& listed,
                              const std::function<void(CCameraBase&)>& visit) {
    const auto show = [&](CCameraBase& camera) -> ORUResult {
        visit(camera);
        return ORU_RC_OK;
    };
    const std::lock_guard lock(csLifetime);
    if (pCamera) {
        return Call(LockGroup::kProperty, show);
    }
    // The temporary camera stays out of pCamera, so other calls still find the slot not open.
    bool opened = false;
    const CameraPtr camera = CreateAndOpen(id, listed, &opened);
    return camera ? show(*camera) : ORUResult{ORU_RC_FAILED};
}

void CameraSlot::SetControlList(std::vector<int> controls) {
    const std::lock_guard lock(csControlList);
    iControlList = std::move(controls);
}

std::optional<int> CameraSlot::ControlAt(int index) const {
    const std::lock_guard lock(csControlList);
    if (index < 0 || index >= std::ssize(iControlList)) {
        return std::nullopt;
    }
    return iControlList[index];
}

}  // namespace oru
