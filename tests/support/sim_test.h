// A fixture for tests that talk to a simulated camera below the exported functions.
#pragma once

#include <gmock/gmock.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/usb_ids.h"
#include "sim/sim.h"
#include "support/wire_trace.h"

namespace oru::test {

// Polls in real time. The limit is generous, because only a failing test waits it out.
[[nodiscard]] bool WaitUntil(const std::function<bool()>& condition,
                             std::chrono::milliseconds limit = std::chrono::seconds(20));

class SimTest : public testing::Test {
protected:
    // Fails the test if a controller's memory was written to, unless `loadsFirmware` is set.
    ~SimTest() override;

    // The new device becomes `camera`.
    sim::Camera Plug(const sim::Options& options) {
        return camera = plugged.emplace_back(sim::Plug(options));
    }
    sim::Camera Plug(uint16_t productId) { return Plug({.productId = productId}); }

    // Register contents. A field of several bytes has its low byte first, except where it says so.
    uint32_t Fpga(int reg, int bytes = 1) const;
    uint32_t Sensor(int address, int bytes = 1) const;
    uint32_t SensorHighFirst(int address, int bytes) const;
    uint32_t Sensor16(int address) const;

    // What the calling thread sends while it runs `action`; wire_trace.h has the notation.
    std::string Trace(const std::function<void()>& action, Reads reads = Reads::kHidden) const;
    // What capture threads send meanwhile: the other threads that ever start or stop the stream.
    // The action has to wait for whatever it wants to see.
    std::string CaptureTrace(const std::function<void()>& action,
                             Reads reads = Reads::kHidden) const;

    sim::Camera camera;
    bool loadsFirmware = false;

private:
    std::vector<sim::Camera> plugged;
};

// A parameterised test's name for a model: its product ID in hex, as 1015.
std::string ProductIdName(uint16_t productId);

}  // namespace oru::test
