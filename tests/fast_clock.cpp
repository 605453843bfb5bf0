/*
 * Lets pauses pass in a fraction of their time while the pausing thread still sees them whole.
 * SleepMs() first waits at the gate if one is armed for its length, then really sleeps a share of
 * it and books the rest in `skipped`, which TickMs() adds to the steady clock. The gate and the
 * count of RealSpeed scopes are shared by the threads, but each thread keeps its own account of
 * time.
 */
#include "fast_clock.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/clock.h"
#include "sim/sim.h"

namespace oru {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kSpeedUp = 50;

std::atomic<int> realSpeedScopes = 0;
thread_local Clock::duration skipped{};
// Windows cannot sleep for less than a millisecond, so shorter pauses are saved up.
thread_local Clock::duration owed{};
thread_local int64_t unreportedMs = 0;

[[maybe_unused]] const bool probeInstalled = [] {
    sim::SetPauseProbe([] { return std::exchange(unreportedMs, 0); });
    return true;
}();

// The one gate there may be, and the state of its pause. It changes under the mutex; every pause
// of every thread looks at it first without taking the mutex.
enum class Gate { kNone, kArmed, kHeld, kOpen };
std::mutex gateMutex;
std::condition_variable gateChanged;
std::atomic<Gate> gate = Gate::kNone;
int64_t gatedMs = 0;

void PassGate(int64_t ms) {
    if (gate != Gate::kArmed) {
        return;
    }
    std::unique_lock lock(gateMutex);
    // Asked again under the mutex, since another thread may have taken the gate in the meantime.
    if (gate != Gate::kArmed || ms != gatedMs) {
        return;
    }
    gate = Gate::kHeld;
    gateChanged.notify_all();
    // Waits for any state but kHeld, as the destructor may have gone on from kOpen to kNone before
    // this thread wakes.
    gateChanged.wait(lock, [] { return gate != Gate::kHeld; });
}

void ReallySleep(Clock::duration length, const std::stop_token& stop) {
    std::mutex mutex;
    std::unique_lock lock(mutex);
    std::condition_variable_any().wait_for(lock, stop, length, [] { return false; });
}

}  // namespace

test::RealSpeed::RealSpeed() {
    ++realSpeedScopes;
}

test::RealSpeed::~RealSpeed() {
    --realSpeedScopes;
}

test::PauseGate::PauseGate(int64_t ms) {
    const std::lock_guard lock(gateMutex);
    gate = Gate::kArmed;
    gatedMs = ms;
}

test::PauseGate::~PauseGate() {
    Open();
    const std::lock_guard lock(gateMutex);
    gate = Gate::kNone;
}

bool test::PauseGate::AwaitHeld() const {
    std::unique_lock lock(gateMutex);
    return gateChanged.wait_for(lock, 20s, [] { return gate == Gate::kHeld; });
}

void test::PauseGate::Open() const {
    const std::lock_guard lock(gateMutex);
    gate = Gate::kOpen;
    gateChanged.notify_all();
}

uint32_t TickMs() {
    return static_cast<uint32_t>((Clock::now().time_since_epoch() + skipped) / 1ms);
}

void SleepMs(int64_t ms) {
    SleepMs(ms, {});
}

bool SleepMs(int64_t ms, const std::stop_token& stop) {
    if (ms <= 0 || stop.stop_requested()) {
        return !stop.stop_requested();
    }
    PassGate(ms);
    const Clock::duration length = std::chrono::milliseconds(ms);
    const Clock::time_point start = Clock::now();
    // A pause of 10 ms owes 0.2 ms, so the fifth in a row makes the first real sleep, of 1 ms.
    owed += realSpeedScopes > 0 ? length : length / kSpeedUp;
    if (owed >= 1ms) {
        ReallySleep(std::exchange(owed, {}), stop);
    } else {
        std::this_thread::yield();
    }
    if (stop.stop_requested()) {
        return false;
    }
    // A pause of 100 ms that really took 3 adds 97. One that overslept adds nothing, so `skipped`
    // never shrinks.
    skipped += std::max(length - (Clock::now() - start), Clock::duration::zero());
    unreportedMs += ms;
    return true;
}

}  // namespace oru
