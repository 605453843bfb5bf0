// Registers of the Acacia sensor. They hold 16 bits, and their addresses are decimal.
#pragma once

#include "transport/registers.h"

namespace oru::acacia {

constexpr uint16_t kRegFirstGain = 82;
constexpr uint16_t kRegSecondGain = 84;
constexpr uint16_t kRegShutterStart = 87;
constexpr uint16_t kRegOffset = 460;
constexpr uint16_t kRegWindowStart = 476;
constexpr uint16_t kRegWindowEnd = 477;

// Further registers that follow the window: each takes its unbinned height plus `lines`.
struct HeightRegister {
    uint16_t address;
    int lines;
};
constexpr HeightRegister kHeightRegisters[] = {{280, 47}, {286, 47}, {284, 48}, {265, 199}};

// The power sequences. They leave the readout mode alone.
constexpr RegTableRow kWakeTable[] = {
    {28, 0},         {0, 0x53}, {5, 0x1000}, {17, 0x3C43},
    {REG_SLEEP, 10}, {28, 8},   {6, 0x7C00}, {0, 0x173},
};
constexpr RegTableRow kStandbyTable[] = {
    {95, 7}, {97, 0x877}, {5, 0}, {0, 0}, {6, 0x73FF}, {17, 0x3C42}, {28, 1},
};

// Around a long exposure. A camera without a frame buffer sends the first table before it starts.
constexpr RegTableRow kDirectLongExpTable[] = {{96, 17}};
constexpr RegTableRow kDirectRestTable[] = {{17, 0x3C40}, {0, 0}};
constexpr RegTableRow kBufferedRestTable[] = {{17, 0x3C40}, {0, 0x73}};
constexpr RegTableRow kWakeLongExpTable[] = {
    {28, 0},  {0, 0x53}, {5, 0x1000}, {17, 0x3C43}, {REG_SLEEP, 1},
    {95, 13}, {97, 0},   {28, 8},     {6, 0x7C00},  {0, 0x173},
};

// 55 of 478 rows. The sensor's maker must supply the rest of these ascending runs: registers 11 to
// 19 and 21 to 28 after register 9; and 32 to 67, 80 to 240, 256 to 459 and 461 to 499 after the
// five writes to register 31.
constexpr RegTableRow kInitTable[] = {
    {10, 1},     {1, 44},     {2, 3},      {3, 2025},   {0, 3},          {4, 359},    {5, 4096},
    {6, 29696},  {7, 495},    {8, 4224},   {9, 0},      {17, 15427},     {28, 8},     {0, 83},
    {10, 0},     {31, 0},     {31, 0},     {31, 0},     {31, 0},         {31, 0},     {48, 4094},
    {66, 0},     {80, 32768}, {82, 256},   {84, 256},   {87, 2},         {95, 7},     {97, 2167},
    {265, 0},    {270, 0},    {275, 2817}, {276, 3074}, {277, 14},       {278, 3533}, {280, 3534},
    {284, 3535}, {286, 3534}, {441, 1280}, {442, 1280}, {443, 512},      {444, 256},  {472, 4095},
    {473, 4095}, {474, 4095}, {475, 4095}, {476, 34},   {477, 3555},     {485, 1},    {486, 1},
    {487, 1},    {488, 1},    {498, 0},    {255, 0},    {REG_SLEEP, 10}, {0, 371},
};

// The readout modes, each with 26 of its 75 rows. The sensor's maker must supply the rows of these
// registers, which go in ascending order between the first row and the last two: 40, 194, 206 to
// 208, 210 to 212, 214 to 216, 218 to 220, 258 to 263, 266, 269, 307, 309, 311, 313, 315, 319, 324,
// 326, 327, 330 to 333, 354, 371, 446, 452 to 454, 457 to 459 and 463 to 467.
constexpr RegTableRow k12BitTable[] = {
    {0, 115},    {4, 359},    {7, 495},    {48, 4094},  {66, 0},     {80, 32768}, {270, 0},
    {275, 2817}, {276, 3074}, {277, 14},   {278, 3533}, {441, 1280}, {442, 1280}, {443, 512},
    {444, 256},  {472, 4095}, {473, 4095}, {474, 4095}, {475, 4095}, {485, 1},    {486, 1},
    {487, 1},    {488, 1},    {498, 0},    {255, 0},    {0, 371},
};

constexpr RegTableRow k10BitTable[] = {
    {0, 115},    {4, 4454},   {7, 495},    {48, 1022},  {66, 0},     {80, 32768}, {270, 0},
    {275, 2817}, {276, 3074}, {277, 14},   {278, 3533}, {441, 1536}, {442, 1536}, {443, 512},
    {444, 256},  {472, 4095}, {473, 4095}, {474, 4095}, {475, 4095}, {485, 1},    {486, 1},
    {487, 1},    {488, 1},    {498, 0},    {255, 0},    {0, 371},
};

constexpr RegTableRow kBin2Table[] = {
    {0, 115},    {4, 356},    {7, 231},    {48, 1022},  {66, 0},     {80, 32858}, {270, 677},
    {275, 1281}, {276, 1538}, {277, 8},    {278, 1767}, {441, 2560}, {442, 2560}, {443, 1280},
    {444, 515},  {472, 4095}, {473, 4095}, {474, 4095}, {475, 4095}, {485, 1},    {486, 3},
    {487, 1},    {488, 3},    {498, 512},  {255, 0},    {0, 371},
};

constexpr RegTableRow kBin3Table[] = {
    {0, 115},    {4, 356},    {7, 231},    {48, 1022},  {66, 0},     {80, 32876}, {270, 730},
    {275, 769},  {276, 1026}, {277, 6},    {278, 1179}, {441, 6144}, {442, 6144}, {443, 3072},
    {444, 1798}, {472, 3556}, {473, 3557}, {474, 3558}, {475, 3559}, {485, 3},    {486, 3},
    {487, 3},    {488, 3},    {498, 512},  {255, 0},    {0, 371},
};

}  // namespace oru::acacia
