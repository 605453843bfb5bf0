// The targets for whole cameras: the library as it ships, on simulated cameras in real time.
#pragma once

#include "ratios.h"

namespace oru::bench {

// Measures those that pass Google Benchmark's filter, and prints a line for each. It comes first in
// a run, since it reads the library's memory from that of the process.
Score MeasureStreaming();

}  // namespace oru::bench
