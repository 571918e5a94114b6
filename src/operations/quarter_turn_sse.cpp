/*
 * Rotates a 24-bit picture a quarter turn, one tile at a time: destination pixel (i, j) comes from
 * source row Turn::row(i) and column Turn::col(j). On x86 builds with SSSE3, a tile is done in 4×4
 * pixel blocks. Four source rows are loaded, widened to four bytes per pixel, transposed and
 * narrowed again. Edges and blocks near the end of a source row fall back to CopyPixel. Other
 * builds copy pixel by pixel. QuarterTurnSseAvailable reports whether the processor supports
 * SSSE3.
 */
#include "quarter_turn_sse.h"


#include <cstdint>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define TAPETRA_SSSE3 __attribute__((target("ssse3")))
#endif

namespace tapetra::ops {

namespace {

struct Turn {
    bool clockwise;
    int w, h;
    // Clockwise, new row j is old column j and new column i is old row h - 1 - i;
    // counter-clockwise mirrors the column instead. For example, with h = 3 turning clockwise, new
    // (0, 0) comes from old row 2, column 0.
    int col(int j) const { return clockwise ? j : w - 1 - j; }
    int row(int i) const { return clockwise ? h - 1 - i : i; }
};

inline void CopyPixel(const TDib& src, const TDib& dst, const Turn& t, int i, int j)
{
    const std::uint8_t* p = DibRow(src, t.row(i)) + static_cast<std::ptrdiff_t>(t.col(j)) * 3;
    std::uint8_t* q = DibRow(dst, j) + static_cast<std::ptrdiff_t>(i) * 3;
    q[0] = p[0];
    q[1] = p[1];
    q[2] = p[2];
}

} // namespace

#ifdef TAPETRA_SSSE3

bool QuarterTurnSseAvailable()
{
    // The processor is checked once and the result is cached in a function-local static.
    static const bool available = __builtin_cpu_supports("ssse3");
    return available;
}

TAPETRA_SSSE3 void TurnTile24Sse(const TDib& src, const TDib& dst, bool clockwise, int j0, int j1, int i0, int i1)
{
    const Turn t{clockwise, DibWidth(src), DibHeight(src)};
    // Four 3-byte pixels into four 32-bit words, and back.
    const __m128i widen = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    const __m128i narrow = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    // The tile's span of i is rounded down to whole groups of four; the remaining i are copied
    // singly after the blocks.
    const int blockEndI = i0 + (i1 - i0) / 4 * 4;
    int j = j0;
    for (; j + 4 <= j1; j += 4) {
        // The four old columns of new rows j … j + 3 lie side by side from c0.
        const int c0 = clockwise ? j : t.w - 4 - j;
        // A 16-byte load from c0 must stay inside the old row's pixels.
        if (3 * c0 + 16 > 3 * t.w) {
            for (int jj = j; jj < j + 4; ++jj)
                for (int i = i0; i < i1; ++i)
                    CopyPixel(src, dst, t, i, jj);
            continue;
        }
        // Old column c0 + m becomes new row out[m].
        std::uint8_t* out[4];
        for (int m = 0; m < 4; ++m)
            out[m] = DibRow(dst, clockwise ? j + m : j + 3 - m);
        for (int i = i0; i < blockEndI; i += 4) {
            __m128i r[4];
            for (int k = 0; k < 4; ++k) {
                const std::uint8_t* p = DibRow(src, t.row(i + k)) + static_cast<std::ptrdiff_t>(c0) * 3;
                r[k] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), widen);
            }
            // Transpose: word m of r[k] (old row k, column c0 + m) goes to word k of column m.
            const __m128i a = _mm_unpacklo_epi32(r[0], r[1]);
            const __m128i b = _mm_unpacklo_epi32(r[2], r[3]);
            const __m128i c = _mm_unpackhi_epi32(r[0], r[1]);
            const __m128i d = _mm_unpackhi_epi32(r[2], r[3]);
            const __m128i columns[4] = {_mm_unpacklo_epi64(a, b), _mm_unpackhi_epi64(a, b), _mm_unpacklo_epi64(c, d),
                                        _mm_unpackhi_epi64(c, d)};
            for (int m = 0; m < 4; ++m) {
                const __m128i packed = _mm_shuffle_epi8(columns[m], narrow);
                std::uint8_t* q = out[m] + static_cast<std::ptrdiff_t>(i) * 3;
                // Twelve bytes are stored as eight plus four, so nothing past the fourth pixel is
                // written.
                _mm_storel_epi64(reinterpret_cast<__m128i*>(q), packed);
                const std::uint32_t last = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(packed, 8)));
                std::memcpy(q + 8, &last, 4);
            }
        }
        for (int jj = j; jj < j + 4; ++jj)
            for (int i = blockEndI; i < i1; ++i)
                CopyPixel(src, dst, t, i, jj);
    }
    // Fewer than four new rows left at the end of the tile are copied pixel by pixel.
    for (; j < j1; ++j)
        for (int i = i0; i < i1; ++i)
            CopyPixel(src, dst, t, i, j);
}

#else

bool QuarterTurnSseAvailable() { return false; }

void TurnTile24Sse(const TDib& src, const TDib& dst, bool clockwise, int j0, int j1, int i0, int i1)
{
    const Turn t{clockwise, DibWidth(src), DibHeight(src)};
    for (int j = j0; j < j1; ++j)
        for (int i = i0; i < i1; ++i)
            CopyPixel(src, dst, t, i, j);
}

#endif

} // namespace tapetra::ops
