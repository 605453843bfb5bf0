// Turns a scene into samples.
#pragma once

#include "sensor_behaviour.h"

namespace oru::sim {

// Everything besides the scene that a picture depends on. Equal shots give equal pictures.
struct Shot {
    bool operator==(const Shot&) const = default;

    WireFormat format;
    uint32_t patternFrame = 0;
    std::array<double, 4> response = {};
};

// Fills `frame`, which has the format's size, with bytes or little-endian words.
void Render(const Scene& scene, const Shot& shot, std::span<uint8_t> frame);

}  // namespace oru::sim
