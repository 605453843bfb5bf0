// What the host has told a camera. The numbers are kept apart from the library's on purpose: a
// mistake there must not be repeated here.
#pragma once

#include <array>
#include <cstdint>

namespace oru::sim {

enum RequestCode : uint8_t {
    kControllerRam = 0xA0,
    kClock24MHz = 0xA3,
    kClock48MHz = 0xA4,
    kWriteSensor16 = 0xA6,
    kReadSensor16 = 0xA7,
    kStartStream = 0xA9,  // with data: a block of the EEPROM
    kStopStream = 0xAA,
    kOutput8Bit = 0xAB,
    kOutput16Bit = 0xAC,
    kFirmwareVersion = 0xAD,
    kLongExpOn = 0xAE,
    kLongExpOff = 0xAF,
    kGuideOn = 0xB0,
    kGuideOff = 0xB1,
    kCoolerDrive = 0xB2,
    kTemperature = 0xB3,
    kHostType = 0xB4,
    kFrameBlockCount = 0xB5,
    kWriteSensor8 = 0xB6,
    kReadSensor8 = 0xB7,
    kReadFpga = 0xBC,
    kWriteFpga = 0xBD,
    kFlashOwner = 0xBE,
    kWriteFlash = 0xC2,
    kReadFlash = 0xC3,
    kEraseFlash = 0xC4,
    kThermistor = 0xC7,
    kSerialNumber = 0xC8,
};

namespace fpga {

constexpr uint8_t kWidth = 4;
constexpr uint8_t kHeight = 8;
constexpr uint8_t kChannelGains = 12;
constexpr uint8_t kFrameLines = 16;
constexpr uint8_t kLineClocks = 19;
constexpr uint8_t kType = 28;
constexpr uint8_t kCoolerDrive = 38;
constexpr uint8_t kFrameWords = 64;

struct Bit {
    uint8_t reg;
    uint8_t mask;
};

constexpr Bit kOutputHeld{0, 0x10};
constexpr Bit kOnDemand{0, 0x80};  // trigger or long-exposure mode
constexpr Bit kEarly16Bit{10, 0x01};
constexpr Bit k16Bit{10, 0x10};
constexpr Bit kBufferBypassed{10, 0x40};
constexpr Bit kSoftTrigger{11, 0x01};
constexpr Bit kReload{24, 0x01};
constexpr Bit kBufferReady{35, 0x01};
constexpr Bit kFrameHeld{35, 0x04};
constexpr Bit kSynchronised{35, 0x10};
constexpr Bit kExternalTrigger{40, 0x01};
constexpr Bit kTriggerEnabled{40, 0x04};
constexpr Bit kLevelTrigger{40, 0x10};

}  // namespace fpga

struct Registers {
    bool IsSet(fpga::Bit bit) const { return (fpga[bit.reg] & bit.mask) != 0; }
    void Set(fpga::Bit bit, bool on) {
        fpga[bit.reg] = static_cast<uint8_t>((fpga[bit.reg] & ~bit.mask) | (on ? bit.mask : 0));
    }
    uint32_t FpgaField(uint8_t reg, int bytes) const { return LowFirst(&fpga[reg], bytes); }
    uint32_t SensorField(uint16_t reg, int bytes) const { return LowFirst(&sensor[reg], bytes); }

    std::array<uint8_t, 0x100> fpga{};
    std::array<uint8_t, 0x10000> sensor{};
    std::array<uint16_t, 0x10000> sensor16{};
    bool streamOn = false;       // between kStartStream and kStopStream
    bool output16Bit = false;    // between kOutput16Bit and kOutput8Bit
    bool longExpSignal = false;  // between kLongExpOn and kLongExpOff

private:
    static uint32_t LowFirst(const uint8_t* first, int bytes) {
        uint32_t value = 0;
        while (bytes-- > 0) {
            value = value << 8 | first[bytes];
        }
        return value;
    }
};

}  // namespace oru::sim
