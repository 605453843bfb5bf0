// Firmware for the controller of the USB 2.0 cameras. It is the camera maker's, and enters the
// library only through the build option ORU_FIRMWARE_DIR (firmware.cmake).
#pragma once

#include <cstdint>
#include <span>
#include <utility>

namespace oru {

// What was not supplied is empty, and an update with it sends nothing and fails.
struct FirmwareImages {
    std::span<const uint8_t> eepromWriter;  // plain code, to be loaded from address 0 on

    // These are in the format of C2Image.
    std::span<const uint8_t> g_ElmColorFX2Image;
    std::span<const uint8_t> g_ElmMonoFX2Image;
    std::span<const uint8_t> g_GinkgoFX2Image;
    std::span<const uint8_t> g_BalsaFX2Image;
};

// Tests of the update link their own version of this function.
FirmwareImages BuiltInFirmware();

// The file of ORU_FIRMWARE_DIR that an image is made from.
constexpr const char* FileOf(std::span<const uint8_t> FirmwareImages::*image) {
    constexpr std::pair<std::span<const uint8_t> FirmwareImages::*, const char*> kFiles[] = {
        {&FirmwareImages::eepromWriter, "eeprom_writer.bin"},
        {&FirmwareImages::g_ElmColorFX2Image, "elm_color.bin"},
        {&FirmwareImages::g_ElmMonoFX2Image, "elm_mono.bin"},
        {&FirmwareImages::g_GinkgoFX2Image, "ginkgo.bin"},
        {&FirmwareImages::g_BalsaFX2Image, "balsa.bin"},
    };
    for (const auto& [member, file] : kFiles) {
        if (member == image) {
            return file;
        }
    }
    return "";
}

}  // namespace oru
