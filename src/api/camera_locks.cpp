#include "api/camera_locks.h"

#include "platform/clock.h"
#include "platform/debug_log.h"

namespace oru {

CameraLockSet::Entry::Entry(CameraLockSet& locks, LockGroup group) {
    Group& entered = locks.groups.at(static_cast<size_t>(group));
    if (!entered.bLive) {
        return;
    }
    busy = &entered.bBusy;
    ++*busy;
    lock = std::unique_lock(entered.csApi);
    admitted = entered.bLive;
}

CameraLockSet::Entry::~Entry() {
    if (busy) {
        lock.unlock();
        --*busy;
    }
}

void CameraLockSet::Open() {
    for (Group& group : groups) {
        group.bLive = true;
    }
}

void CameraLockSet::Close() {
    constexpr const char* kName = "ORUCloseCamera";
    constexpr int kPollMs = 5;

    // A group is shut before its lock is taken, or a caller that fetches frames in a loop could win
    // the lock for ever. The later groups still work meanwhile: the running call may need one.
    for (Group& group : groups) {
        group.bLive = false;
        const std::lock_guard runningCallHasLeft(group.csApi);
    }
    // Those who were waiting must see the camera closed, even if it is opened again at once.
    DebugLog(kName, "->\n");
    for (const Group& group : groups) {
        while (group.bBusy > 0) {
            DebugLog(kName, "Slp\n");
            SleepMs(kPollMs);
        }
    }
    DebugLog(kName, "<-\n");
}

}  // namespace oru
