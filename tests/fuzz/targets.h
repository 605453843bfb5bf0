// One entry point for each kind of data that comes from outside. Each takes any bytes, and throws
// when the library breaks a promise. libFuzzer drives them, and the unit tests replay inputs/.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>

namespace oru::fuzz {

using Bytes = std::span<const uint8_t>;

// These return whether the input got all the way to a frame.
bool FuzzDarkFile(Bytes input);
bool FuzzHotPixelTable(Bytes input);
bool FuzzFrameStream(Bytes input);
bool FuzzSettings(Bytes input);

inline void Require(bool condition, const char* promise) {
    if (!condition) {
        throw std::logic_error(promise);
    }
}

}  // namespace oru::fuzz
