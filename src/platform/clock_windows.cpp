#include "platform/clock.h"

#include <windows.h>

#include <timeapi.h>

#include <algorithm>
#include <chrono>
#include <memory>

namespace oru {
namespace {

// Windows rounds waits up to its timer period, 15.6 ms unless somebody asks for less.
class FineTimerPeriod {
public:
    FineTimerPeriod() { timeBeginPeriod(1); }
    ~FineTimerPeriod() { timeEndPeriod(1); }
};

DWORD Timeout(int64_t ms) {
    return static_cast<DWORD>(std::min<int64_t>(ms, INFINITE - 1));
}

}  // namespace

uint32_t TickMs() {
    using std::chrono::milliseconds;
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(std::chrono::duration_cast<milliseconds>(now).count());
}

void SleepMs(int64_t ms) {
    SleepMs(ms, std::stop_token());
}

bool SleepMs(int64_t ms, const std::stop_token& stop) {
    if (ms > 0) {
        const FineTimerPeriod period;
        const std::unique_ptr<void, decltype(&CloseHandle)> stopped(
            CreateEventW(nullptr, TRUE, FALSE, nullptr), CloseHandle);
        const std::stop_callback wake(stop, [&] { SetEvent(stopped.get()); });
        if (WaitForSingleObject(stopped.get(), Timeout(ms)) == WAIT_FAILED) {
            Sleep(Timeout(ms));
        }
    }
    return !stop.stop_requested();
}

}  // namespace oru
