#pragma once

#include <mutex>

#include "platform/fair_mutex.h"

namespace oru {

// Serialises the programming of one camera, so that its fields and its registers always come from
// one whole run of a setter. Setters do not take it; whoever calls into them does.
//
// A caller that stops the capture waits for threads that may themselves be waiting for this lock.
// So it lends them the lock for that time, while other callers stay locked out.
class ControlLock {
public:
    // For the application's threads. It nests.
    void lock() {
        callers.lock();
        if (depth++ == 0) {
            programming.lock();
        }
    }
    void unlock() {
        if (--depth == 0) {
            programming.unlock();
        }
        callers.unlock();
    }

    // For the capture and auto-exposure threads, which must not stop the capture under it.
    [[nodiscard]] std::unique_lock<std::recursive_mutex> ForWorker() {
        return std::unique_lock(programming);
    }

    // Runs `wait` with the lock lent to the workers. The caller holds the lock.
    template <typename Wait>
    void WhileLent(Wait wait) {
        programming.unlock();
        wait();
        programming.lock();
    }

private:
    FairMutex callers;  // so that a caller in a loop cannot keep the others out
    int depth = 0;      // guarded by `callers`
    std::recursive_mutex programming;
};

}  // namespace oru
