#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace oru {

// A mutex that serves its waiters in the order they came, and that its owner may lock again.
//
// A plain mutex lets a thread that unlocks and locks again at once win over one that has waited
// for long: an application thread that calls in a loop could keep another, or the closing of the
// camera, waiting for as long as the machine is busy.
class FairMutex {
public:
    void lock() {
        const std::thread::id self = std::this_thread::get_id();
        std::unique_lock guard(state);
        if (owner == self) {
            ++depth;
            return;
        }
        const uint64_t ticket = nextTicket++;
        turn.wait(guard, [&] { return serving == ticket; });
        owner = self;
        depth = 1;
    }

    void unlock() {
        std::unique_lock guard(state);
        if (--depth > 0) {
            return;
        }
        owner = std::thread::id();
        ++serving;
        guard.unlock();
        turn.notify_all();
    }

private:
    std::mutex state;
    std::condition_variable turn;
    std::thread::id owner;  // the rest is guarded by `state`
    int depth = 0;
    uint64_t nextTicket = 0;
    uint64_t serving = 0;
};

}  // namespace oru
