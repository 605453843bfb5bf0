// The pixel routines in their simplest form, on one int per sample: what the fast ones must equal.
#pragma once

#include <vector>

#include "core/imaging/sensor_window.h"

namespace oru::plain {

struct Picture {
    int width;
    int height;
    std::vector<int> samples = std::vector<int>(static_cast<size_t>(width) * height);

    int& At(int x, int y) { return samples.at(y * width + x); }
    int At(int x, int y) const { return samples.at(y * width + x); }
};

Picture Flip(const Picture& in, bool vflip, bool hflip);
Picture Bin(const Picture& in, int bin, bool keepColours, bool is16);
void Gamma(Picture& picture, int gamma, bool is16);
void SubtractDark(Picture& picture, const Picture& dark);

// `colours` has the letter of each sample's filter. The result is B, G, R for each pixel.
std::vector<int> Debayer(const Picture& in, const Picture& colours, int wbRed, int wbBlue);
std::vector<int> Luminance(const std::vector<int>& bgr);

Picture CutDark(const Picture& sensor, const SensorWindow& window);
Picture CutHotPixels(const Picture& sensor, const SensorWindow& window);
// `d` is the distance to the nearest pixel of the same colour. For a 12-bit sensor.
void RemoveHotPixels(Picture& picture, Picture map, int d, bool is16);
void RemoveDarkHotPixels(Picture& picture, const Picture& dark, int d);

}  // namespace oru::plain
