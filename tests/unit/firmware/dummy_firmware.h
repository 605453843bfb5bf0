// Well-formed firmware that does nothing. It must never reach a real camera.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace oru::test {

// A C2 image of exactly `bytes` bytes, at least 18, whose records fill the RAM from address 0 on.
std::vector<uint8_t> DummyImage(uint16_t productId, size_t bytes);

// While one exists, BuiltInFirmware() gives dummies of the real sizes; otherwise it gives nothing.
class DummyFirmware {
public:
    DummyFirmware();
    DummyFirmware(const DummyFirmware&) = delete;
    DummyFirmware& operator=(const DummyFirmware&) = delete;
    ~DummyFirmware();
};

}  // namespace oru::test
