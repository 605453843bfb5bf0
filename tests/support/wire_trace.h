// Requests as one line of text, for checking values and their order. Every item ends in a space:
//   S3001=01    8-bit sensor write          s3009   its read
//   W301A=10D8  16-bit sensor write         w301A   its read
//   F16=5A      FPGA write, decimal number  f16     its read
//   CAA         any other request           cB3     one that reads
//   CB2(A4)     the same with a value, and CB5(0,52) with a value and an index
//   +20         pauses in ms, summed when no item lies between them (on the fast clock only)
// Addresses of sensor registers have four digits. Reads are left out unless asked for.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "sim/sim.h"

namespace oru::test {

enum class Reads { kHidden, kShown };

std::string FormatTrace(std::span<const sim::Request> requests, Reads reads = Reads::kHidden,
                        int64_t finalPauseMs = 0);

}  // namespace oru::test
