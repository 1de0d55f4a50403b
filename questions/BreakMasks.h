#pragma once
// The CRs and LFs among 64 bytes of text as bit masks, and the line breaks they make: the
// loader and the line list scan text this way.
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace questions::lines {

#if defined(__SSE2__)
// Bit k of cr (lf) is set when byte k of the 64 at p is a CR (LF); nul tells whether a NUL
// is among them.
inline __attribute__((always_inline)) void masksOf(const char* p, uint64_t& cr, uint64_t& lf, bool& nul) {
    const __m128i crs = _mm_set1_epi8('\r');
    const __m128i lfs = _mm_set1_epi8('\n');
    const __m128i nuls = _mm_setzero_si128();
    __m128i z = nuls;
    cr = lf = 0;
    for (int k = 0; k < 4; ++k) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
        cr |= static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, crs))))
              << (16 * k);
        lf |= static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lfs))))
              << (16 * k);
        z = _mm_or_si128(z, _mm_cmpeq_epi8(v, nuls));
    }
    nul = _mm_movemask_epi8(z) != 0;
}
#endif

// The bytes of a window that end a line: every CR, and every LF but the one just after a CR.
// crBefore is 1 when the byte before the window was a CR.
inline uint64_t breaksOf(uint64_t cr, uint64_t lf, uint64_t crBefore) {
    return cr | (lf & ~((cr << 1) | crBefore));
}

}  // namespace questions::lines
