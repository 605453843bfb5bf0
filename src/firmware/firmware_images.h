// Firmware for the controller of the USB 2.0 cameras. It is the camera maker's, and enters the
// library only through the build option ORU_FIRMWARE_DIR (firmware.cmake).
#pragma once

#include <cstdint>
#include <span>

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

}  // namespace oru
