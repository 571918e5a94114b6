// The program's rounding rules: Round is to nearest with ties to even, Trunc
// and div truncate toward zero.
#pragma once

#include <cmath>
#include <cstdint>

namespace tapetra {

// Round(v) for a real value: nearest, ties to even.
inline double RoundEven(double v) { return std::nearbyint(v); }
inline std::int64_t Round(double v) { return static_cast<std::int64_t>(std::nearbyint(v)); }
inline std::int64_t Trunc(double v) { return static_cast<std::int64_t>(std::trunc(v)); }

// Round(num / den) computed exactly on integers; den must not be 0.
inline std::int64_t RoundDiv(std::int64_t num, std::int64_t den)
{
    if (den < 0) {
        num = -num;
        den = -den;
    }
    std::int64_t q = num / den;
    std::int64_t r = num % den; // same sign as num
    if (r < 0) {               // make the remainder non-negative: num = q*den + r, 0 <= r < den
        r += den;
        --q;
    }
    const std::int64_t twice = 2 * r;
    if (twice > den || (twice == den && (q & 1) != 0))
        ++q;
    return q;
}

} // namespace tapetra
