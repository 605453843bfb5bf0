#pragma once

#include <cstdint>
#include <vector>

#include "core/imaging/frame_geometry.h"

namespace oru {

using Bytes = std::vector<uint8_t>;
using Ints = std::vector<int>;

// The result has no spare capacity, so that the sanitizers see any access beyond it.
inline Bytes ToBytes(const Ints& samples, bool is16) {
    Bytes bytes(samples.size() * (is16 ? 2 : 1));
    for (size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<uint8_t>(is16 ? samples[i / 2] >> i % 2 * 8 : samples[i]);
    }
    return bytes;
}

inline Ints ToInts(const Bytes& bytes, bool is16) {
    Ints samples;
    for (size_t i = 0; i < bytes.size(); i += is16 ? 2 : 1) {
        samples.push_back(is16 ? bytes[i] | bytes[i + 1] << 8 : bytes[i]);
    }
    return samples;
}

// What `change` makes of a frame with these samples.
template <typename Change>
Ints Changed(const Ints& samples, bool is16, Change change) {
    Bytes frame = ToBytes(samples, is16);
    change(frame);
    return ToInts(frame, is16);
}

inline FrameGeometry RawGeometry(int width, int height, bool is16) {
    return {.width = width,
            .height = height,
            .layout = is16 ? SampleLayout::kLittleEndian16 : SampleLayout::k8Bit,
            .format = is16 ? FMT_16BIT : FMT_8BIT};
}

// A hot-pixel bitmap from one flag for each pixel.
inline Bytes ToBitmap(const Ints& flags) {
    Bytes bitmap((flags.size() + 7) / 8);
    for (size_t i = 0; i < flags.size(); ++i) {
        bitmap[i / 8] |= flags[i] << i % 8;
    }
    return bitmap;
}

}  // namespace oru
