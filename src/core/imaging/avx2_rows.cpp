// Dark subtraction, lookup, flips and bin 2 in AVX2.
#include <algorithm>
#include <array>

#include "core/imaging/avx2.h"
#include "core/imaging/avx2_vector.h"

namespace oru::avx2 {
namespace {

using Shuffle = std::array<uint8_t, 16>;

template <typename Sample>
constexpr int kSamples = kVectorBytes / sizeof(Sample);

// The byte shuffle that takes sample i from the place `source(i)`.
template <typename Sample, typename Source>
constexpr Shuffle SampleShuffle(Source source) {
    Shuffle shuffle{};
    for (size_t i = 0; i < shuffle.size(); ++i) {
        shuffle[i] = source(i / sizeof(Sample)) * sizeof(Sample) + i % sizeof(Sample);
    }
    return shuffle;
}

template <typename Sample>
ORU_AVX2_INLINE Vector Reversed(Vector samples) {
    static constexpr Shuffle kBackwards =
        SampleShuffle<Sample>([](size_t i) { return kSamples<Sample> / 2 - 1 - i; });
    const Vector halves = _mm256_shuffle_epi8(samples, LoadTwice(kBackwards.data()));
    return _mm256_permute4x64_epi64(halves, _MM_SHUFFLE(1, 0, 3, 2));
}

template <typename Sample>
ORU_AVX2 size_t Reverse(Sample* samples, size_t count) {
    size_t done = 0;
    for (; 2 * (done + kSamples<Sample>) <= count; done += kSamples<Sample>) {
        Sample* back = samples + count - done - kSamples<Sample>;
        const Vector front = Load(samples + done);
        Store(samples + done, Reversed<Sample>(Load(back)));
        Store(back, Reversed<Sample>(front));
    }
    return done;
}

// One vector of a row, with the two samples of each binned pixel side by side. In colour these are
// samples 0 and 2, then 3 and 5, and so on in steps of four.
template <typename Sample, bool kColor>
ORU_AVX2_INLINE Vector LoadPairs(const Sample* row) {
    if constexpr (kColor) {
        static constexpr Shuffle kSwapMiddle =
            SampleShuffle<Sample>([](size_t i) { return i % 4 == 1 || i % 4 == 2 ? i ^ 3 : i; });
        const Vector odd =
            _mm256_set1_epi32(static_cast<int>(sizeof(Sample) == 1 ? 0xFF00FF00 : 0xFFFF0000));
        const Vector mixed = _mm256_blendv_epi8(Load(row), Load(row + 2), odd);  // 0, 3, 2, 5
        return _mm256_shuffle_epi8(mixed, LoadTwice(kSwapMiddle.data()));
    } else {
        return Load(row);
    }
}

// Half a vector of binned pixels, each in twice its width: sums of bytes, or means of words.
template <typename Sample, bool kColor>
ORU_AVX2_INLINE Vector BinWide(const Sample* upper, const Sample* lower) {
    const Vector a = LoadPairs<Sample, kColor>(upper);
    const Vector b = LoadPairs<Sample, kColor>(lower);
    if constexpr (sizeof(Sample) == 1) {
        const Vector ones = _mm256_set1_epi8(1);
        return _mm256_add_epi16(_mm256_maddubs_epi16(a, ones), _mm256_maddubs_epi16(b, ones));
    } else {
        const Vector low = _mm256_set1_epi32(0xFFFF);
        const Vector left = _mm256_add_epi32(a & low, b & low);
        const Vector right = _mm256_add_epi32(_mm256_srli_epi32(a, 16), _mm256_srli_epi32(b, 16));
        return _mm256_srli_epi32(_mm256_add_epi32(left, right), 2);
    }
}

template <typename Sample, bool kColor>
ORU_AVX2 int Bin2(const Sample* upper, const Sample* lower, Sample* target, int count) {
    constexpr int kStep = kSamples<Sample>;
    int x = 0;
    for (; x + kStep <= count; x += kStep, upper += 2 * kStep, lower += 2 * kStep) {
        const Vector a = BinWide<Sample, kColor>(upper, lower);
        const Vector b = BinWide<Sample, kColor>(upper + kStep, lower + kStep);
        // Packing saturates, and interleaves the halves of its operands.
        const Vector packed =
            sizeof(Sample) == 1 ? _mm256_packus_epi16(a, b) : _mm256_packus_epi32(a, b);
        Store(target + x, _mm256_permute4x64_epi64(packed, _MM_SHUFFLE(3, 1, 2, 0)));
    }
    return x;
}

}  // namespace

ORU_AVX2 size_t SubtractDark(uint8_t* frame, std::span<const uint8_t> dark, uint8_t mean) {
    const Vector level = _mm256_set1_epi8(static_cast<char>(mean));
    // Memory sets the pace here, and the processor's own prefetch stops at each page.
    constexpr size_t kLine = 2 * kVectorBytes;
    constexpr size_t kAhead = 2048;
    size_t i = 0;
    for (; i + kLine <= dark.size(); i += kLine) {
        const size_t ahead = std::min(i + kAhead, dark.size() - 1);
        __builtin_prefetch(frame + ahead);
        __builtin_prefetch(&dark[ahead]);
        const Vector first = _mm256_subs_epu8(Load(frame + i), Load(&dark[i]));
        const Vector second =
            _mm256_subs_epu8(Load(frame + i + kVectorBytes), Load(&dark[i + kVectorBytes]));
        Store(frame + i, _mm256_adds_epu8(first, level));
        Store(frame + i + kVectorBytes, _mm256_adds_epu8(second, level));
    }
    return i;
}

// A shuffle looks up 16 entries, and gives 0 for a negative index. So each half of the table is cut
// into eight pieces and the index falls by 16 from one to the next: a sample collects the pieces up
// to its own. Each piece is stored XOR the one before, which leaves just the last one collected.
ORU_AVX2 size_t LookUp(std::span<uint8_t> samples, std::span<const uint8_t, 256> table) {
    constexpr int kPiece = 16;
    constexpr int kHalf = 128;
    std::array<uint8_t, 256> steps{};
    for (int i = 0; i < 256; ++i) {
        steps[i] = table[i] ^ (i % kHalf < kPiece ? 0 : table[i - kPiece]);
    }
    size_t i = 0;
    for (; i + kVectorBytes <= samples.size(); i += kVectorBytes) {
        const Vector value = Load(&samples[i]);
        Vector index = value & _mm256_set1_epi8(kHalf - 1);
        Vector dark = _mm256_setzero_si256();
        Vector bright = _mm256_setzero_si256();
#pragma GCC unroll 8
        for (int piece = 0; piece < kHalf; piece += kPiece) {
            dark ^= _mm256_shuffle_epi8(LoadTwice(&steps[piece]), index);
            bright ^= _mm256_shuffle_epi8(LoadTwice(&steps[kHalf + piece]), index);
            index = _mm256_sub_epi8(index, _mm256_set1_epi8(kPiece));
        }
        Store(&samples[i], _mm256_blendv_epi8(dark, bright, value));
    }
    return i;
}

ORU_AVX2 size_t Swap(uint8_t* first, uint8_t* second, size_t bytes) {
    size_t i = 0;
    for (; i + kVectorBytes <= bytes; i += kVectorBytes) {
        const Vector kept = Load(first + i);
        Store(first + i, Load(second + i));
        Store(second + i, kept);
    }
    return i;
}

size_t ReverseEnds(uint8_t* samples, size_t count) {
    return Reverse(samples, count);
}

size_t ReverseEnds(uint16_t* samples, size_t count) {
    return Reverse(samples, count);
}

int Bin2Mono(const uint8_t* upper, const uint8_t* lower, uint8_t* target, int count) {
    return Bin2<uint8_t, false>(upper, lower, target, count);
}

int Bin2Mono(const uint16_t* upper, const uint16_t* lower, uint16_t* target, int count) {
    return Bin2<uint16_t, false>(upper, lower, target, count);
}

int Bin2Color(const uint8_t* upper, const uint8_t* lower, uint8_t* target, int count) {
    return Bin2<uint8_t, true>(upper, lower, target, count);
}

int Bin2Color(const uint16_t* upper, const uint16_t* lower, uint16_t* target, int count) {
    return Bin2<uint16_t, true>(upper, lower, target, count);
}

}  // namespace oru::avx2
