#include "transport/c2_image.h"

#include <algorithm>
#include <array>

namespace oru {
namespace {

constexpr uint8_t kMark = 0xC2;
constexpr size_t kHeaderBytes = 8;
constexpr size_t kVendorIdOffset = 1;
constexpr size_t kProductIdOffset = 3;
constexpr size_t kRecordHeaderBytes = 4;
constexpr size_t kLastRecordFlag = 0x8000;  // in a record's length
constexpr size_t kAddressSpace = 0x10000;   // of the EEPROM and of the controller alike

// One zero byte for the CPU's control register, which starts it.
constexpr std::array<uint8_t, 5> kEndRecord = {0x80, 0x01, 0xE6, 0x00, 0x00};

uint16_t LowFirst(std::span<const uint8_t> bytes, size_t offset) {
    return bytes[offset] | bytes[offset + 1] << 8;
}

uint16_t HighFirst(std::span<const uint8_t> bytes, size_t offset) {
    return bytes[offset] << 8 | bytes[offset + 1];
}

}  // namespace

std::optional<C2Image> C2Image::Parse(std::span<const uint8_t> bytes) {
    if (bytes.size() < kHeaderBytes || bytes.size() > kAddressSpace || bytes[0] != kMark) {
        return std::nullopt;
    }
    C2Image image;
    image.vendorId = LowFirst(bytes, kVendorIdOffset);
    image.productId = LowFirst(bytes, kProductIdOffset);

    std::span<const uint8_t> rest = bytes.subspan(kHeaderBytes);
    while (rest.size() >= kEndRecord.size()) {
        if (std::ranges::equal(rest.first(kEndRecord.size()), kEndRecord)) {
            return image;
        }
        const size_t length = HighFirst(rest, 0);
        const uint16_t address = HighFirst(rest, 2);
        rest = rest.subspan(kRecordHeaderBytes);
        if ((length & kLastRecordFlag) || length > rest.size() ||
            address + length > kAddressSpace) {
            break;
        }
        image.records.push_back({address, rest.first(length)});
        rest = rest.subspan(length);
    }
    return std::nullopt;
}

}  // namespace oru
