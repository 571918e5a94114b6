/*
 * Gives AVX-512 VBMI versions of per-byte and per-pixel passes over interleaved blue-green-red
 * bytes. Each works only on whole blocks of 64 bytes or 64 pixels (192 bytes) and returns how many
 * it did, so the caller's plain loop finishes the rest. Every public entry checks Available, which
 * detects the instructions once, and returns 0 without them or on builds other than x86-64 with
 * GCC or Clang. Shared Shuffles tables split 192 bytes into three 64-byte planes and join them
 * back; Lookup maps bytes through 256-byte tables, and Luminance turns planes into one gray byte
 * per pixel.
 */
#include "simd_x86.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// Set only for x86-64 builds with GCC or Clang; every other build gets the stubs that return 0.
#define TAPETRA_HAVE_X86_SIMD 1
// GCC 12 reports the deliberately undefined upper halves inside its own
// AVX-512 intrinsics (_mm256_undefined_si256) as maybe uninitialised.
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>
#endif

#include <array>

namespace tapetra::ops::simd {

#ifdef TAPETRA_HAVE_X86_SIMD

// Lets single functions use AVX-512F, BW and VBMI instructions while the rest of the file is built
// without them; they may run only once Available() is true.
#define VBMI __attribute__((target("avx512f,avx512bw,avx512vbmi")))

namespace {

// Byte shuffle indices between 64 interleaved blue-green-red pixels (three
// vectors, 192 bytes) and three planes of 64 bytes.
struct Shuffles {
    // Planes from the vectors: plane c byte j is interleaved byte 3j + c.
    // The first permute reads vectors 0 and 1 (bytes below 128), the second
    // fills in from vector 2 where fromThird is set.
    std::array<std::array<std::uint8_t, 64>, 3> firstPair{}, third{};
    // Bit j of fromThird[c] is set when 3j + c is 128 or more; for example green byte 42 comes
    // from byte 127 (vector 1), and green byte 43 from byte 130, which is byte 2 of vector 2.
    std::array<std::uint64_t, 3> fromThird{};
    // Vectors from planes: interleaved byte 64k + i is plane (64k+i) % 3,
    // byte (64k+i) / 3. The first permute reads the blue and green planes, the
    // second fills in the red bytes.
    std::array<std::array<std::uint8_t, 64>, 3> blueGreen{}, red{};
    // Bit i of fromRed[k] marks the interleaved bytes of vector k that hold red, which the second
    // permute overwrites.
    std::array<std::uint64_t, 3> fromRed{};
    // Interleaved byte 64k + i takes pixel (64k + i) / 3 of a single plane.
    std::array<std::array<std::uint8_t, 64>, 3> spread{};
    // Interleaved bytes of vector k that hold blue, green (the rest red).
    std::array<std::uint64_t, 3> blueBytes{}, greenBytes{};

    Shuffles()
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
        for (int k = 0; k < 3; ++k)
            for (int i = 0; i < 64; ++i) {
                // Example: k = 1, i = 0 gives g = 64, plane 1 (green), pixel 21, so
                // blueGreen[1][0] is 85 and greenBytes[1] has bit 0 set.
                const int g = 64 * k + i;
                const int plane = g % 3, pixel = g / 3;
                spread[k][i] = static_cast<std::uint8_t>(pixel);
                if (plane == 2) {
                    red[k][i] = static_cast<std::uint8_t>(pixel);
                    fromRed[k] |= std::uint64_t{1} << i;
                } else {
                    // permutex2var: indices 0..63 pick from the first operand (blue), 64..127 from the second.
                    blueGreen[k][i] = static_cast<std::uint8_t>(pixel + (plane == 1 ? 64 : 0));
                }
                if (plane == 0)
                    blueBytes[k] |= std::uint64_t{1} << i;
                if (plane == 1)
                    greenBytes[k] |= std::uint64_t{1} << i;
            }
    }
};

const Shuffles& Tables()
{
    // Built on first use; a function-local static is initialised once even when several threads
    // call at the same time.
    static const Shuffles s;
    return s;
}

VBMI inline __m512i Load(const std::uint8_t* p) { return _mm512_loadu_si512(p); }
// Asks for the bytes a few iterations ahead: these loops do enough work per
// byte that the hardware's own stream detection leaves the memory idle.
inline void Prefetch(const std::uint8_t* p)
{
    // Three lines of 64 bytes starting 1536 bytes on, which is eight blocks of 192 bytes ahead.
    for (int line = 0; line < 3; ++line)
        _mm_prefetch(reinterpret_cast<const char*>(p) + 192 * 8 + 64 * line, _MM_HINT_T0);
}
VBMI inline void Store(std::uint8_t* p, __m512i v) { _mm512_storeu_si512(p, v); }

struct Lut {
    __m512i t0, t1, t2, t3;
};

VBMI inline Lut LoadLut(const std::uint8_t* table)
{
    // A 256-byte table takes four vectors: t0 and t1 hold entries 0 to 127, t2 and t3 hold entries
    // 128 to 255.
    return Lut{Load(table), Load(table + 64), Load(table + 128), Load(table + 192)};
}

VBMI inline __m512i Lookup(const Lut& t, __m512i idx)
{
    const __m512i lo = _mm512_permutex2var_epi8(t.t0, idx, t.t1); // bit 7 of the index ignored
    const __m512i hi = _mm512_permutex2var_epi8(t.t2, idx, t.t3);
    // Bit 7 of each index chooses the upper pair. Example: index 200 has bit 7 set, and its low
    // seven bits, 72, pick t3 byte 8, which is table entry 200.
    return _mm512_mask_blend_epi8(_mm512_movepi8_mask(idx), lo, hi);
}

struct Planes {
    __m512i b, g, r;
};

VBMI inline Planes Split(const std::uint8_t* p, const Shuffles& s)
{
    const __m512i v0 = Load(p), v1 = Load(p + 64), v2 = Load(p + 128);
    __m512i out[3];
    for (int c = 0; c < 3; ++c) {
        const __m512i first = _mm512_permutex2var_epi8(v0, Load(s.firstPair[c].data()), v1);
        // The masked permute keeps first's byte where fromThird is clear and takes the byte from
        // v2 where it is set.
        out[c] = _mm512_mask_permutexvar_epi8(first, s.fromThird[c], Load(s.third[c].data()), v2);
    }
    return Planes{out[0], out[1], out[2]};
}

VBMI inline void Join(std::uint8_t* p, const Planes& planes, const Shuffles& s)
{
    for (int k = 0; k < 3; ++k) {
        const __m512i bg = _mm512_permutex2var_epi8(planes.b, Load(s.blueGreen[k].data()), planes.g);
        // The same pattern in reverse: blue and green come from one two-source permute, and the
        // red bytes are filled in through the fromRed mask.
        Store(p + 64 * k, _mm512_mask_permutexvar_epi8(bg, s.fromRed[k], Load(s.red[k].data()), planes.r));
    }
}

VBMI inline __m512i WidenLow(__m512i v) { return _mm512_cvtepu8_epi16(_mm512_castsi512_si256(v)); }
// Zero-extends bytes 32 to 63 to 16-bit lanes, as WidenLow does for bytes 0 to 31, so pixel order
// is kept.
VBMI inline __m512i WidenHigh(__m512i v) { return _mm512_cvtepu8_epi16(_mm512_maskz_extracti64x4_epi64(0xFF, v, 1)); }

// (30 R + 59 G + 11 B) div 100 of 64 pixels. Red and green (and blue with a
// zero) are paired into 16-bit lanes and multiplied-and-added; the sum is at
// most 25500, and the division is a multiply-high that is exact up to there.
// Packing undoes the pairing's lane order.
VBMI inline __m512i Luminance(const Planes& p)
{
    const __m512i zero = _mm512_setzero_si512();
    const __m512i redGreen = _mm512_set1_epi16(static_cast<short>(30 | (59 << 8)));
    // maddubs multiplies unsigned pixel bytes by signed weight bytes and adds each pair: (r, g) by
    // (30, 59) gives 30r + 59g, and (b, 0) by (11, 0) gives 11b.
    const __m512i blueOnly = _mm512_set1_epi16(11);
    // mulhi followed by a shift of 3 is x * 5243 >> 19; for 25500 this gives 255, for 99 it gives
    // 0 and for 100 it gives 1.
    const __m512i magic = _mm512_set1_epi16(5243);
    const __m512i low = _mm512_add_epi16(_mm512_maddubs_epi16(_mm512_unpacklo_epi8(p.r, p.g), redGreen),
                                         _mm512_maddubs_epi16(_mm512_unpacklo_epi8(p.b, zero), blueOnly));
    const __m512i high = _mm512_add_epi16(_mm512_maddubs_epi16(_mm512_unpackhi_epi8(p.r, p.g), redGreen),
                                          _mm512_maddubs_epi16(_mm512_unpackhi_epi8(p.b, zero), blueOnly));
    return _mm512_packus_epi16(_mm512_srli_epi16(_mm512_mulhi_epu16(low, magic), 3),
                               _mm512_srli_epi16(_mm512_mulhi_epu16(high, magic), 3));
}

VBMI std::size_t MapBytesImpl(std::uint8_t* p, std::size_t n, const std::uint8_t* table)
{
    const Lut t = LoadLut(table);
    std::size_t i = 0;
    // Fewer than 64 bytes returns 0; otherwise the count is a multiple of 64 and the bytes past it
    // stay untouched.
    for (; i + 64 <= n; i += 64) {
        _mm_prefetch(reinterpret_cast<const char*>(p + i) + 64 * 8, _MM_HINT_T0);
        Store(p + i, Lookup(t, Load(p + i)));
    }
    return i;
}

VBMI std::size_t MapPixelsImpl(std::uint8_t* p, std::size_t pixels, const std::uint8_t* red,
                               const std::uint8_t* green, const std::uint8_t* blue)
{
    const Shuffles& s = Tables();
    const Lut tb = LoadLut(blue), tg = LoadLut(green), tr = LoadLut(red);
    std::size_t done = 0;
    for (; done + 64 <= pixels; done += 64, p += 192) {
        Prefetch(p);
        for (int k = 0; k < 3; ++k) {
            const __m512i v = Load(p + 64 * k);
            __m512i out = Lookup(tr, v);
            // Each byte is looked up in all three tables; the masks keep the red result except at
            // green and blue byte positions.
            out = _mm512_mask_blend_epi8(s.greenBytes[k], out, Lookup(tg, v));
            out = _mm512_mask_blend_epi8(s.blueBytes[k], out, Lookup(tb, v));
            Store(p + 64 * k, out);
        }
    }
    return done;
}

VBMI std::size_t GrayscaleImpl(std::uint8_t* p, std::size_t pixels)
{
    const Shuffles& s = Tables();
    std::size_t done = 0;
    for (; done + 64 <= pixels; done += 64, p += 192) {
        Prefetch(p);
        const __m512i y = Luminance(Split(p, s));
        for (int k = 0; k < 3; ++k)
            Store(p + 64 * k, _mm512_permutexvar_epi8(Load(s.spread[k].data()), y));
    }
    return done;
}

VBMI std::size_t LuminanceRangeImpl(const std::uint8_t* p, std::size_t pixels, int& low, int& high)
{
    const Shuffles& s = Tables();
    __m512i lo = _mm512_set1_epi8(static_cast<char>(0xFF)), hi = _mm512_setzero_si512();
    std::size_t done = 0;
    for (; done + 64 <= pixels; done += 64, p += 192) {
        Prefetch(p);
        const __m512i y = Luminance(Split(p, s));
        lo = _mm512_min_epu8(lo, y);
        hi = _mm512_max_epu8(hi, y);
    }
    // low and high come in from the caller and are only narrowed or widened here; with no whole
    // block they are left as given.
    if (done > 0) {
        alignas(64) std::uint8_t l[64], h[64];
        _mm512_store_si512(l, lo);
        _mm512_store_si512(h, hi);
        for (int i = 0; i < 64; ++i) {
            low = l[i] < low ? l[i] : low;
            high = h[i] > high ? h[i] : high;
        }
    }
    return done;
}

VBMI std::size_t SolarImpl(std::uint8_t* p, std::size_t pixels, int limit)
{
    const Shuffles& s = Tables();
    // The sums b + g + r reach 765, so they are compared in 16-bit lanes rather than in bytes.
    const __m512i lim = _mm512_set1_epi16(static_cast<short>(limit));
    std::size_t done = 0;
    for (; done + 64 <= pixels; done += 64, p += 192) {
        Prefetch(p);
        const Planes pl = Split(p, s);
        const __m512i low = _mm512_add_epi16(_mm512_add_epi16(WidenLow(pl.b), WidenLow(pl.g)), WidenLow(pl.r));
        const __m512i high = _mm512_add_epi16(_mm512_add_epi16(WidenHigh(pl.b), WidenHigh(pl.g)), WidenHigh(pl.r));
        // Bit i of flip is set when pixel i's sum is at least limit; the low lanes hold pixels 0
        // to 31 and the high lanes pixels 32 to 63.
        const __mmask64 flip = static_cast<__mmask64>(_mm512_cmpge_epi16_mask(low, lim)) |
                               (static_cast<__mmask64>(_mm512_cmpge_epi16_mask(high, lim)) << 32);
        const __m512i flipPlane = _mm512_movm_epi8(flip);
        for (int k = 0; k < 3; ++k) {
            const __m512i bytes = _mm512_permutexvar_epi8(Load(s.spread[k].data()), flipPlane);
            // Flipped pixels get each channel XORed with 0xFF, so c becomes 255 - c; the other
            // pixels are XORed with 0.
            Store(p + 64 * k, _mm512_xor_si512(Load(p + 64 * k), bytes));
        }
    }
    return done;
}

VBMI std::size_t HighMidShadowImpl(std::uint8_t* p, std::size_t pixels, const std::uint8_t* white,
                                   const std::uint8_t* black, const std::uint8_t* middle)
{
    const Shuffles& s = Tables();
    const Lut tw = LoadLut(white), tk = LoadLut(black), tm = LoadLut(middle);
    std::size_t done = 0;
    for (; done + 64 <= pixels; done += 64, p += 192) {
        Prefetch(p);
        const __m512i y = Luminance(Split(p, s));
        const __m512i w = Lookup(tw, y), k0 = Lookup(tk, y);
        for (int k = 0; k < 3; ++k) {
            const __m512i idx = Load(s.spread[k].data());
            const __m512i whiteBytes = _mm512_permutexvar_epi8(idx, w);
            const __m512i blackBytes = _mm512_permutexvar_epi8(idx, k0);
            const __m512i mid = Lookup(tm, Load(p + 64 * k));
            // Each byte becomes (middle[byte] AND NOT black[gray]) OR white[gray], where gray is
            // the pixel's luminance.
            Store(p + 64 * k, _mm512_or_si512(_mm512_andnot_si512(blackBytes, mid), whiteBytes));
        }
    }
    return done;
}

VBMI std::size_t ColorizeImpl(std::uint8_t* p, std::size_t pixels, const std::uint8_t* yr, const std::uint8_t* yg,
                              const std::uint8_t* yb, const std::uint8_t* red, const std::uint8_t* green,
                              const std::uint8_t* blue)
{
    const Shuffles& s = Tables();
    const Lut lr = LoadLut(yr), lg = LoadLut(yg), lb = LoadLut(yb);
    const Lut cr = LoadLut(red), cg = LoadLut(green), cb = LoadLut(blue);
    std::size_t done = 0;
    for (; done + 64 <= pixels; done += 64, p += 192) {
        Prefetch(p);
        const Planes pl = Split(p, s);
        // Byte adds wrap modulo 256, so the three table values are summed without saturation.
        const __m512i y = _mm512_add_epi8(_mm512_add_epi8(Lookup(lr, pl.r), Lookup(lg, pl.g)), Lookup(lb, pl.b));
        Join(p, Planes{Lookup(cb, y), Lookup(cg, y), Lookup(cr, y)}, s);
    }
    return done;
}

bool Detect()
{
    // Fills in the processor data that __builtin_cpu_supports reads.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
           __builtin_cpu_supports("avx512vbmi");
}

} // namespace

bool Available()
{
    // Detected on the first call; later calls read the stored answer.
    static const bool have = Detect();
    return have;
}

std::size_t MapBytes(std::uint8_t* p, std::size_t n, const std::uint8_t* table)
{
    // Each wrapper returns 0 on a processor without these instructions, leaving every byte or
    // pixel to the caller.
    return Available() ? MapBytesImpl(p, n, table) : 0;
}

std::size_t MapPixels(std::uint8_t* p, std::size_t pixels, const std::uint8_t* red, const std::uint8_t* green,
                      const std::uint8_t* blue)
{
    return Available() ? MapPixelsImpl(p, pixels, red, green, blue) : 0;
}

std::size_t Grayscale(std::uint8_t* p, std::size_t pixels) { return Available() ? GrayscaleImpl(p, pixels) : 0; }

std::size_t LuminanceRange(const std::uint8_t* p, std::size_t pixels, int& low, int& high)
{
    return Available() ? LuminanceRangeImpl(p, pixels, low, high) : 0;
}

std::size_t Solar(std::uint8_t* p, std::size_t pixels, int limit)
{
    return Available() ? SolarImpl(p, pixels, limit) : 0;
}

std::size_t HighMidShadow(std::uint8_t* p, std::size_t pixels, const std::uint8_t* white, const std::uint8_t* black,
                          const std::uint8_t* middle)
{
    return Available() ? HighMidShadowImpl(p, pixels, white, black, middle) : 0;
}

std::size_t Colorize(std::uint8_t* p, std::size_t pixels, const std::uint8_t* yr, const std::uint8_t* yg,
                     const std::uint8_t* yb, const std::uint8_t* red, const std::uint8_t* green,
                     const std::uint8_t* blue)
{
    return Available() ? ColorizeImpl(p, pixels, yr, yg, yb, red, green, blue) : 0;
}

#else // no wide loops on this processor family: the plain loops do everything

// Stubs with the same signatures: nothing is done here, so callers always take their plain loops.
bool Available() { return false; }
std::size_t MapBytes(std::uint8_t*, std::size_t, const std::uint8_t*) { return 0; }
std::size_t MapPixels(std::uint8_t*, std::size_t, const std::uint8_t*, const std::uint8_t*, const std::uint8_t*)
{
    return 0;
}
std::size_t Grayscale(std::uint8_t*, std::size_t) { return 0; }
std::size_t LuminanceRange(const std::uint8_t*, std::size_t, int&, int&) { return 0; }
std::size_t Solar(std::uint8_t*, std::size_t, int) { return 0; }
std::size_t HighMidShadow(std::uint8_t*, std::size_t, const std::uint8_t*, const std::uint8_t*, const std::uint8_t*)
{
    return 0;
}
std::size_t Colorize(std::uint8_t*, std::size_t, const std::uint8_t*, const std::uint8_t*, const std::uint8_t*,
                     const std::uint8_t*, const std::uint8_t*, const std::uint8_t*)
{
    return 0;
}

#endif

} // namespace tapetra::ops::simd
