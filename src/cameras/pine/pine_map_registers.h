// The registers that the Pine, Spruce, Rowan, Hazel, Larch and Laurel sensors have in common.
#pragma once

#include "transport/registers.h"

namespace oru::pine_map {

constexpr uint16_t kRegStandby = 0x3000;
constexpr uint16_t kRegHold = 0x3001;
constexpr uint16_t kRegMasterStop = 0x3002;  // 1: the sensor makes no line and frame timing
constexpr uint16_t kRegReset = 0x3003;
constexpr uint16_t kRegAdcDepth = 0x3005;  // 1: 12 bits, 0: 10 bits
constexpr uint16_t kRegReadoutMode = 0x3006;
constexpr uint16_t kRegRate = 0x3009;
constexpr uint8_t kHighGainBit = 0x10;  // of kRegRate
constexpr uint8_t kRateMask = 0x0F;
constexpr uint16_t kRegOffset = 0x300A;  // and the next
constexpr RegField kRegShutterStart{0x3020, 3};

// A sensor has one of these two, in steps of 0.3 dB or of 0.1 dB.
constexpr RegField kRegCoarseGain{0x3014, 1};
constexpr RegField kRegFineGain{0x3014, 2};

struct WindowRegisters {
    RegField x;
    RegField y;
    RegField width;
    RegField height;
};

// Pine and Spruce have these elsewhere.
constexpr WindowRegisters kRegWindow{{0x303C, 2}, {0x3038, 2}, {0x303E, 2}, {0x303A, 2}};
constexpr uint16_t kRegOutputDepth = 0x3044;

}  // namespace oru::pine_map
