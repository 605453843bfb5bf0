// The file that a dark frame comes in: an 8-bit BMP of the whole sensor.
#pragma once

#include <cstdint>
#include <istream>
#include <vector>

namespace oru {

enum class DarkFileResult { kLoaded, kCannotOpen, kWrongSize, kBadFormat };

// Takes the rows in file order and without padding, and ignores the palette. `pixels` changes only
// when the result is kLoaded.
DarkFileResult ReadDarkFile(std::istream& file, int sensorWidth, int sensorHeight,
                            std::vector<uint8_t>& pixels);

}  // namespace oru
