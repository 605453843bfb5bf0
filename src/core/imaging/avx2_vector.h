// What the AVX2 loops share.
#pragma once

#include <immintrin.h>

// Marks each function that may use AVX2. A compiler flag would also reach the inline functions of
// other headers, and the linker might then pick those copies for the whole library.
#define ORU_AVX2 __attribute__((target("avx2")))
#define ORU_AVX2_INLINE __attribute__((target("avx2"), always_inline)) inline

namespace oru::avx2 {

using Vector = __m256i;
constexpr int kVectorBytes = sizeof(Vector);

ORU_AVX2_INLINE Vector Load(const void* from) {
    return _mm256_loadu_si256(static_cast<const __m256i_u*>(from));
}

// The same 16 bytes in both halves, as a byte shuffle needs them.
ORU_AVX2_INLINE Vector LoadTwice(const void* from) {
    return _mm256_broadcastsi128_si256(_mm_loadu_si128(static_cast<const __m128i_u*>(from)));
}

ORU_AVX2_INLINE void Store(void* to, Vector value) {
    _mm256_storeu_si256(static_cast<__m256i_u*>(to), value);
}

}  // namespace oru::avx2
