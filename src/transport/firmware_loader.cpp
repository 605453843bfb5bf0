// Firmware for the FX2 controller of the USB 2.0 cameras: into its RAM, and into its boot EEPROM.
#include <algorithm>
#include <vector>

#include "transport/c2_image.h"
#include "transport/camera_fx3.h"

namespace oru {
namespace {

constexpr uint16_t kCpuControl = 0xE600;  // 1 holds the CPU in reset

// The EEPROM writer is loaded in two pieces, from address 0 on.
constexpr uint16_t kWriterFirstPiece = 2048;
constexpr size_t kWriterBytes = kWriterFirstPiece + 1427;

constexpr size_t kEepromBlockBytes = 4096;
constexpr int kEepromPasses = 3;

bool HoldCpu(CCameraFX3& camera, bool held) {
    const uint8_t value = held;
    return camera.SendRequest({request::kControllerRam, kCpuControl}, {&value, 1});
}

// After a failure the CPU stays held, as half a program could do anything.
bool RunProgram(CCameraFX3& camera, std::span<const C2Record> records) {
    const auto load = [&](const C2Record& record) {
        return camera.SendRequest({request::kControllerRam, record.usLoadAddr}, record.data);
    };
    return HoldCpu(camera, true) && std::ranges::all_of(records, load) && HoldCpu(camera, false);
}

VendorRequest BlockRequest(size_t address) {
    return {request::kEepromBlock, static_cast<uint16_t>(address)};
}

template <typename Byte>
std::span<Byte> BlockAt(std::span<Byte> bytes, size_t address) {
    return bytes.subspan(address, std::min(kEepromBlockBytes, bytes.size() - address));
}

// One pass. True when the EEPROM reads back as the image.
bool WriteEeprom(CCameraFX3& camera, std::span<const uint8_t> image) {
    for (size_t address = 0; address < image.size(); address += kEepromBlockBytes) {
        camera.SendRequest(BlockRequest(address), BlockAt(image, address));
    }
    std::vector<uint8_t> stored(image.size());
    bool allRead = true;
    for (size_t address = 0; address < image.size(); address += kEepromBlockBytes) {
        allRead &= camera.ReadRequest(BlockRequest(address), BlockAt(std::span(stored), address));
    }
    return allRead && std::ranges::equal(stored, image);
}

}  // namespace

bool CCameraFX3::IsCompleteEepromWriter(std::span<const uint8_t> program) {
    return program.size() == kWriterBytes;
}

bool CCameraFX3::LoadFX2Image(std::span<const uint8_t> image) {
    const std::optional<C2Image> parsed = C2Image::Parse(image);
    const auto bus = LockBus();
    return parsed && RunProgram(*this, parsed->records);
}

bool CCameraFX3::UpdateFX2Firmware(std::span<const uint8_t> image,
                                   std::span<const uint8_t> eepromWriter) {
    const auto bus = LockBus();
    if (!bOpened || !C2Image::Parse(image) || !IsCompleteEepromWriter(eepromWriter)) {
        return false;
    }
    const C2Record writer[] = {{0, eepromWriter.first(kWriterFirstPiece)},
                               {kWriterFirstPiece, eepromWriter.subspan(kWriterFirstPiece)}};
    bool verified = false;
    if (RunProgram(*this, writer)) {
        for (int pass = 0; pass < kEepromPasses && !verified; ++pass) {
            verified = WriteEeprom(*this, image);
        }
    }
    // Even if the EEPROM did not take it, the camera runs the image until it loses power.
    LoadFX2Image(image);
    return verified;
}

}  // namespace oru
