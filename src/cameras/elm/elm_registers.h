// The Elm sensor's registers and tables. The Balsa sensor has the same core registers.
#pragma once

#include <cstdint>

#include "transport/registers.h"

namespace oru::elm {

constexpr uint16_t kRegFirstRow = 0x3002;
constexpr uint16_t kRegFirstColumn = 0x3004;
constexpr uint16_t kRegLastRow = 0x3006;
constexpr uint16_t kRegLastColumn = 0x3008;
constexpr uint16_t kRegFrameLines = 0x300A;
constexpr uint16_t kRegLineLength = 0x300C;
constexpr uint16_t kRegExposure = 0x3012;  // in lines

constexpr uint16_t kRegControl = 0x301A;
constexpr uint16_t kReset = 0x0001;
constexpr uint16_t kSingleExposureBit = 0x0002;  // set before each read of one, on the FX3
constexpr uint16_t kStopped = 0x10D8;
constexpr uint16_t kChangingClock = 0x10DA;
constexpr uint16_t kStreaming = 0x10DC;

constexpr uint16_t kRegOffset = 0x301E;
constexpr int kOffsetScale = 16;

constexpr uint16_t kRegDividerA = 0x302A;
constexpr uint16_t kRegDividerB = 0x302C;
constexpr uint16_t kRegDividerC = 0x302E;
constexpr uint16_t kRegMultiplier = 0x3030;

constexpr uint16_t kRegGreen1Gain = 0x3056;
constexpr uint16_t kRegBlueGain = 0x3058;
constexpr uint16_t kRegRedGain = 0x305A;
constexpr uint16_t kRegGreen2Gain = 0x305C;
constexpr uint16_t kRegGlobalGain = 0x305E;

constexpr uint16_t kRegSequencerStart = 0x3088;

// The clock path in the top four bits, and the gain band in bits 4 and 5.
constexpr uint16_t kRegClockAndBand = 0x30B0;
constexpr uint16_t kMultipliedClock = 0x1300;
constexpr uint16_t kDirectClock = 0x5300;
constexpr uint16_t kClockPathMask = 0xF000;
constexpr int kGainBandShift = 4;

constexpr uint16_t kRegThermometer = 0x30B2;

constexpr RegTableRow kInitTable[] = {
    {kRegControl, kReset},
    {REG_SLEEP, 100},
    {kRegSequencerStart, 0x8000},
    // The sensor's maker must supply the sequencer program: 79 rows for register 0x3086, here.
    {0x309E, 0x0000},
    {0x301A, 0x10D8},
    {0x3082, 0x0029},
    {0x301E, 0x0000},
    {0x3EDA, 0x0F03},
    {0x3EDE, 0xC005},
    {0x3ED8, 0x09EF},
    {0x3EE2, 0xA46B},
    {0x3EE0, 0x047D},
    {0x3EDC, 0x0070},
    {0x3044, 0x0404},
    {0x3EE6, 0x8303},
    {0x3EE4, 0xD308},
    {0x3ED6, 0x00BD},
    {0x3EE6, 0x8303},
    {0x30E4, 0x6372},
    {0x30E2, 0x7253},
    {0x30E0, 0x5470},
    {0x30E6, 0xC4CC},
    {0x30E8, 0x8050},
    {0x30B0, 0x5300},
    {0x30D4, 0xE007},
    {0x30BA, 0x0008},
    {kRegControl, kStreaming},
    {REG_SLEEP, 250},
    {kRegControl, kStopped},
};

// What follows that table on each of the two controllers.
constexpr RegTableRow kFx2InitTable[] = {
    {0x3012, 0x000A}, {0x302C, 0x0001}, {0x302A, 0x0008}, {0x302E, 0x0003}, {0x3030, 0x0019},
    {0x30B0, 0x1300}, {0x3064, 0x1802}, {0x31E0, 0x0003}, {0x30B4, 0x0011}, {0x3100, 0x0000},
};
constexpr RegTableRow kFx3InitTable[] = {
    {0x3012, 0x000A}, {0x30B0, 0x5300}, {REG_SLEEP, 100}, {0x3064, 0x1802},
    {0x31E0, 0x0003}, {0x30B4, 0x0011}, {0x3100, 0x0000},
};

// How a pixel clock is made from the 48 MHz of an FX2. Twice dividerC halves it.
struct PllSetting {
    int mhz;
    uint16_t dividerB;
    uint16_t dividerA;
    uint16_t dividerC;
    uint16_t multiplier;
};
constexpr PllSetting kFx2Clocks[] = {
    {6, 16, 4, 2, 16}, {25, 2, 8, 3, 25}, {27, 2, 10, 2, 23}, {31, 2, 8, 6, 63},
    {33, 2, 8, 6, 66}, {40, 2, 8, 3, 40}, {50, 1, 8, 3, 25},  {55, 1, 10, 2, 23},
    {62, 1, 8, 6, 63}, {66, 1, 8, 6, 66}, {80, 1, 8, 6, 80},
};

}  // namespace oru::elm
