// The registers and tables of the Beech and Alder sensors.
#pragma once

#include <cstdint>

#include "transport/registers.h"

namespace oru::beech {

constexpr uint16_t kRegFirstColumn = 0x01;
constexpr uint16_t kRegFirstRow = 0x02;
constexpr uint16_t kRegHeight = 0x03;
constexpr uint16_t kRegWidth = 0x04;
constexpr uint16_t kRegBlankClocks = 0x05;
constexpr uint16_t kRegControl = 0x07;
constexpr uint16_t kFreeRunning = 0x0188;
constexpr uint16_t kRegExposure = 0x0B;  // in lines
constexpr uint16_t kRegRestart = 0x0C;   // 1 starts a new frame

// The upper gain takes over where the lower one ends.
constexpr uint16_t kRegLowerGain = 0x35;
constexpr uint16_t kRegUpperGain = 0x80;

constexpr RegTableRow kInitTable[] = {
    {0xAF, 0x0000}, {0x9A, 0x02F0}, {0xA0, 0x01E0}, {0x2C, 0x0000}, {0x0D, 0x0320},
};
inline constexpr RegTableRow kAlderInitTable[] = {{0x70, 0x0000}};  // after that one

}  // namespace oru::beech
