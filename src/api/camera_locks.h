#pragma once

#include <array>
#include <atomic>
#include <mutex>

#include "platform/fair_mutex.h"

namespace oru {

// Calls of one group are serialised; calls of different groups run side by side. A call that needs
// two groups takes them in ascending order.
enum class LockGroup {
    kProperty = 0,
    kInit = 1,
    kControlCount = 2,
    kControlCaps = 3,
    kGetControl = 4,
    kSetControl = 5,
    kSetRegion = 6,
    kGetRegion = 7,
    kStartPos = 8,
    kSupportedModes = 9,
    kDroppedFrames = 10,
    kEnableDark = 11,
    kDisableDark = 12,
    kVideo = 13,
    kVideoData = 14,
    kExposure = 16,
    kGuide = 20,
    kUserId = 22,
    kTrigger = 23,
    kGainOffset = 24,
    kSerialNumber = 25,
    kPropertyById = 28,
};

// The locks through which the exported functions reach one camera.
class CameraLockSet {
public:
    // One call's hold on its group. The camera may be used only if it converts to true.
    class Entry {
    public:
        Entry(CameraLockSet& locks, LockGroup group);
        Entry(const Entry&) = delete;
        Entry& operator=(const Entry&) = delete;
        ~Entry();

        explicit operator bool() const { return admitted; }

    private:
        std::atomic<int>* busy = nullptr;
        std::unique_lock<FairMutex> lock;
        bool admitted = false;
    };

    // The owner serialises these two.
    void Open();
    // Turns away new and waiting calls, and returns when the last running one has left.
    void Close();

private:
    static constexpr int kGroupCount = 32;

    struct Group {
        FairMutex csApi;             // in turn, or a caller in a loop could keep the others out
        std::atomic<int> bBusy = 0;  // counts the calls that hold the lock or wait for it
        std::atomic<bool> bLive = false;
    };

    std::array<Group, kGroupCount> groups;
};

}  // namespace oru
