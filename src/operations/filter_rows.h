// The row arithmetic of the 5 x 5 convolution, in loops the compiler turns
// into wide vector code (chosen for the processor at run time).
//
// A row of sums is built from working-copy rows as groups of kernel rows
// that share one pattern of column weights: the group's rows are first added
// up with their factors (SumRows), then the pattern's taps are added along
// the row (AddTaps). Both steps are exact integer arithmetic in the sum type,
// so the sums equal the plain 25-term ones. Sums that need more than 32 bits
// are formed in doubles: every product and partial sum is a whole number
// below 2^45, which a double holds exactly, so they are exact too.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tapetra::ops {

// s div d + bias, limited to 0 … 255, for sums |s| < 2^bits (bits 15 or 31),
// done as a multiplication: |s| div |d| = (|s| * magic) >> shift.
struct RowDivision {
    std::uint64_t magic = 0; // 0 when every quotient is 0
    int shift = 0;
    bool negate = false;     // the divisor is negative
    std::int32_t lowQ = 0, highQ = 0; // quotients clamped here before the bias: no overflow
    std::int32_t bias = 0;
    std::int32_t divisor = 1; // for sums in doubles
};
RowDivision MakeRowDivision(std::int32_t divisor, std::int32_t bias, int bits);

// v[j] = sum over k < count of factor[k] * rows[k][j], j < n; count 1 … 5.
void SumRows(std::int16_t* v, std::size_t n, const std::uint8_t* const* rows, const std::int16_t* factor, int count);
void SumRows(std::int32_t* v, std::size_t n, const std::uint8_t* const* rows, const std::int32_t* factor, int count);
void SumRows(double* v, std::size_t n, const std::uint8_t* const* rows, const double* factor, int count);

// acc[j] (= when `first`, else +=) sum over k < count of weight[k] * v[j + offset[k]], j < n; count 1 … 5.
void AddTaps(std::int16_t* acc, const std::int16_t* v, std::size_t n, const int* offset, const std::int16_t* weight,
             int count, bool first);
void AddTaps(std::int32_t* acc, const std::int32_t* v, std::size_t n, const int* offset, const std::int32_t* weight,
             int count, bool first);
void AddTaps(double* acc, const double* v, std::size_t n, const int* offset, const double* weight, int count,
             bool first);

// out[j] = the division's result for acc[j], j < n.
void DivideRow(std::uint8_t* out, const std::int16_t* acc, std::size_t n, const RowDivision& d);
void DivideRow(std::uint8_t* out, const std::int32_t* acc, std::size_t n, const RowDivision& d);
// For whole-number sums |s| < 2^45 in doubles: the exact integer quotient,
// from a multiplication by the divisor's inverse mended by the remainder.
void DivideRow(std::uint8_t* out, const double* acc, std::size_t n, const RowDivision& d);

} // namespace tapetra::ops
