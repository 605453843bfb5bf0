/*
 * Supplies made-up firmware in place of real images, through the same BuiltInFirmware call. It
 * hands out images only while at least one DummyFirmware exists; a shared counter keeps track, so
 * several may overlap and end in any order.
 */
#include "unit/firmware/dummy_firmware.h"

#include <atomic>

#include "firmware/firmware_images.h"
#include "platform/usb_ids.h"

namespace oru {
namespace {

std::atomic<int> suppliers = 0;

// A prime period, so that a piece at a wrong address shows.
void AppendFiller(std::vector<uint8_t>& bytes, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        // The value follows from the position in the whole vector, headers included, and runs from
        // 1 to 251, so filler is never 0.
        bytes.push_back(static_cast<uint8_t>(1 + bytes.size() % 251));
    }
}

void AppendWord(std::vector<uint8_t>& bytes, size_t word, bool highFirst) {
    bytes.push_back(static_cast<uint8_t>(highFirst ? word >> 8 : word));
    bytes.push_back(static_cast<uint8_t>(highFirst ? word : word >> 8));
}

std::vector<uint8_t> DummyWriter() {
    std::vector<uint8_t> writer;
    AppendFiller(writer, 2048 + 1427);
    return writer;
}

}  // namespace

std::vector<uint8_t> test::DummyImage(uint16_t productId, size_t bytes) {
    std::vector<uint8_t> image = {0xC2};
    AppendWord(image, kVendorId, false);
    AppendWord(image, productId, false);
    image.resize(8);

    constexpr size_t kEndBytes = 5;
    constexpr size_t kRecordBytes = 1000;
    for (size_t address = 0; image.size() + kEndBytes < bytes;) {
        const size_t room = bytes - kEndBytes - image.size() - 4;
        // A rest of up to 1004 goes into one record. Cutting 1000 from 1002, say, would leave 2
        // bytes, too few for another 4-byte header, and the next room would wrap below zero. With
        // 4265 bytes there are four records of 1000 and one of 232.
        const size_t length = room > kRecordBytes + 4 ? kRecordBytes : room;
        AppendWord(image, length, true);
        AppendWord(image, address, true);
        AppendFiller(image, length);
        address += length;
    }
    // The end is laid out like a record, with the top bit of its length set, an address and one
    // data byte, which makes the 5 bytes set aside above.
    for (const uint8_t byte : {0x80, 0x01, 0xE6, 0x00, 0x00}) {
        image.push_back(byte);
    }
    return image;
}

test::DummyFirmware::DummyFirmware() {
    ++suppliers;
}

test::DummyFirmware::~DummyFirmware() {
    --suppliers;
}

FirmwareImages BuiltInFirmware() {
    // The images are built at the first call, with or without a supplier, and last until the
    // program ends, so they outlive any DummyFirmware.
    static const auto writer = DummyWriter();
    static const auto elmColor = test::DummyImage(pid::kElmColor, 4265);
    static const auto elmMono = test::DummyImage(pid::kElmMono, 4238);
    static const auto ginkgo = test::DummyImage(pid::kGinkgoMono, 4299);
    static const auto balsa = test::DummyImage(pid::kBalsaColor, 4346);
    return suppliers > 0 ? FirmwareImages{writer, elmColor, elmMono, ginkgo, balsa}
                         : FirmwareImages{};
}

}  // namespace oru
