// The bilinear debayer in AVX2. It takes 32 pixels at a time, the even and the odd ones apart and
// each in a 16-bit lane. The even ones are red or blue, the odd ones green.
#include <array>

#include "core/imaging/avx2.h"
#include "core/imaging/avx2_vector.h"

namespace oru::avx2 {
namespace {

struct Pixels {
    Vector red;
    Vector green;
    Vector blue;
};

struct PixelPairs {
    Pixels even;
    Pixels odd;
};

ORU_AVX2_INLINE Vector Words(int value) {
    return _mm256_set1_epi16(static_cast<int16_t>(value));
}

ORU_AVX2_INLINE Vector Add(Vector a, Vector b) {
    return _mm256_add_epi16(a, b);
}

ORU_AVX2_INLINE Vector Times(Vector a, int factor) {
    return _mm256_mullo_epi16(a, Words(factor));
}

// Exact up to 43000, for the two divisors in use.
template <int kDivisor, int kShift>
ORU_AVX2_INLINE Vector DividedBy(Vector a) {
    constexpr int kReciprocal = (65536 << kShift) / kDivisor + 1;
    return _mm256_srli_epi16(_mm256_mulhi_epu16(a, Words(kReciprocal)), kShift);
}

ORU_AVX2_INLINE Vector EveryOther(const uint8_t* first) {
    return Load(first) & Words(0xFF);
}

// The same as EveryOther(first + 1), but it reads no further than EveryOther(first).
ORU_AVX2_INLINE Vector EveryOtherAfter(const uint8_t* first) {
    return _mm256_srli_epi16(Load(first), 8);
}

ORU_AVX2_INLINE Vector Interleaved(Vector even, Vector odd) {
    return even | _mm256_slli_epi16(odd, 8);
}

ORU_AVX2_INLINE Vector Scaled(Vector samples, int gain) {
    return _mm256_min_epu16(DividedBy<WhiteBalance::kNeutral, 5>(Times(samples, gain)), Words(255));
}

ORU_AVX2_INLINE Pixels Finished(const BayerRun& run, Vector rowColour, Vector green, Vector other) {
    Pixels pixels = run.redRow ? Pixels{rowColour, green, other} : Pixels{other, green, rowColour};
    if (run.balance.IsActive()) {
        pixels.red = Scaled(pixels.red, run.balance.red);
        pixels.blue = Scaled(pixels.blue, run.balance.blue);
    }
    return pixels;
}

ORU_AVX2_INLINE PixelPairs Interpolate(const BayerRun& run, int x) {
    const uint8_t* row = run.first + x;
    const uint8_t* above = row - run.stride;
    const uint8_t* below = row + run.stride;

    // Named as the even pixel sees them. A "down" is the sum of the samples above and below.
    const Vector left = EveryOther(row - 1);
    const Vector own = EveryOtherAfter(row - 1);
    const Vector right = EveryOther(row + 1);
    const Vector next = EveryOtherAfter(row + 1);
    const Vector downLeft = Add(EveryOther(above - 1), EveryOther(below - 1));
    const Vector down = Add(EveryOtherAfter(above - 1), EveryOtherAfter(below - 1));
    const Vector downRight = Add(EveryOther(above + 1), EveryOther(below + 1));

    const Vector sides = _mm256_srli_epi16(Add(Add(left, right), down), 2);
    const Vector corners = _mm256_srli_epi16(Add(downLeft, downRight), 2);
    return {
        .even = Finished(run, own, sides, corners),
        .odd = Finished(run, _mm256_srli_epi16(Add(own, next), 1), right,
                        _mm256_srli_epi16(downRight, 1)),
    };
}

// The tables of the plain code give (257 R + 504 G + 98 B) / 1000, except that their truncation
// takes a whole result to the one below unless R and B are both 0. Dividing by 8 and then by 125
// keeps that within 16 bits: R + 2 B is what the first step leaves over, and the 1 comes off there.
ORU_AVX2_INLINE Vector Luminance(const Pixels& p) {
    const Vector eighths = Add(Add(Times(p.red, 32), Times(p.green, 63)), Times(p.blue, 12));
    const Vector rest = _mm256_subs_epu16(Add(p.red, Add(p.blue, p.blue)), Words(1));
    return DividedBy<125, 6>(Add(eighths, _mm256_srli_epi16(rest, 3)));
}

// Sixteen pixels fill three blocks of 16 bytes. For each block and each of blue, green and red,
// this is the shuffle that puts that colour in its places and 0 in the others.
constexpr auto kSpread = [] {
    constexpr uint8_t kZero = 0x80;
    std::array<std::array<std::array<uint8_t, 16>, 3>, 3> shuffles{};
    for (int byte = 0; byte < 48; ++byte) {
        for (int colour = 0; colour < 3; ++colour) {
            shuffles[byte / 16][colour][byte % 16] = byte % 3 == colour ? byte / 3 : kZero;
        }
    }
    return shuffles;
}();

ORU_AVX2_INLINE Vector Block(const Pixels& bytes, int block) {
    return _mm256_shuffle_epi8(bytes.blue, LoadTwice(kSpread[block][0].data())) |
           _mm256_shuffle_epi8(bytes.green, LoadTwice(kSpread[block][1].data())) |
           _mm256_shuffle_epi8(bytes.red, LoadTwice(kSpread[block][2].data()));
}

ORU_AVX2_INLINE void StoreBGR(uint8_t* target, const PixelPairs& pairs) {
    const Pixels bytes{Interleaved(pairs.even.red, pairs.odd.red),
                       Interleaved(pairs.even.green, pairs.odd.green),
                       Interleaved(pairs.even.blue, pairs.odd.blue)};
    // The low halves hold the first sixteen pixels, the high halves the others.
    const Vector first = Block(bytes, 0);
    const Vector second = Block(bytes, 1);
    const Vector third = Block(bytes, 2);
    Store(target, _mm256_permute2x128_si256(first, second, 0x20));
    Store(target + kVectorBytes, _mm256_permute2x128_si256(third, first, 0x30));
    Store(target + 2 * kVectorBytes, _mm256_permute2x128_si256(second, third, 0x31));
}

}  // namespace

ORU_AVX2 int DebayerToBGR(BayerRun run, uint8_t* target) {
    int x = 0;
    for (; x + kVectorBytes <= run.count; x += kVectorBytes) {
        StoreBGR(target + 3 * x, Interpolate(run, x));
    }
    return x;
}

ORU_AVX2 int DebayerToLuminance(BayerRun run, uint8_t* target) {
    int x = 0;
    for (; x + kVectorBytes <= run.count; x += kVectorBytes) {
        const PixelPairs pairs = Interpolate(run, x);
        Store(target + x, Interleaved(Luminance(pairs.even), Luminance(pairs.odd)));
    }
    return x;
}

}  // namespace oru::avx2
