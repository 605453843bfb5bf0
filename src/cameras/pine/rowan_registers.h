// Registers of the Rowan sensor.
#pragma once

#include "cameras/pine/pine_map_registers.h"

namespace oru::rowan {

using namespace pine_map;

constexpr uint8_t kOutput10Bit = 0xF0;  // of kRegOutputDepth
constexpr uint8_t kOutput12Bit = 0xF1;
constexpr uint8_t kSpeedBits = 0x03;  // of kRegRate; 0 in the high-speed mode
constexpr uint8_t kNormalSpeed = 0x01;
constexpr uint16_t kRegDepthTuning = 0x305C;
constexpr uint8_t kTuning10Bit = 0x28;
constexpr uint8_t kTuning12Bit = 0x18;
constexpr uint16_t kRegLongExposure = 0x305D;
constexpr uint8_t kInsideLongExposure = 0x33;  // otherwise 0

constexpr RegTableRow kInitTable[] = {
    {0x3003, 0x01}, {REG_SLEEP, 32}, {0x3003, 0x00}, {REG_SLEEP, 32}, {0x3005, 0x01},
    {0x3007, 0x40}, {0x3009, 0x01},  {0x300E, 0x00}, {0x3012, 0x2C},  {0x3013, 0x01},
    {0x3018, 0x65}, {0x3019, 0x04},  {0x301A, 0x00}, {0x301B, 0x98},  {0x301C, 0x08},
    {0x3044, 0xF1}, {0x3054, 0x67},  {0x305C, 0x18}, {0x305D, 0x00},  {0x305E, 0x20},
    {0x305F, 0x00}, {0x310B, 0x07},  {0x3110, 0x12}, {0x31ED, 0x38},  {0x3000, 0x00},
};

// It follows the table above.
constexpr RegTableRow kModeTable[] = {
    {kRegDepthTuning, kTuning12Bit}, {kRegLongExposure, 0x00}, {0x305E, 0x20}, {0x305F, 0x00},
    {kRegOutputDepth, kOutput12Bit}, {kRegAdcDepth, 0x01},     {0x3036, 0x08}, {0x3007, 0x40},
};
constexpr RegTableRow kSlaveModeTable[] = {{kRegMasterStop, 0x01}, {0x3049, 0x00}};

}  // namespace oru::rowan
