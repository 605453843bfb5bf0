// What crosses the control endpoint: request codes, the FPGA's registers, and the ways to
// describe a sensor's.
#pragma once

#include <cstdint>

namespace oru {

namespace request {
constexpr uint8_t kControllerRam = 0xA0;
constexpr uint8_t kClock24MHz = 0xA3;
constexpr uint8_t kClock48MHz = 0xA4;
constexpr uint8_t kWriteSensor16 = 0xA6;
constexpr uint8_t kReadSensor16 = 0xA7;
constexpr uint8_t kStartStream = 0xA9;
constexpr uint8_t kEepromBlock = 0xA9;  // with data, while the EEPROM writer runs
constexpr uint8_t kStopStream = 0xAA;
constexpr uint8_t kOutput8Bit = 0xAB;
constexpr uint8_t kOutput16Bit = 0xAC;
constexpr uint8_t kFirmwareVersion = 0xAD;
constexpr uint8_t kLongExpOn = 0xAE;
constexpr uint8_t kLongExpOff = 0xAF;
constexpr uint8_t kGuideOn = 0xB0;
constexpr uint8_t kGuideOff = 0xB1;
constexpr uint8_t kCoolerDrive = 0xB2;
constexpr uint8_t kTemperature = 0xB3;
constexpr uint8_t kHostType = 0xB4;
constexpr uint8_t kFrameBlockCount = 0xB5;
constexpr uint8_t kWriteSensor8 = 0xB6;
constexpr uint8_t kReadSensor8 = 0xB7;
constexpr uint8_t kReadFpga = 0xBC;
constexpr uint8_t kWriteFpga = 0xBD;
constexpr uint8_t kFlashOwner = 0xBE;
constexpr uint8_t kWriteFlash = 0xC2;
constexpr uint8_t kReadFlash = 0xC3;
constexpr uint8_t kEraseFlash = 0xC4;
constexpr uint8_t kThermistor = 0xC7;
constexpr uint8_t kSerialNumber = 0xC8;
}  // namespace request

enum class ByteOrder { kLowFirst, kHighFirst };

// A number spread over consecutive 8-bit registers, which are written from `address` upward.
struct RegField {
    uint16_t address;
    int bytes;
    ByteOrder order = ByteOrder::kLowFirst;
};

// The part of `value` that belongs in the register `offset` places above the field's address.
constexpr uint8_t FieldByte(RegField field, uint32_t value, int offset) {
    const int place = field.order == ByteOrder::kLowFirst ? offset : field.bytes - 1 - offset;
    return static_cast<uint8_t>(uint64_t{value} >> 8 * place);
}

// One or more bits of an FPGA register.
struct FpgaBits {
    uint8_t reg;
    uint8_t mask;
};

// A row of a sensor's register table. The address REG_SLEEP pauses for `usValue` ms.
struct RegTableRow {
    uint16_t usAddr;
    uint16_t usValue;
};
constexpr uint16_t REG_SLEEP = 0xFFFF;

namespace fpga {

constexpr uint8_t kControl = 0;
constexpr FpgaBits kRun{kControl, 0x01};         // pulsed low at start-up
constexpr FpgaBits kBinMode{kControl, 0x06};     // clear while the sensor does not bin
constexpr FpgaBits kOutputHeld{kControl, 0x10};  // no frames leave while it is set
constexpr FpgaBits kDrivesSync{kControl, 0x20};  // the FPGA times the sensor's lines and frames
constexpr FpgaBits kLongExposure{kControl, 0x40};
constexpr FpgaBits kTriggered{kControl, 0x80};  // in trigger modes and for long exposures

constexpr uint8_t kLatch = 1;  // 1 while the bytes of a field are written
constexpr RegField kStartX{2, 2};
constexpr RegField kWidth{4, 2};
constexpr RegField kStartY{6, 2};
constexpr RegField kHeight{8, 2};

constexpr uint8_t kFormat = 10;
constexpr FpgaBits kFullDepthInput{kFormat, 0x01};  // clear in the sensors' high-speed modes
constexpr FpgaBits kOutput16Bit{kFormat, 0x10};
constexpr FpgaBits kBufferBypassed{kFormat, 0x40};

constexpr uint8_t kExpose = 11;
constexpr FpgaBits kSoftTrigger{kExpose, 0x01};  // also held for the length of a long exposure
constexpr FpgaBits kLongExpIdle{kExpose, 0x10};  // set in the middle of a long exposure

constexpr RegField kChannelGains{12, 4};  // one per position of the colour cell, 128 is unity
constexpr RegField kFrameLines{16, 3};
constexpr RegField kLineClocks{19, 2};

constexpr uint8_t kBufferControl = 24;
constexpr FpgaBits kReloadFrame{kBufferControl, 0x01};
constexpr FpgaBits kRestartBufferTest{kBufferControl, 0x80};

constexpr uint8_t kAuxiliary = 25;
constexpr FpgaBits kSensorIdle{kAuxiliary, 0x01};  // set in the middle of a long exposure
constexpr FpgaBits kHeaterOn{kAuxiliary, 0x40};
constexpr FpgaBits kFanOff{kAuxiliary, 0x80};

constexpr uint8_t kType = 28;
constexpr uint8_t kVersion = 29;  // to 33

constexpr uint8_t kStatus = 35;
constexpr FpgaBits kBufferReady{kStatus, 0x01};
constexpr FpgaBits kFrameInBuffer{kStatus, 0x04};
constexpr FpgaBits kSynchronised{kStatus, 0x10};

constexpr RegField kOutputDivider{36, 2};
constexpr uint8_t kCoolerDrive = 38;
constexpr FpgaBits kClearedAtStart{39, 0x03};  // by some models; what the bits do is not known

constexpr uint8_t kTriggerMode = 40;
constexpr FpgaBits kTriggerFromLine{kTriggerMode, 0x01};
constexpr FpgaBits kExposureOverFrame{kTriggerMode, 0x02};  // longer than the sensor's frame
constexpr FpgaBits kTriggerEnabled{kTriggerMode, 0x04};
constexpr FpgaBits kTriggerOnLevel{kTriggerMode, 0x10};
constexpr FpgaBits kTriggerInverted{kTriggerMode, 0x20};

constexpr uint8_t kTriggerOutputs = 41;
constexpr uint8_t kHeaterPower = 42;
constexpr RegField kExposure{44, 4};
constexpr RegField kTrigOutDelay0{48, 4};
constexpr RegField kTrigOutDuration0{52, 4};
constexpr RegField kTrigOutDelay1{56, 4};
constexpr RegField kTrigOutDuration1{60, 4};
constexpr RegField kFrameWords{64, 4};

// The value of kOutputDivider. `rate` is in percent of the fastest output.
constexpr uint32_t OutputDivider(float rate) {
    const float divider = 25600.0f / rate - 256.0f;
    if (divider >= 0xFFFF) {
        return 0xFFFE;
    }
    return divider >= 1 ? static_cast<uint32_t>(divider) : 1;
}

}  // namespace fpga

namespace flash {
constexpr uint32_t kPageBytes = 256;
constexpr uint32_t kHotPixelTable = 0x40000;
constexpr uint32_t kUserIdPage = 0x70000;
constexpr uint16_t kUserIdSector = 7;  // the ID page is its first
}  // namespace flash

}  // namespace oru
