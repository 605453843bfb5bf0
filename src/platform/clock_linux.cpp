#include "platform/clock.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace oru {

using std::chrono::milliseconds;

uint32_t TickMs() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(std::chrono::duration_cast<milliseconds>(now).count());
}

void SleepMs(int64_t ms) {
    std::this_thread::sleep_for(milliseconds(ms));
}

bool SleepMs(int64_t ms, const std::stop_token& stop) {
    if (ms > 0) {
        std::mutex mutex;
        std::unique_lock lock(mutex);
        std::condition_variable_any().wait_for(lock, stop, milliseconds(ms), [] { return false; });
    }
    return !stop.stop_requested();
}

}  // namespace oru
