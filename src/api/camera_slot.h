#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "api/camera_list.h"
#include "api/camera_locks.h"
#include "core/camera_base.h"
#include "oru/oru.h"
#include "platform/fair_mutex.h"
#include "platform/shared.h"

namespace oru {

// All that belongs to one camera ID. Any thread may use it.
class CameraSlot {
public:
    ORUResult Open(int id, const ListedCamera& listed);
    void Close();
    // Closes an open camera that does not answer or is not among `attached`.
    void CloseIfGone(const std::vector<ListedCamera>& attached);
    // Shows `visit` the open camera, or else one that exists for just this call. That one has its
    // model's constants even if its device could not be opened.
    ORUResult Inspect(int id, const ListedCamera& listed,
                      const std::function<void(CCameraBase&)>& visit);

    // Runs `work` on the open camera under the lock of the group.
    template <typename Work>
    ORUResult Call(LockGroup group, Work work) {
        const CameraLockSet::Entry entry(locks, group);
        return entry ? work(*pCamera) : ORUResult{ORU_RC_NOT_OPEN};
    }

    // The controls as ORUGetNumOfControls last counted them.
    void SetControlList(std::vector<int> controls);
    std::optional<int> ControlAt(int index) const;

    Shared<int32_t> iImageBytes;  // of the last region that was accepted

private:
    struct CloseAndDelete {
        void operator()(CCameraBase* camera) const;
        int id;
    };
    using CameraPtr = std::unique_ptr<CCameraBase, CloseAndDelete>;

    static CameraPtr CreateAndOpen(int id, const ListedCamera& listed, bool* opened);

    FairMutex csLifetime;  // held while a camera comes or goes; before any of `locks`
    CameraLockSet locks;
    CameraPtr pCamera;  // changed under csLifetime, while `locks` admits nobody

    mutable std::mutex csControlList;  // its two users are in different groups
    std::vector<int> iControlList;
};

// The process-wide tables.
CameraList& TheCameraList();
CameraSlot& SlotOf(int id);

}  // namespace oru
