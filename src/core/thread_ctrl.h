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

// A thread function's view of its run flag. Every wait of a thread must end when it is cleared.
class RunFlag {
public:
    explicit RunFlag(std::stop_token stop) : token(std::move(stop)) {}

    bool IsSet() const { return !token.stop_requested(); }
    // False when the flag was cleared before the time was up.
    bool Pause(int64_t ms) const { return SleepMs(ms, token); }
    const std::stop_token& Token() const { return token; }

private:
    std::stop_token token;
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
    // Clears the run flag and waits for the thread to end. Not for the thread itself to call.
    void Stop();
    // Waits for the function to return by itself.
    void Join();
    // From a successful Start until the function has returned.
    bool IsAlive() const { return bAlive; }

private:
    void MyThr(const std::stop_token& stop);

    std::mutex csThread;  // guards the two below; the thread itself never takes it
    std::jthread hThread;
    Function pfnThread;
    std::atomic<bool> bAlive = false;
};

}  // namespace oru
