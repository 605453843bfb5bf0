// Registers of the Hazel sensor, which starts from its reset values, and of its FPGA.
#pragma once

#include "cameras/pine/pine_map_registers.h"

namespace oru::hazel {

using namespace pine_map;

constexpr uint8_t kRate148MHz = 0x00;  // of kRegRate
constexpr uint8_t kRate74MHz = 0x01;
constexpr uint8_t kRate37MHz = 0x02;
constexpr RegField kRegFrameLines{0x3018, 3};
constexpr RegField kRegLineLength{0x301B, 2};  // in cycles of 148.5 MHz, whatever the rate
constexpr uint8_t kOutput10Bit = 0x60;         // of kRegOutputDepth
constexpr uint8_t kOutput12Bit = 0x61;

constexpr RegTableRow kInitTable[] = {
    {kRegReset, 0x01}, {REG_SLEEP, 20}, {kRegOutputDepth, kOutput12Bit}, {kRegAdcDepth, 0x01}};
constexpr RegTableRow kAfterFpgaResetTable[] = {{0x3007, 0x40}};
constexpr RegTableRow kStartTable[] = {
    {kRegStandby, 0x00}, {REG_SLEEP, 10}, {kRegMasterStop, 0x00}, {REG_SLEEP, 50}, {0x3049, 0x0A}};
constexpr RegTableRow kStopTable[] = {{kRegStandby, 0x01}, {kRegMasterStop, 0x01}};

constexpr uint8_t kFpgaMode = 1;  // where later FPGAs have the latch
constexpr uint8_t kModeHighSpeed = 0;
constexpr uint8_t kMode8Bit = 1;
constexpr uint8_t kMode16Bit = 5;
constexpr uint8_t kFpgaWideOutput = 10;  // 1: 16 bits
constexpr uint8_t kFpgaBlueGain = 13;
constexpr uint8_t kFpgaRedGain = 14;

}  // namespace oru::hazel
