// Registers of the Quince, Sumac, Teak and Walnut sensors. They come in two maps: Quince and Sumac
// have one, Teak and Walnut the other.
#pragma once

#include "transport/registers.h"

namespace oru::quince {

constexpr uint16_t kRegStandby = 0x3000;
constexpr uint16_t kRegHold = 0x3001;
constexpr uint16_t kRegMasterStop = 0x3002;  // 1: the FPGA supplies line and frame timing
constexpr uint16_t kRegClearedToWake = 0x3004;
constexpr uint8_t kWindowed = 4;  // values of the window mode
constexpr uint8_t kWindowedAndBinned = 5;

struct RegisterMap {
    uint16_t windowMode;
    RegField windowX;
    RegField windowWidth;
    RegField windowY;
    RegField windowHeight;
    RegField frameLines;
    RegField lineClocks;
    RegField shutterStart;
    uint16_t highGain;
    RegField gain;  // in steps of 0.3 dB
    RegField offset;
};

constexpr RegisterMap kQuinceMap{
    .windowMode = 0x3018,
    .windowX = {0x302C, 2},
    .windowWidth = {0x302E, 2},
    .windowY = {0x3074, 2},
    .windowHeight = {0x3076, 2},
    .frameLines = {0x3030, 3},
    .lineClocks = {0x3034, 2},
    .shutterStart = {0x3058, 3},
    .highGain = 0x3019,  // on Sumac only
    .gain = {0x30E8, 2},
    .offset = {0x3302, 2},
};

constexpr RegisterMap kWalnutMap{
    .windowMode = 0x301C,
    .windowX = {0x303C, 2},
    .windowWidth = {0x303E, 2},
    .windowY = {0x3044, 2},
    .windowHeight = {0x3046, 2},
    .frameLines = {0x3024, 3},
    .lineClocks = {0x3028, 2},
    .shutterStart = {0x3050, 3},
    .highGain = 0x3034,
    .gain = {0x3084, 2},
    .offset = {0x30DC, 2},
};

// What Quince's window needs besides.
constexpr RegField kRegSecondWindowY{0x308E, 2};
constexpr RegField kRegSecondWindowHeight{0x3090, 2};
constexpr RegField kRegReadoutEnd{0x30D8, 2};
constexpr RegField kRegOutputHeight{0x3308, 2};
constexpr RegTableRow kQuinceCropTable[] = {{0x30CE, 100}, {0x30CF, 0}, {0x30C6, 18}, {0x30C7, 0}};

// The readout modes.
constexpr RegTableRow kQuinceNormalTable[] = {
    {0x3018, kWindowed}, {0x3050, 1}, {0x341C, 0x47}, {0x341D, 0}, {0x319D, 1}};
constexpr RegTableRow kQuinceHighSpeedTable[] = {
    {0x3018, kWindowed}, {0x3050, 0}, {0x341C, 0xFF}, {0x341D, 1}, {0x319D, 0}};

constexpr RegTableRow kSumacWindowTable[] = {{0x3018, kWindowed}};
constexpr RegTableRow kSumacNormalTable[] = {{0x3050, 1}, {0x319D, 1}};
constexpr RegTableRow kSumacHighSpeedTable[] = {{0x3050, 0}, {0x319D, 0}};

constexpr RegTableRow kTeakStartTable[] = {{0x301C, kWindowed}, {0x3020, 0}, {0x3021, 0},
                                           {0x3022, 2},         {0x3031, 1}, {0x3032, 1}};
constexpr RegTableRow kTeakNormalTable[] = {{0x301C, kWindowed}, {0x3020, 1}, {0x3021, 1},
                                            {0x3022, 2},         {0x3031, 0}, {0x3032, 1}};

constexpr RegTableRow kWalnutUnbinnedTable[] = {
    {0x301C, kWindowed}, {0x3020, 0}, {0x3021, 0}, {0x3022, 0}};
constexpr RegTableRow kWalnutNormalTable[] = {{0x3031, 1}, {0x3032, 1}};
constexpr RegTableRow kWalnutHighSpeedTable[] = {{0x3031, 0}, {0x3032, 0}};
constexpr RegTableRow kWalnutBinnedTable[] = {
    {0x301C, kWindowedAndBinned}, {0x3020, 1}, {0x3021, 1}, {0x3022, 1}, {0x3031, 0}, {0x3032, 1}};

// 13 of 96 rows. The sensor's maker must supply the other 83, which lie between 0x30E8 and 0x3E04
// in ascending order.
constexpr RegTableRow g_regQuinceInit[] = {
    {0x3000, 0x01},  {0x3002, 0x01}, {0x3004, 0x04},  {0x3004, 0x00}, {0x300C, 0x5B},
    {0x300D, 0x40},  {0x3058, 0x84}, {0x3059, 0x03},  {0x30E8, 0x14}, {0x3E04, 0x0E},
    {REG_SLEEP, 20}, {0x3000, 0x00}, {REG_SLEEP, 20},
};

// 11 of 104 rows. The sensor's maker must supply the other 93, which ascend from 0x3110 and come
// before 0x3A28.
constexpr RegTableRow g_regSumacInit[] = {
    {0x3000, 0x01}, {0x3001, 0x00}, {0x3002, 0x01}, {0x300C, 0x5B}, {0x300D, 0x40}, {0x3058, 0x83},
    {0x3059, 0x04}, {0x30BE, 0x5E}, {0x30E8, 0x14}, {0x3A28, 0x2F}, {0x3000, 0x00},
};

// 12 of 142 rows. The sensor's maker must supply the other 130: rows 6 to 10, before 0x3028 and
// with 0x3022 as row 7, and rows 13 to 137, before 0x391E and with 0x3031 and 0x3032 as rows 14
// and 15.
constexpr RegTableRow g_regTeakInit[] = {
    {0x3008, 0x7F}, {0x3208, 0x20}, {0x3009, 0x00}, {0x300A, 0x5B}, {0x300B, 0x50}, {0x301C, 0x04},
    {0x3028, 0x4C}, {0x3029, 0x04}, {0x391E, 0x00}, {0x391F, 0xA5}, {0x3920, 0xED}, {0x3921, 0x0E},
};

// 16 of 133 rows. The sensor's maker must supply the other 117, registers from 0x3114 to 0x3D29,
// which come before the last row.
constexpr RegTableRow g_regWalnutInit[] = {
    {0x3008, 0x7F}, {0x3208, 0x00}, {0x3009, 0x00}, {0x300A, 0x5B}, {0x300B, 0x50}, {0x301C, 0x00},
    {0x3022, 0x00}, {0x3024, 0xCA}, {0x3025, 0x08}, {0x3026, 0x00}, {0x3028, 0x4C}, {0x3029, 0x04},
    {0x3030, 0x00}, {0x3031, 0x01}, {0x3032, 0x01}, {0x3921, 0x0E},
};

}  // namespace oru::quince
