#pragma once

#include <cstddef>

namespace oru {

enum ImgFormat { FMT_8BIT = 0, FMT_BGR24 = 1, FMT_16BIT = 4 };

// How a sample travels on the wire.
enum class SampleLayout {
    k8Bit,
    kLittleEndian16,
    kBigEndian16,
    kHighByteThenNibble,  // 12 bits: bits 11..4, then bits 3..0 in a low nibble; shown left-aligned
    kBigEndian10,         // the top 10 bits of a big-endian word; shown as 0..1023
};

// Everything about the shape of a frame, from the wire to the caller's image.
struct FrameGeometry {
    int width = 0;  // of the caller's image
    int height = 0;
    int sensorBin = 1;    // the part of the bin that the sensor does
    int softwareBin = 1;  // the part that is left to us
    SampleLayout layout = SampleLayout::k8Bit;
    ImgFormat format = FMT_8BIT;

    constexpr int Bin() const { return sensorBin * softwareBin; }
    constexpr int WireWidth() const { return width * softwareBin; }
    constexpr int WireHeight() const { return height * softwareBin; }
    constexpr bool Is16Bit() const { return layout != SampleLayout::k8Bit; }
    constexpr int SampleBytes() const { return Is16Bit() ? 2 : 1; }
    constexpr size_t WireSamples() const { return static_cast<size_t>(WireWidth()) * WireHeight(); }
    constexpr size_t FrameBytes() const { return WireSamples() * SampleBytes(); }
    constexpr size_t ImageBytes() const {
        return static_cast<size_t>(width) * height * (format == FMT_BGR24 ? 3 : SampleBytes());
    }

    bool operator==(const FrameGeometry&) const = default;
};

}  // namespace oru
