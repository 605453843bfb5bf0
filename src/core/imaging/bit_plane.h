#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace oru {

// One bit for each pixel of a rectangle, in row order. Made for planes in which few bits are set.
class BitPlane {
public:
    BitPlane() = default;
    BitPlane(int columns, int rows)
        : width(columns), pixels(int64_t{columns} * rows), words((pixels + 63) / 64) {}
    // Lowest bit first, in rows without padding. Bits that `bitmap` lacks are clear.
    BitPlane(int columns, int rows, std::span<const uint8_t> bitmap) : BitPlane(columns, rows) {
        for (size_t i = 0; i < std::min(bitmap.size(), 8 * words.size()); ++i) {
            words[i / 8] |= uint64_t{bitmap[i]} << i % 8 * 8;
        }
    }

    int Width() const { return width; }
    bool Empty() const { return words.empty(); }

    bool Test(int x, int y) const { return (words[Index(x, y) / 64] & Mask(x, y)) != 0; }
    void Set(int x, int y) { words[Index(x, y) / 64] |= Mask(x, y); }
    void Reset(int x, int y) { words[Index(x, y) / 64] &= ~Mask(x, y); }

    // Calls `visit` for each set bit among `count` from index `first` on, in order, with its
    // distance from `first`. It may reset that bit. Bits outside the plane count as clear.
    template <typename Visit>
    void ForEachSet(int64_t first, int count, Visit visit) const {
        const int64_t end = std::min(first + count, pixels);
        for (int64_t word = std::max<int64_t>(first, 0) / 64; word * 64 < end; ++word) {
            for (uint64_t bits = words[word]; bits != 0; bits &= bits - 1) {
                const int64_t index = word * 64 + std::countr_zero(bits);
                if (index >= first && index < end) {
                    visit(static_cast<int>(index - first));
                }
            }
        }
    }

    template <typename Visit>
    void ForEachInRow(int y, Visit visit) const {
        ForEachSet(Index(0, y), width, visit);
    }

private:
    int64_t Index(int x, int y) const { return int64_t{y} * width + x; }
    uint64_t Mask(int x, int y) const { return uint64_t{1} << Index(x, y) % 64; }

    int width = 0;
    int64_t pixels = 0;
    std::vector<uint64_t> words;
};

}  // namespace oru
