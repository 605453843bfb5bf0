// The "C2" format, in which an FX2 controller finds its firmware in the boot EEPROM.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace oru {

struct C2Record {
    uint16_t usLoadAddr = 0;
    std::span<const uint8_t> data;
};

// A view of an image; the bytes it was parsed from must outlive it.
struct C2Image {
    // Nothing unless the image has the format's mark, fits the EEPROM, and its records lie inside
    // it and inside the controller's address space and close with the end record.
    static std::optional<C2Image> Parse(std::span<const uint8_t> bytes);

    uint16_t vendorId = 0;
    uint16_t productId = 0;
    std::vector<C2Record> records;  // without the end record
};

}  // namespace oru
