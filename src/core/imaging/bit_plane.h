#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace oru {

// One bit for each pixel of a rectangle. Made for planes in which few bits are set.
class BitPlane {
public:
    BitPlane() = default;
    BitPlane(int columns, int rows);
    // Lowest bit first, in rows without padding. Bits that `bitmap` lacks are clear.
    BitPlane(int columns, int rows, std::span<const uint8_t> bitmap);

    int Width() const { return width; }
    int Height() const { return height; }
    bool Empty() const { return words.empty(); }

    bool Test(int x, int y) const { return (words[Index(x, y) / 64] & Mask(x, y)) != 0; }
    void Set(int x, int y) { words[Index(x, y) / 64] |= Mask(x, y); }
    void Reset(int x, int y) { words[Index(x, y) / 64] &= ~Mask(x, y); }

    // Calls `visit` with the column of each set bit of row `y`, from left to right. It may reset
    // that bit.
    template <typename Visit>
    void ForEachInRow(int y, Visit visit) const {
        const size_t begin = Index(0, y);
        const size_t end = begin + width;
        for (size_t word = begin / 64; word * 64 < end; ++word) {
            for (uint64_t bits = words[word]; bits != 0; bits &= bits - 1) {
                const size_t index = word * 64 + std::countr_zero(bits);
                if (index >= begin && index < end) {
                    visit(static_cast<int>(index - begin));
                }
            }
        }
    }

private:
    size_t Index(int x, int y) const { return static_cast<size_t>(y) * width + x; }
    uint64_t Mask(int x, int y) const { return uint64_t{1} << Index(x, y) % 64; }

    int width = 0;
    int height = 0;
    std::vector<uint64_t> words;
};

}  // namespace oru
