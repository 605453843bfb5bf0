// From a camera's two-byte temperature reply to °C. Nothing means that it holds no reading.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace oru {

using TempReply = std::array<uint8_t, 2>;

std::optional<float> DigitalToTemp(TempReply reply);
float TMP451ToTemp(TempReply reply);
std::optional<float> ThermistorToTemp8(TempReply reply);
std::optional<float> ThermistorToTemp12(TempReply reply);

}  // namespace oru
