/*
 * Implements PNG's row filters on raw bytes: "up" combined with a blue/red swap for the writer,
 * and the reverse of all five filter types for the reader, in place row by row. Unfilter relies on
 * the caller passing the row above already unfiltered.
 */
#include "png_rows.h"

#include <cstdlib>

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
// With GCC on x86-64 the marked functions are built for several instruction set levels, and the
// best one is chosen at load time; elsewhere the macro is empty.
#define TAPETRA_WIDE __attribute__((target_clones("arch=x86-64-v4", "arch=x86-64-v3", "default")))
#else
#define TAPETRA_WIDE
#endif

namespace tapetra::codecs::png {

TAPETRA_WIDE void UpFilterSwapped(const std::uint8_t* cur, const std::uint8_t* prev, std::uint8_t* out,
                                  std::size_t pixels)
{
    const std::uint8_t* __restrict c = cur;
    std::uint8_t* __restrict o = out;
    // With no row above, the filter subtracts zeros, so the row is only reordered.
    if (!prev) {
        for (std::size_t i = 0; i < pixels; ++i) {
            o[3 * i] = c[3 * i + 2];
            o[3 * i + 1] = c[3 * i + 1];
            o[3 * i + 2] = c[3 * i];
        }
        return;
    }
    const std::uint8_t* __restrict p = prev;
    for (std::size_t i = 0; i < pixels; ++i) {
        // The cast wraps the difference modulo 256; e.g. 5 - 10 becomes 251, and the reader's
        // wrapping addition turns it back into 5.
        o[3 * i] = static_cast<std::uint8_t>(c[3 * i + 2] - p[3 * i + 2]);
        o[3 * i + 1] = static_cast<std::uint8_t>(c[3 * i + 1] - p[3 * i + 1]);
        o[3 * i + 2] = static_cast<std::uint8_t>(c[3 * i] - p[3 * i]);
    }
}

namespace {

// The Paeth predictor picks whichever of left, up and upper-left is closest to left + up -
// upper-left, ties going to left, then up; e.g. a 10, b 20, c 15 gives p 15 and distances 5, 5, 0,
// so c.
inline std::uint8_t Paeth(int a, int b, int c)
{
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc)
        return static_cast<std::uint8_t>(a);
    return static_cast<std::uint8_t>(pb <= pc ? b : c);
}

TAPETRA_WIDE void AddUp(std::uint8_t* row, const std::uint8_t* prev, std::size_t bytes)
{
    std::uint8_t* __restrict r = row;
    const std::uint8_t* __restrict p = prev;
    for (std::size_t i = 0; i < bytes; ++i)
        r[i] = static_cast<std::uint8_t>(r[i] + p[i]);
}

} // namespace

bool Unfilter(int type, std::uint8_t* row, const std::uint8_t* prev, std::size_t bytes, int bpp)
{
    const auto step = static_cast<std::size_t>(bpp);
    switch (type) {
    case 0:
        return true;
    case 1:
        // Bytes closer than bpp to the start have no left neighbour and stay as they are; the loop
        // runs left to right, so each sum uses a byte already restored.
        for (std::size_t i = step; i < bytes; ++i)
            row[i] = static_cast<std::uint8_t>(row[i] + row[i - step]);
        return true;
    case 2:
        // "Up" on the first row would add zeros, so nothing is done.
        if (prev)
            AddUp(row, prev, bytes);
        return true;
    case 3:
        for (std::size_t i = 0; i < bytes; ++i) {
            const int left = i >= step ? row[i - step] : 0;
            const int up = prev ? prev[i] : 0;
            // The sum is formed in int before halving, so it does not wrap at 256.
            row[i] = static_cast<std::uint8_t>(row[i] + ((left + up) >> 1));
        }
        return true;
    case 4:
        for (std::size_t i = 0; i < bytes; ++i) {
            const int left = i >= step ? row[i - step] : 0;
            const int up = prev ? prev[i] : 0;
            const int upLeft = prev && i >= step ? prev[i - step] : 0;
            row[i] = static_cast<std::uint8_t>(row[i] + Paeth(left, up, upLeft));
        }
        return true;
    // Filter types above 4 fail the read.
    default:
        return false;
    }
}

} // namespace tapetra::codecs::png
