// Access to the samples of a frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "core/imaging/frame_geometry.h"

namespace oru {

// The high eight bits of a sample that is still as it came over the wire.
inline uint8_t HighByte(std::span<const uint8_t> frame, size_t sampleIndex, SampleLayout layout) {
    if (layout == SampleLayout::k8Bit) {
        return frame[sampleIndex];
    }
    return frame[2 * sampleIndex + (layout == SampleLayout::kLittleEndian16 ? 1 : 0)];
}

// Such a sample with all its bits, left-aligned in 16.
inline uint16_t WireSample(std::span<const uint8_t> frame, size_t sampleIndex,
                           SampleLayout layout) {
    const int high = HighByte(frame, sampleIndex, layout) << 8;
    switch (layout) {
    case SampleLayout::kLittleEndian16:
        return high | frame[2 * sampleIndex];
    case SampleLayout::kBigEndian16:
    case SampleLayout::kBigEndian10:
        return high | frame[2 * sampleIndex + 1];
    case SampleLayout::kHighByteThenNibble:
        return high | (frame[2 * sampleIndex + 1] & 0x0F) << 4;
    case SampleLayout::k8Bit:
        break;
    }
    return high;
}

// The samples of a 16-bit frame, which must start at an even address.
inline std::span<uint16_t> AsWords(std::span<uint8_t> frame) {
    return {reinterpret_cast<uint16_t*>(frame.data()), frame.size() / 2};
}

// Calls `work` with a pointer to the frame's samples, typed for their size.
template <typename Work>
void WithSamples(std::span<uint8_t> frame, bool is16, Work work) {
    if (is16) {
        work(AsWords(frame).data());
    } else {
        work(frame.data());
    }
}

}  // namespace oru
