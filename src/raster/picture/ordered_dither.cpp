#include "ordered_dither.h"

#include "standard_palettes.h"

#include <array>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define TAPETRA_ORDERED_DITHER_VBMI 1
#include <immintrin.h>
#endif

namespace tapetra {

namespace {

// For each matrix cell k = 8 (x mod 8) + (y mod 8) and channel value v: the
// channel's level already weighted for the cube index (red 1, green 6,
// blue 36), so that a pixel's cell is three lookups and two additions.
struct LevelTables {
    std::array<std::array<std::uint8_t, 256>, 64> red{}, green{}, blue{};

    LevelTables()
    {
        for (std::size_t k = 0; k < 64; ++k)
            for (int v = 0; v < 256; ++v) {
                const int level = v / 51 + (v % 51 > kDitherMatrix[k] ? 1 : 0);
                const auto i = static_cast<std::size_t>(v);
                red[k][i] = static_cast<std::uint8_t>(level);
                green[k][i] = static_cast<std::uint8_t>(6 * level);
                blue[k][i] = static_cast<std::uint8_t>(36 * level);
            }
    }
};

const LevelTables& Levels()
{
    static const LevelTables tables;
    return tables;
}

void DitherPlain(const std::uint8_t* bgr, std::uint8_t* out, int from, int width, int bottomRow)
{
    const LevelTables& t = Levels();
    const int ym = bottomRow & 7;
    for (int x = from; x < width; ++x) {
        const std::size_t k = static_cast<std::size_t>(8 * (x & 7) + ym);
        const std::uint8_t* p = bgr + 3 * x;
        out[x] = kCubeToHalftone[static_cast<std::size_t>(t.red[k][p[2]] + t.green[k][p[1]] + t.blue[k][p[0]])];
    }
}

#ifdef TAPETRA_ORDERED_DITHER_VBMI

#define VBMI __attribute__((target("avx512f,avx512bw,avx512vbmi")))

bool HaveVbmi()
{
    static const bool have = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
               __builtin_cpu_supports("avx512vbmi");
    }();
    return have;
}

// Byte indices that gather the blue, green and red bytes of 64 interleaved
// pixels (192 bytes in three vectors) into one vector each, and for each of
// the eight matrix rows the five thresholds 51 (k - 1) + m that a channel
// value must exceed to reach level k: the level is the number exceeded.
struct VbmiTables {
    alignas(64) std::array<std::array<std::uint8_t, 64>, 3> firstPair{}, third{};
    std::array<std::uint64_t, 3> fromThird{};
    alignas(64) std::array<std::array<std::array<std::uint8_t, 64>, 5>, 8> thresholds{};
    alignas(64) std::array<std::uint8_t, 256> cube{};

    VbmiTables()
    {
        for (int c = 0; c < 3; ++c)
            for (int j = 0; j < 64; ++j) {
                const int s = 3 * j + c;
                if (s < 128) {
                    firstPair[c][j] = static_cast<std::uint8_t>(s);
                } else {
                    third[c][j] = static_cast<std::uint8_t>(s - 128);
                    fromThird[c] |= std::uint64_t{1} << j;
                }
            }
        for (std::size_t ym = 0; ym < 8; ++ym)
            for (std::size_t k = 0; k < 5; ++k)
                for (std::size_t j = 0; j < 64; ++j)
                    thresholds[ym][k][j] = static_cast<std::uint8_t>(51 * k + kDitherMatrix[8 * (j & 7) + ym]);
        for (std::size_t i = 0; i < kCubeToHalftone.size(); ++i)
            cube[i] = kCubeToHalftone[i];
    }
};

const VbmiTables& Vbmi()
{
    static const VbmiTables tables;
    return tables;
}

// Whole blocks of 64 pixels from the start of the row; returns the pixels done.
VBMI int DitherVbmi(const std::uint8_t* bgr, std::uint8_t* out, int width, int bottomRow)
{
    const VbmiTables& t = Vbmi();
    const auto& thr = t.thresholds[static_cast<std::size_t>(bottomRow & 7)];
    __m512i limit[5];
    for (std::size_t k = 0; k < 5; ++k)
        limit[k] = _mm512_load_si512(thr[k].data());
    __m512i gather[3], third[3];
    for (std::size_t c = 0; c < 3; ++c) {
        gather[c] = _mm512_load_si512(t.firstPair[c].data());
        third[c] = _mm512_load_si512(t.third[c].data());
    }
    const __m512i cube0 = _mm512_load_si512(t.cube.data()), cube1 = _mm512_load_si512(t.cube.data() + 64);
    const __m512i cube2 = _mm512_load_si512(t.cube.data() + 128), cube3 = _mm512_load_si512(t.cube.data() + 192);
    const __m512i one = _mm512_set1_epi8(1), six = _mm512_set1_epi8(6), thirtySix = _mm512_set1_epi8(36);
    int x = 0;
    for (; x + 64 <= width; x += 64) {
        const std::uint8_t* p = bgr + 3 * x;
        const __m512i v0 = _mm512_loadu_si512(p), v1 = _mm512_loadu_si512(p + 64), v2 = _mm512_loadu_si512(p + 128);
        __m512i plane[3];
        for (std::size_t c = 0; c < 3; ++c)
            plane[c] = _mm512_mask_permutexvar_epi8(_mm512_permutex2var_epi8(v0, gather[c], v1), t.fromThird[c],
                                                    third[c], v2);
        __m512i cell = _mm512_setzero_si512();
        for (std::size_t k = 0; k < 5; ++k) {
            cell = _mm512_mask_add_epi8(cell, _mm512_cmpgt_epu8_mask(plane[2], limit[k]), cell, one);
            cell = _mm512_mask_add_epi8(cell, _mm512_cmpgt_epu8_mask(plane[1], limit[k]), cell, six);
            cell = _mm512_mask_add_epi8(cell, _mm512_cmpgt_epu8_mask(plane[0], limit[k]), cell, thirtySix);
        }
        const __m512i lo = _mm512_permutex2var_epi8(cube0, cell, cube1); // bit 7 of the cell ignored
        const __m512i hi = _mm512_permutex2var_epi8(cube2, cell, cube3);
        _mm512_storeu_si512(out + x, _mm512_mask_blend_epi8(_mm512_movepi8_mask(cell), lo, hi));
    }
    return x;
}

#endif

} // namespace

void OrderedDitherRow(const std::uint8_t* bgr, std::uint8_t* out, int width, int bottomRow)
{
    int done = 0;
#ifdef TAPETRA_ORDERED_DITHER_VBMI
    if (width >= 64 && HaveVbmi())
        done = DitherVbmi(bgr, out, width, bottomRow);
#endif
    DitherPlain(bgr, out, done, width, bottomRow);
}

} // namespace tapetra
