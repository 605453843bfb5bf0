// The inner loops in AVX2. Each does as many whole vectors as fit and returns how far it came; the
// plain loop at its call does the rest, or all of it on a processor without AVX2.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "core/imaging/bayer.h"

namespace oru::avx2 {

// Nothing else here may be called unless this is true.
inline bool Available() {
    return __builtin_cpu_supports("avx2");
}

size_t SubtractDark(uint8_t* frame, std::span<const uint8_t> dark, uint8_t mean);
size_t LookUp(std::span<uint8_t> samples, std::span<const uint8_t, 256> table);

size_t Swap(uint8_t* first, uint8_t* second, size_t bytes);
// These work from both ends inwards, and return the count done at each.
size_t ReverseEnds(uint8_t* samples, size_t count);
size_t ReverseEnds(uint16_t* samples, size_t count);

// Up to `count` binned pixels from their two source rows.
int Bin2Mono(const uint8_t* upper, const uint8_t* lower, uint8_t* target, int count);
int Bin2Mono(const uint16_t* upper, const uint16_t* lower, uint16_t* target, int count);
int Bin2Color(const uint8_t* upper, const uint8_t* lower, uint8_t* target, int count);
int Bin2Color(const uint16_t* upper, const uint16_t* lower, uint16_t* target, int count);

// Pixels of one row that have all eight neighbours. The first is red or blue.
struct BayerRun {
    const uint8_t* first;
    int stride;
    int count;
    bool redRow;
    WhiteBalance balance;
};
int DebayerToBGR(BayerRun run, uint8_t* target);
int DebayerToLuminance(BayerRun run, uint8_t* target);

}  // namespace oru::avx2
