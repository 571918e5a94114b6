/*
 * Implements the row arithmetic of the 5 x 5 convolution for 16-bit sums, 32-bit sums and double
 * sums. Each public overload is a TAPETRA_WIDE wrapper around a force-inlined template, so every
 * target clone gets its own copy of the loops. A row of output comes from three calls in order:
 * SumRows fills a scratch row, AddTaps adds from it into the accumulator (with first set for the
 * first group), and DivideRow turns the accumulator into bytes. MakeRowDivision is built once per
 * filter and carries the magic multiplier, the pre-bias clamps and the divisor into DivideRow. For
 * doubles, blocks of eight go through an AVX-512 loop when the processor has it, and the rest go
 * through a scalar loop.
 */
#include "filter_rows.h"

#include <algorithm>
#include <cmath>
#include <bit>
#include <limits>

#if defined(__x86_64__)
// GCC 12 reports the deliberately undefined upper halves inside its own
// AVX-512 intrinsics as maybe uninitialised.
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>
#endif

// Each entry point is compiled for several instruction sets; the loader
// picks the widest the processor has.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define TAPETRA_WIDE __attribute__((target_clones("arch=x86-64-v4", "arch=x86-64-v3", "default")))
#else
#define TAPETRA_WIDE
#endif
// Forcing the templates inline places their loops inside each clone's body, so they are compiled
// for that clone's instruction set and not only for the default one.
#define TAPETRA_INLINE __attribute__((always_inline)) inline

namespace tapetra::ops {

namespace {

// The switch on count sits outside the loops, so each loop adds a fixed number of rows and can be
// vectorised. Rows and factors are read only for k < count, and any count above 5 takes the
// five-row loop. When all factors are 1, the multiplications are left out.
template <class Acc>
TAPETRA_INLINE void SumRowsT(Acc* __restrict v, std::size_t n, const std::uint8_t* const* rows, const Acc* factor,
                             int count)
{
    const std::uint8_t* __restrict r0 = rows[0];
    const std::uint8_t* __restrict r1 = count > 1 ? rows[1] : nullptr;
    const std::uint8_t* __restrict r2 = count > 2 ? rows[2] : nullptr;
    const std::uint8_t* __restrict r3 = count > 3 ? rows[3] : nullptr;
    const std::uint8_t* __restrict r4 = count > 4 ? rows[4] : nullptr;
    const bool unit = std::all_of(factor, factor + count, [](Acc f) { return f == 1; });
    if (unit) {
        switch (count) {
        case 1:
            for (std::size_t j = 0; j < n; ++j)
                v[j] = r0[j];
            break;
        case 2:
            for (std::size_t j = 0; j < n; ++j)
                v[j] = static_cast<Acc>(r0[j] + r1[j]);
            break;
        case 3:
            for (std::size_t j = 0; j < n; ++j)
                v[j] = static_cast<Acc>(r0[j] + r1[j] + r2[j]);
            break;
        case 4:
            for (std::size_t j = 0; j < n; ++j)
                v[j] = static_cast<Acc>(r0[j] + r1[j] + r2[j] + r3[j]);
            break;
        default:
            for (std::size_t j = 0; j < n; ++j)
                v[j] = static_cast<Acc>(r0[j] + r1[j] + r2[j] + r3[j] + r4[j]);
            break;
        }
        return;
    }
    const Acc f0 = factor[0], f1 = count > 1 ? factor[1] : 0, f2 = count > 2 ? factor[2] : 0,
              f3 = count > 3 ? factor[3] : 0, f4 = count > 4 ? factor[4] : 0;
    switch (count) {
    case 1:
        for (std::size_t j = 0; j < n; ++j)
            v[j] = static_cast<Acc>(f0 * r0[j]);
        break;
    case 2:
        for (std::size_t j = 0; j < n; ++j)
            v[j] = static_cast<Acc>(f0 * r0[j] + f1 * r1[j]);
        break;
    case 3:
        for (std::size_t j = 0; j < n; ++j)
            v[j] = static_cast<Acc>(f0 * r0[j] + f1 * r1[j] + f2 * r2[j]);
        break;
    case 4:
        for (std::size_t j = 0; j < n; ++j)
            v[j] = static_cast<Acc>(f0 * r0[j] + f1 * r1[j] + f2 * r2[j] + f3 * r3[j]);
        break;
    default:
        for (std::size_t j = 0; j < n; ++j)
            v[j] = static_cast<Acc>(f0 * r0[j] + f1 * r1[j] + f2 * r2[j] + f3 * r3[j] + f4 * r4[j]);
        break;
    }
}

// The sums of one step, added to acc or stored there.
template <class Acc, class Sum>
TAPETRA_INLINE void Put(Acc* __restrict acc, std::size_t n, bool first, Sum&& sum)
{
    if (first) {
        for (std::size_t j = 0; j < n; ++j)
            acc[j] = static_cast<Acc>(sum(j));
    } else {
        for (std::size_t j = 0; j < n; ++j)
            acc[j] = static_cast<Acc>(acc[j] + sum(j));
    }
}

// v must hold n plus the largest offset entries, since tap k reads v[j + offset[k]]. Example:
// offsets 0, 3, 6, 9, 12 with weights 1 on an interleaved 3-byte row give, at j, one channel
// summed over five neighbouring pixels.
template <class Acc>
TAPETRA_INLINE void AddTapsT(Acc* __restrict acc, const Acc* __restrict v, std::size_t n, const int* offset,
                             const Acc* weight, int count, bool first)
{
    const Acc* __restrict a = v + offset[0];
    const Acc* __restrict b = count > 1 ? v + offset[1] : v;
    const Acc* __restrict c = count > 2 ? v + offset[2] : v;
    const Acc* __restrict d = count > 3 ? v + offset[3] : v;
    const Acc* __restrict e = count > 4 ? v + offset[4] : v;
    const bool unit = std::all_of(weight, weight + count, [](Acc w) { return w == 1; });
    if (unit) {
        switch (count) {
        case 1: Put(acc, n, first, [&](std::size_t j) { return a[j]; }); break;
        case 2: Put(acc, n, first, [&](std::size_t j) { return a[j] + b[j]; }); break;
        case 3: Put(acc, n, first, [&](std::size_t j) { return a[j] + b[j] + c[j]; }); break;
        case 4: Put(acc, n, first, [&](std::size_t j) { return a[j] + b[j] + c[j] + d[j]; }); break;
        default: Put(acc, n, first, [&](std::size_t j) { return a[j] + b[j] + c[j] + d[j] + e[j]; }); break;
        }
        return;
    }
    const Acc wa = weight[0], wb = count > 1 ? weight[1] : 0, wc = count > 2 ? weight[2] : 0,
              wd = count > 3 ? weight[3] : 0, we = count > 4 ? weight[4] : 0;
    switch (count) {
    case 1: Put(acc, n, first, [&](std::size_t j) { return wa * a[j]; }); break;
    case 2: Put(acc, n, first, [&](std::size_t j) { return wa * a[j] + wb * b[j]; }); break;
    case 3: Put(acc, n, first, [&](std::size_t j) { return wa * a[j] + wb * b[j] + wc * c[j]; }); break;
    case 4: Put(acc, n, first, [&](std::size_t j) { return wa * a[j] + wb * b[j] + wc * c[j] + wd * d[j]; }); break;
    default:
        Put(acc, n, first, [&](std::size_t j) { return wa * a[j] + wb * b[j] + wc * c[j] + wd * d[j] + we * e[j]; });
        break;
    }
}

// Wide enough for |s| * magic: 32 bits for 15-bit sums, 64 bits for 31-bit ones.
template <class Acc>
using Product = std::conditional_t<sizeof(Acc) == 2, std::uint32_t, std::uint64_t>;

// The magnitude is divided and the sign applied afterwards, so quotients truncate toward zero.
// Example: s = -7, divisor 2, bias 128 gives a = 7, q = 3, then -3, and the pixel is 125. A magic
// of 0 makes every quotient 0.
template <class Acc>
TAPETRA_INLINE void DivideRowT(std::uint8_t* __restrict out, const Acc* __restrict acc, std::size_t n,
                               const RowDivision& d)
{
    using P = Product<Acc>;
    const P magic = static_cast<P>(d.magic);
    const int shift = d.shift;
    const std::int32_t lowQ = d.lowQ, highQ = d.highQ, bias = d.bias;
    const std::int32_t flip = d.negate ? -1 : 0; // q ^ flip - flip negates when flip is -1
    for (std::size_t j = 0; j < n; ++j) {
        const std::int32_t s = acc[j];
        // s >> 31 is -1 for a negative s and 0 otherwise; the xor with flip makes sign -1 exactly
        // when the sum and the divisor have opposite signs.
        const std::int32_t sign = (s >> 31) ^ flip; // -1 when the quotient is negative
        const P a = static_cast<P>(static_cast<std::uint32_t>(s < 0 ? -s : s));
        std::int32_t q = static_cast<std::int32_t>((a * magic) >> shift);
        // With sign -1 this is (q ^ -1) + 1 = -q, e.g. 3 becomes -4 + 1 = -3; with sign 0, q is
        // unchanged.
        q = (q ^ sign) - sign;
        q = std::min(std::max(q, lowQ), highQ) + bias;
        out[j] = static_cast<std::uint8_t>(std::min(std::max(q, 0), 255));
    }
}

#if defined(__x86_64__) && defined(__GNUC__)
#define TAPETRA_HAVE_AVX512_DIVIDE 1
// DivideRowDouble below for eight sums at a time; returns the sums done.
// (The compiler leaves the plain loop scalar: its clamps and conversions
// keep it from vectorising.)
__attribute__((target("avx512f,avx512dq,avx512vl"))) std::size_t
DivideRowDoubleAvx512(std::uint8_t* __restrict out, const double* __restrict acc, std::size_t n, const RowDivision& d)
{
    // Same steps as the scalar loop in DivideRowDouble, eight lanes at a time. Only whole blocks
    // are done, and the returned j, a multiple of 8, tells the caller where to go on.
    const __m512d divisor = _mm512_set1_pd(std::abs(static_cast<double>(d.divisor)));
    const __m512d inverse = _mm512_set1_pd(1.0 / std::abs(static_cast<double>(d.divisor)));
    const __m512d bias = _mm512_set1_pd(d.bias), zero = _mm512_setzero_pd(), one = _mm512_set1_pd(1.0),
                  top = _mm512_set1_pd(255.0);
    const bool negative = d.divisor < 0;
    std::size_t j = 0;
    for (; j + 8 <= n; j += 8) {
        const __m512d s = _mm512_loadu_pd(acc + j);
        const __m512d a = _mm512_abs_pd(s);
        __m512d q = _mm512_roundscale_pd(_mm512_mul_pd(a, inverse), _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
        const __m512d r = _mm512_fnmadd_pd(q, divisor, a); // a - q |d|, exact
        q = _mm512_mask_sub_pd(q, _mm512_cmp_pd_mask(r, zero, _CMP_LT_OQ), q, one);
        q = _mm512_mask_add_pd(q, _mm512_cmp_pd_mask(r, divisor, _CMP_GE_OQ), q, one);
        // A lane is negated (0 - q) when exactly one of the sum and the divisor is negative: the
        // mask marks negative sums and is inverted for a negative divisor.
        __mmask8 flip = _mm512_cmp_pd_mask(s, zero, _CMP_LT_OQ);
        if (negative)
            flip = static_cast<__mmask8>(~flip);
        q = _mm512_mask_sub_pd(q, flip, zero, q);
        // The clamp keeps every lane in 0 … 255, so the conversion to int32 and the narrowing to
        // bytes lose nothing.
        const __m512d v = _mm512_min_pd(_mm512_max_pd(_mm512_add_pd(q, bias), zero), top);
        const __m128i bytes = _mm256_cvtepi32_epi8(_mm512_cvttpd_epi32(v));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + j), bytes);
    }
    return j;
}

bool HaveAvx512Divide()
{
    // The function-local static runs the three processor checks only once, on the first call.
    static const bool have = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq") &&
                             __builtin_cpu_supports("avx512vl");
    return have;
}
#endif

TAPETRA_INLINE void DivideRowDouble(std::uint8_t* __restrict out, const double* __restrict acc, std::size_t n,
                                    const RowDivision& d)
{
#ifdef TAPETRA_HAVE_AVX512_DIVIDE
    // The pointers and the count move past the blocks already done, so the scalar loop only
    // handles the fewer than eight sums left over, or all of them without AVX-512.
    if (HaveAvx512Divide()) {
        const std::size_t done = DivideRowDoubleAvx512(out, acc, n, d);
        out += done;
        acc += done;
        n -= done;
    }
#endif
    // A multiplication by 1 / |d| instead of a division: for |s| < 2^45 its
    // quotient is off by less than one, and the remainder |s| - q |d|, exact
    // in doubles, tells which way to mend it.
    const double divisor = std::abs(static_cast<double>(d.divisor)), inverse = 1.0 / divisor, bias = d.bias;
    const double divisorSign = d.divisor < 0 ? -1.0 : 1.0;
    for (std::size_t j = 0; j < n; ++j) {
        const double s = acc[j];
        const double a = std::fabs(s);
        double q = std::trunc(a * inverse);
        const double r = a - q * divisor;
        // r >= divisor means q came out one short, and r < 0 means it came out one too many. For
        // instance, if 6 times the inverse of 3 landed just below 2, then q = 1 and r = 3, and
        // this step lifts q to 2.
        q += static_cast<double>(r >= divisor) - static_cast<double>(r < 0);
        // copysign gives the quotient the sign of the sum, and divisorSign flips it for a negative
        // divisor. Because v is whole and clamped to 0 … 255, both integer conversions are exact.
        double v = std::copysign(q, s) * divisorSign + bias;
        v = v < 0 ? 0 : v;
        v = v > 255 ? 255 : v;
        out[j] = static_cast<std::uint8_t>(static_cast<std::int32_t>(v));
    }
}

} // namespace

// D is formed in 64 bits, so a divisor of INT32_MIN gives 2^31 without overflow. When D is 0 or
// above 2^bits - 1, magic stays 0 and the integer paths give quotient 0; for a large D that is
// exact, because every |s| is below D.
RowDivision MakeRowDivision(std::int32_t divisor, std::int32_t bias, int bits)
{
    RowDivision d;
    const std::uint64_t D = divisor < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(static_cast<std::int64_t>(divisor))
                                        : static_cast<std::uint64_t>(divisor);
    const std::uint64_t largest = (std::uint64_t{1} << bits) - 1;
    if (D != 0 && D <= largest) {
        // The round-up method: with l = ceil(log2 D) and magic = ceil(2^(bits + l) / D),
        // (a * magic) >> (bits + l) is a div D for every a < 2^bits.
        const int l = std::bit_width(D - 1);
        // Example with bits 15 and D = 3: l = 2, shift = 17 and magic = ceil(131072 / 3) = 43691;
        // for a = 6, 262146 >> 17 = 2. Magic is at most 2^(bits + 1), so the product stays below
        // 2^31 for 15-bit sums.
        d.shift = bits + l;
        d.magic = ((std::uint64_t{1} << d.shift) + D - 1) / D;
    }
    d.negate = divisor < 0;
    auto clamp32 = [](std::int64_t v) {
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                                 std::numeric_limits<std::int32_t>::max()));
    };
    // Quotients below -bias or above 255 - bias give 0 or 255 whatever they
    // are; clamping them first keeps q + bias inside 32 bits.
    d.lowQ = clamp32(-static_cast<std::int64_t>(bias) - 1);
    // Example: bias 128 gives lowQ = -129 and highQ = 128, so q + bias lies in -1 … 256 before the
    // last clamp. Both bounds are formed in 64 bits, because 256 - bias needs more than 32 bits
    // for a bias near INT32_MIN.
    d.highQ = clamp32(256 - static_cast<std::int64_t>(bias));
    d.bias = bias;
    d.divisor = divisor;
    return d;
}

// The overloads below only instantiate the templates inside TAPETRA_WIDE functions, and those
// functions are where the clone for the processor is picked.
TAPETRA_WIDE void SumRows(std::int16_t* v, std::size_t n, const std::uint8_t* const* rows, const std::int16_t* factor,
                          int count)
{
    SumRowsT(v, n, rows, factor, count);
}

TAPETRA_WIDE void SumRows(std::int32_t* v, std::size_t n, const std::uint8_t* const* rows, const std::int32_t* factor,
                          int count)
{
    SumRowsT(v, n, rows, factor, count);
}

TAPETRA_WIDE void SumRows(double* v, std::size_t n, const std::uint8_t* const* rows, const double* factor, int count)
{
    SumRowsT(v, n, rows, factor, count);
}

TAPETRA_WIDE void AddTaps(std::int16_t* acc, const std::int16_t* v, std::size_t n, const int* offset,
                          const std::int16_t* weight, int count, bool first)
{
    AddTapsT(acc, v, n, offset, weight, count, first);
}

TAPETRA_WIDE void AddTaps(std::int32_t* acc, const std::int32_t* v, std::size_t n, const int* offset,
                          const std::int32_t* weight, int count, bool first)
{
    AddTapsT(acc, v, n, offset, weight, count, first);
}

TAPETRA_WIDE void AddTaps(double* acc, const double* v, std::size_t n, const int* offset, const double* weight,
                          int count, bool first)
{
    AddTapsT(acc, v, n, offset, weight, count, first);
}

TAPETRA_WIDE void DivideRow(std::uint8_t* out, const std::int16_t* acc, std::size_t n, const RowDivision& d)
{
    DivideRowT(out, acc, n, d);
}

TAPETRA_WIDE void DivideRow(std::uint8_t* out, const std::int32_t* acc, std::size_t n, const RowDivision& d)
{
    DivideRowT(out, acc, n, d);
}

// Double sums may reach 2^45, beyond the 31 bits the magic multiplier is built for, so this
// overload divides with the divisor's inverse instead.
TAPETRA_WIDE void DivideRow(std::uint8_t* out, const double* acc, std::size_t n, const RowDivision& d)
{
    DivideRowDouble(out, acc, n, d);
}

} // namespace tapetra::ops
