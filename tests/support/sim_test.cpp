#include "support/sim_test.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <thread>

#include "sim/registers.h"

namespace oru::test {

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

SimTest::~SimTest() {
    for (const sim::Camera& device : plugged) {
        EXPECT_TRUE(loadsFirmware || std::ranges::count(device.Requests(), sim::kControllerRam,
                                                        &sim::Request::code) == 0)
            << "firmware was sent to a camera";
    }
}

uint32_t SimTest::Fpga(int reg, int bytes) const {
    return bytes == 0 ? 0 : camera.Fpga(static_cast<uint8_t>(reg)) | Fpga(reg + 1, bytes - 1) << 8;
}

uint32_t SimTest::Sensor(int address, int bytes) const {
    return bytes == 0 ? 0
                      : camera.Sensor(static_cast<uint16_t>(address)) |
                            Sensor(address + 1, bytes - 1) << 8;
}

uint32_t SimTest::SensorHighFirst(int address, int bytes) const {
    return bytes == 0 ? 0 : SensorHighFirst(address, bytes - 1) << 8 | Sensor(address + bytes - 1);
}

uint32_t SimTest::Sensor16(int address) const {
    return camera.Sensor16(static_cast<uint16_t>(address));
}

std::string SimTest::Trace(const std::function<void()>& action, Reads reads) const {
    const size_t first = camera.RequestCount();
    sim::TakePause();
    action();
    std::vector<sim::Request> requests = camera.Requests(first);
    std::erase_if(requests, [](const sim::Request& r) { return r.thread != sim::ThisThread(); });
    return FormatTrace(requests, reads, sim::TakePause());
}

std::string SimTest::CaptureTrace(const std::function<void()>& action, Reads reads) const {
    const size_t first = camera.RequestCount();
    action();
    std::vector<sim::Request> requests = camera.Requests();
    std::set<int> captureThreads;
    for (const sim::Request& request : requests) {
        if (request.code == sim::kStartStream || request.code == sim::kStopStream) {
            captureThreads.insert(request.thread);
        }
    }
    captureThreads.erase(sim::ThisThread());
    requests.erase(requests.begin(), requests.begin() + static_cast<ptrdiff_t>(first));
    std::erase_if(requests, [&](const auto& r) { return !captureThreads.contains(r.thread); });
    return FormatTrace(requests, reads);
}

std::string ProductIdName(uint16_t productId) {
    char name[8];
    std::snprintf(name, sizeof name, "%04X", productId);
    return name;
}

}  // namespace oru::test
