#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <stop_token>
#include <thread>
#include <utility>

#include "platform/clock.h"

namespace oru {

// How a stop treats the work that a thread has in hand.
enum class StopMode {
    kAtOnce,     // every wait ends
    kLetFinish,  // a wait that finishes the work in hand runs out its time, which is bounded
};

// A thread function's view of its run flag. Every wait of a thread must end when it is cleared,
// except one that finishes the work in hand: that ends only on a stop at once.
class RunFlag {
public:
    explicit RunFlag(std::stop_token stop) : token(stop), finishToken(std::move(stop)) {}
    RunFlag(std::stop_token stop, std::stop_token atOnce)
        : token(std::move(stop)), finishToken(std::move(atOnce)) {}

    bool IsSet() const { return !token.stop_requested(); }
    // False when the flag was cleared before the time was up.
    bool Pause(int64_t ms) const { return SleepMs(ms, token); }
    const std::stop_token& Token() const { return token; }

    // Whether the work in hand may still be finished: until a stop at once.
    bool MayFinish() const { return !finishToken.stop_requested(); }
    const std::stop_token& FinishToken() const { return finishToken; }

private:
    std::stop_token token;
    std::stop_token finishToken;
};

// A restartable thread at raised priority. It never outlives this object.
class ThreadCtrl {
public:
    using Function = std::function<void(const RunFlag&)>;

    ThreadCtrl() = default;
    ~ThreadCtrl() { Stop(); }

    // False while the thread runs.
    bool SetFunc(Function function);
    // False when it runs already, has no function, or cannot be created.
    bool Start();
    // Clears the run flag and waits for the thread to end. Not for the thread itself to call. A
    // stop at once that comes while another stop lets the thread finish waits for that one.
    void Stop(StopMode mode = StopMode::kAtOnce);
    // Waits for the function to return by itself.
    void Join();
    // From a successful Start until the function has returned.
    bool IsAlive() const { return bAlive; }

private:
    void MyThr(const RunFlag& run);

    std::mutex csThread;      // guards the three below; the thread itself never takes it
    std::stop_source atOnce;  // of the thread that runs, or ran last
    std::jthread hThread;
    Function pfnThread;
    std::atomic<bool> bAlive = false;
};

}  // namespace oru
