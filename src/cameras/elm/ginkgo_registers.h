#pragma once

#include <cstdint>

#include "transport/registers.h"

namespace oru::ginkgo {

constexpr uint16_t kRegFirstRow = 0x01;
constexpr uint16_t kRegFirstColumn = 0x02;
constexpr uint16_t kRegLastRowOffset = 0x03;  // from the first
constexpr uint16_t kRegLastColumnOffset = 0x04;
constexpr uint16_t kRegExposure = 0x09;  // in rows
constexpr uint16_t kRegRestart = 0x0B;   // 1 starts a new frame

constexpr uint16_t kRegReadMode = 0x1E;
constexpr uint16_t kFreeRunning = 0x8000;
constexpr uint16_t kLongExposure = 0x8100;

constexpr uint16_t kRegGain = 0x35;

// One signed offset for each pairing of even and odd rows and columns.
constexpr uint16_t kRegOffsetEE = 0x60;
constexpr uint16_t kRegOffsetOO = 0x61;
constexpr uint16_t kRegOffsetEO = 0x63;
constexpr uint16_t kRegOffsetOE = 0x64;
constexpr uint16_t kRegBlackLevelMode = 0x62;
constexpr uint16_t kAutomaticBlackLevel = 0x1498;
constexpr uint16_t kManualBlackLevel = 0x0499;

constexpr RegTableRow kInitTable[] = {{41, 0}, {63, 3}, {64, 6}, {74, 96}, {78, 12}};

}  // namespace oru::ginkgo
