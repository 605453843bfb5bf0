// Registers of the Aspen sensor. They have 16 bits, and their numbers are decimal.
#pragma once

#include <span>

#include "transport/registers.h"

namespace oru::aspen {

struct BitField {
    uint16_t reg;
    uint8_t highBit;
    uint8_t lowBit;
};

struct FieldRow {
    BitField field;
    uint16_t value;
};

constexpr uint16_t kRegOffset = 128;
constexpr BitField kRegReadoutEnable{192, 0, 0};
constexpr uint16_t kRegTimeBase = 199;     // the clock in MHz
constexpr uint16_t kRegFramePeriod = 200;  // µs, less the frame's overhead
constexpr uint16_t kRegExposure = 201;     // µs
constexpr uint16_t kRegGainRange = 204;
constexpr uint16_t kRegGain = 205;
constexpr uint16_t kRegColumnBlocks = 256;  // the first in the low byte, the end in the high byte
constexpr uint16_t kRegFirstRow = 257;
constexpr uint16_t kRegLastRow = 258;

// --- Start-up and shut-down

// Registers 8 to 10 have four bits for each part of the sensor: 9 holds it in reset, 0 releases it.
constexpr RegTableRow kResetTable[] = {{8, 0x0099}, {9, 0x0009}, {10, 0x0999}, {REG_SLEEP, 10}};

constexpr FieldRow kInit1Fields[] = {
    {{2, 0, 0}, 0},    {{2, 1, 1}, 0},    {{32, 3, 3}, 0},  {{32, 2, 2}, 1},   {{32, 14, 12}, 0},
    {{32, 14, 12}, 2}, {{32, 5, 4}, 0},   {{20, 0, 0}, 0},  {{17, 14, 13}, 1}, {{17, 12, 8}, 1},
    {{17, 7, 0}, 19},  {{26, 7, 0}, 128}, {{26, 10, 8}, 2}, {{26, 14, 12}, 2}, {{27, 7, 0}, 45},
    {{27, 15, 8}, 61}, {{8, 3, 0}, 0},    {{8, 7, 4}, 0},   {{16, 2, 2}, 0},   {{16, 0, 0}, 1},
    {{16, 1, 1}, 1},
};
constexpr FieldRow kInit2Fields[] = {
    {{9, 3, 0}, 0}, {{32, 1, 1}, 1}, {{34, 0, 0}, 1}, {{128, 15, 15}, 0}};

// The third sequence has one whole register between its fields.
constexpr FieldRow kInit3HeadFields[] = {
    {{65, 0, 0}, 1}, {{129, 13, 13}, 0}, {{211, 6, 4}, 4}, {{192, 15, 15}, 0}, {{194, 7, 6}, 0}};
constexpr RegTableRow kInit3Table[] = {{197, 1}};
constexpr FieldRow kInit3TailFields[] = {
    {{224, 3, 0}, 2},   {{224, 7, 4}, 0},   {{129, 9, 1}, 0},   {{129, 0, 0}, 1},
    {{211, 3, 3}, 1},   {{207, 7, 0}, 0},   {{129, 15, 15}, 1}, {{128, 7, 0}, 20},
    {{128, 10, 8}, 7},  {{128, 14, 11}, 8}, {{204, 4, 0}, 3},   {{204, 12, 5}, 15},
    {{41, 10, 8}, 0},   {{41, 12, 11}, 1},  {{42, 6, 4}, 1},    {{211, 1, 1}, 0},
    {{215, 1, 1}, 1},   {{215, 2, 2}, 1},   {{215, 3, 3}, 1},   {{215, 4, 4}, 1},
    {{215, 9, 9}, 0},   {{215, 11, 11}, 0}, {{215, 12, 12}, 1}, {{227, 4, 4}, 0},
    {{43, 1, 1}, 0},    {{43, 2, 2}, 0},    {{43, 3, 3}, 1},    {{43, 0, 0}, 0},
    {{70, 3, 0}, 1},    {{70, 7, 4}, 1},    {{70, 11, 8}, 1},   {{70, 15, 12}, 1},
    {{67, 3, 0}, 5},    {{67, 7, 4}, 6},    {{67, 11, 8}, 6},   {{67, 15, 12}, 0},
    {{66, 3, 0}, 6},    {{66, 7, 4}, 12},   {{68, 3, 0}, 5},    {{194, 9, 9}, 1},
    {{192, 13, 11}, 1},
};

constexpr FieldRow kEnableFields[] = {
    {{32, 0, 0}, 1}, {{10, 3, 0}, 0}, {{10, 7, 4}, 0}, {{10, 11, 8}, 0}, {{64, 0, 0}, 1},
    {{72, 0, 0}, 1}, {{72, 1, 1}, 1}, {{72, 2, 2}, 1}, {{42, 0, 0}, 1},  {{42, 1, 1}, 1},
    {{40, 0, 0}, 1}, {{40, 1, 1}, 1}, {{40, 2, 2}, 0}, {{48, 0, 0}, 1},  {{112, 2, 0}, 7},
};
constexpr FieldRow kDisableFields[] = {
    {kRegReadoutEnable, 0}, {{32, 0, 0}, 0}, {{10, 3, 0}, 9}, {{10, 7, 4}, 9},
    {{10, 11, 8}, 9},       {{64, 0, 0}, 0}, {{72, 0, 0}, 0}, {{72, 1, 1}, 0},
    {{72, 2, 2}, 0},        {{42, 0, 0}, 0}, {{42, 1, 1}, 0}, {{40, 0, 0}, 0},
    {{40, 1, 1}, 0},        {{40, 2, 2}, 0}, {{48, 0, 0}, 0}, {{112, 2, 0}, 0},
};

// They follow the first readout programs and the time base.
constexpr FieldRow kLastStartUpFields[] = {{{194, 2, 2}, 1}, {{96, 0, 0}, 1}};

// --- The sequencer, whose five programs make up a readout

// A program's pointer holds the number of its first register less this one.
constexpr uint16_t kRegProgramMemory = 384;
constexpr BitField kRegProgram0Start{216, 6, 0};
constexpr BitField kRegProgram1Start{219, 6, 0};
constexpr BitField kRegProgram2Start{220, 6, 0};
constexpr BitField kRegProgram3Start{220, 14, 8};
constexpr BitField kRegProgram4Start{221, 6, 0};
constexpr BitField kRegProgram4StartCopy{222, 6, 0};

using Program = std::span<const RegTableRow>;

// What differs between the two readouts.
struct Readout {
    std::span<const FieldRow> modeFields;
    Program program2;
    Program program3;
    Program program4;
};

constexpr FieldRow kReadoutHeadFields[] = {
    {kRegReadoutEnable, 0}, {{192, 1, 1}, 0}, {{194, 0, 0}, 0},  {{194, 1, 1}, 0},
    {{42, 15, 12}, 4},      {{43, 0, 0}, 0},  {{42, 10, 8}, 1},  {{42, 6, 4}, 1},
    {{43, 6, 4}, 0},        {{72, 6, 4}, 1},  {{72, 10, 8}, 0},  {{72, 14, 12}, 0},
    {{215, 10, 10}, 0},     {{41, 3, 0}, 15}, {{65, 15, 12}, 3},
};
constexpr FieldRow kNormalModeFields[] = {
    {{192, 2, 2}, 0}, {{192, 3, 3}, 0}, {{204, 4, 0}, 3}, {{65, 7, 4}, 8}};
constexpr FieldRow kHighSpeedModeFields[] = {
    {{192, 2, 2}, 1}, {{192, 3, 3}, 1}, {{204, 4, 0}, 1}, {{65, 7, 4}, 2}};

constexpr RegTableRow kProgram1[] = {
    {416, 0xC800}, {417, 0xCC02}, {418, 0xC801}, {419, 0xCC02},
    {420, 0xC801}, {421, 0xCC02}, {422, 0xC805}, {423, 0xC800},
};
constexpr RegTableRow kNormalProgram2[] = {
    {424, 0x0030}, {425, 0x2076}, {426, 0x2071}, {427, 0x0071}, {428, 0x107F}, {429, 0x1072},
    {430, 0x1074}, {431, 0x0076}, {432, 0x0031}, {433, 0x21BB}, {434, 0x20B1}, {435, 0x00B1},
    {436, 0x10BF}, {437, 0x10B2}, {438, 0x10B4}, {439, 0x00B1}, {440, 0x0030},
};
constexpr RegTableRow kHighSpeedProgram2[] = {
    {424, 0x0030}, {425, 0x207C}, {426, 0x2071}, {427, 0x0074}, {428, 0x107F}, {429, 0x1072},
    {430, 0x1074}, {431, 0x0076}, {432, 0x0031}, {433, 0x21BB}, {434, 0x20B1}, {435, 0x20B1},
    {436, 0x00B1}, {437, 0x10BF}, {438, 0x10B2}, {439, 0x10B4}, {440, 0x00B1}, {441, 0x0030},
};

// Each of these five has a word for every register from its first to its last. The sensor's maker
// must supply the words of the registers that are missing in between.
constexpr RegTableRow kProgram0[] = {{384, 0xC800}, {414, 0xC801}, {415, 0xC800}};
constexpr RegTableRow kNormalProgram3[] = {{441, 0x0030}, {457, 0x0030}};
constexpr RegTableRow kNormalProgram4[] = {{458, 0x0030}, {474, 0x0030}};
constexpr RegTableRow kHighSpeedProgram3[] = {{442, 0x0030}, {460, 0x0030}};
constexpr RegTableRow kHighSpeedProgram4[] = {{461, 0x0030}, {478, 0x0030}};

constexpr Readout kNormalReadout{kNormalModeFields, kNormalProgram2, kNormalProgram3,
                                 kNormalProgram4};
constexpr Readout kHighSpeedReadout{kHighSpeedModeFields, kHighSpeedProgram2, kHighSpeedProgram3,
                                    kHighSpeedProgram4};

}  // namespace oru::aspen
