// Time as the library sees it. Tests of long waits link their own version of these functions.
#pragma once

#include <cstdint>
#include <stop_token>

namespace oru {

// Milliseconds on a steady clock. It wraps, so only differences mean anything.
uint32_t TickMs();

// Pauses the calling thread. A pause of zero or less is no pause.
void SleepMs(int64_t ms);

// The same, but ends as soon as a stop is requested, and then returns false.
bool SleepMs(int64_t ms, const std::stop_token& stop);

}  // namespace oru
