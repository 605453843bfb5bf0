// The table of defective pixels that the factory writes into a camera's flash.
//
// A header ("ORUD", then the length of the whole table as four bytes, the highest first) is
// followed by pairs of bytes. The pair (0, 0) moves on to the next block of 256 bitmap bytes. Any
// other is a place in the block, with its nibbles swapped, and the bitmap byte at that place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace oru {

// The length that the header states. Nothing when this is no table, or the length is impossible.
std::optional<size_t> HPCTableLength(std::span<const uint8_t> table);

// One bit per pixel in row order, the lowest bit first, from the pairs that begin within the first
// `packedLen` bytes. Nothing when one of them points outside the bitmap.
std::optional<std::vector<uint8_t>> Uncompress(std::span<const uint8_t> table, size_t packedLen,
                                               size_t bitmapBytes);

}  // namespace oru
