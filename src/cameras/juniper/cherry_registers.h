// Registers of the Cherry sensor.
#pragma once

#include "transport/registers.h"

namespace oru::cherry {

constexpr uint16_t kRegHold = 0x3034;
constexpr RegField kRegWindowX{0x3120, 2};
constexpr RegField kRegWindowY{0x3122, 2};
constexpr RegField kRegWindowWidth{0x3124, 2};
constexpr RegField kRegWindowHeight{0x3126, 2};
constexpr RegField kRegShutterStart{0x3240, 3};
constexpr uint16_t kRegHighGain = 0x3510;
constexpr RegField kRegGain{0x3514, 2};
constexpr uint16_t kRegLongExposure = 0x3598;
constexpr uint8_t kLongExposureOn = 0x3F;
constexpr uint8_t kLongExposureOff = 0x20;
constexpr RegField kRegBlackLevel{0x35C0, 2};

// Rows 1 to 16, 22, 27 to 29, 31 and 78 of 195. The sensor's maker must supply the other 173, which
// lie between 0x3005 and 0x493C.
constexpr RegTableRow g_regCherryInit[] = {
    {REG_SLEEP, 20}, {0x303C, 0x00}, {0x30D8, 0x40}, {0x30D9, 0x01}, {0x30DC, 0x00}, {0x30E2, 0x0C},
    {0x30E3, 0x0C},  {0x3104, 0x03}, {0x3120, 0x00}, {0x3121, 0x00}, {0x3122, 0x00}, {0x3123, 0x00},
    {0x3124, 0x48},  {0x3125, 0x06}, {0x3126, 0x50}, {0x3127, 0x04}, {0x3230, 0x31}, {0x35C0, 0xF0},
    {0x35C1, 0x00},  {0x3200, 0x05}, {0x3005, 0x55}, {0x3230, 0x31},
};

}  // namespace oru::cherry
