/*
 * Counts the distinct colours among the selected pixels, or among all pixels without a mask. For
 * 24-bit pictures, each selected pixel sets one bit in a set of 2^24 bits. Large pictures are
 * split into bands of rows, and each band is marked into its own bit set on the shared pool. The
 * sets are then or-ed and their bits counted. Palette pictures instead count the distinct indices
 * they use.
 */
#include "count_colors.h"

#include "pixel_rows.h"
#include "selection.h"

#include "raster/base/thread_pool.h"

#include <algorithm>
#include <array>
#include <bit>
#include <new>
#include <vector>

namespace tapetra {

namespace {

using ColourBits = std::vector<std::uint64_t>; // one bit per colour value R + 256 G + 65536 B

// 2^24 bits / 64 = 262144 words, which is 2 MB per set.
constexpr std::size_t kColourWords = (std::size_t{1} << 24) / 64;

// Calls fn(row, x, count) for the selected runs of rows y0 .. y1 - 1.
template <class Fn>
void ForSelected(const TDib& dib, const TDib* mask, int y0, int y1, Fn&& fn)
{
    const int w = DibWidth(dib);
    for (int y = y0; y < y1; ++y) {
        const std::uint8_t* row = DibRow(dib, y);
        if (!mask)
            fn(row, 0, w);
        else
            ForEachSelectedRun(DibRow(*mask, y), w, [&](int x, int n) { fn(row, x, n); });
    }
}

void MarkColours(const TDib& dib, const TDib* mask, int y0, int y1, ColourBits& seen)
{
    ForSelected(dib, mask, y0, y1, [&seen](const std::uint8_t* row, int x, int n) {
        const std::uint8_t* p = row + 3 * x;
        for (int i = 0; i < n; ++i, p += 3) {
            // The pixel bytes are blue, green, red, so a pure blue pixel (255, 0, 0) gives c = 255
            // << 16 = 16711680.
            const std::uint32_t c = p[2] | (p[1] << 8) | (static_cast<std::uint32_t>(p[0]) << 16);
            // Word c / 64 holds the colour, at bit c mod 64.
            seen[c >> 6] |= std::uint64_t{1} << (c & 63);
        }
    });
}

std::int64_t CountTrueColours(const TDib& dib, const TDib* mask)
{
    const int h = DibHeight(dib);
    ThreadPool& pool = SharedThreadPool();
    // One bit set per part of the picture, or-ed together at the end.
    const std::int64_t pixels = static_cast<std::int64_t>(DibWidth(dib)) * h;
    // Below 2^21 pixels one thread does all rows. Otherwise there is at most one part per row and
    // one part per worker plus one. Each part writes only its own set, so the parts need no
    // locking.
    const int parts = pixels < (std::int64_t{1} << 21) ? 1 : std::min(h, pool.Workers() + 1);
    std::vector<ColourBits> seen;
    try {
        seen.assign(static_cast<std::size_t>(parts), ColourBits(kColourWords, 0));
    } catch (const std::bad_alloc&) {
        // Without memory for the bit sets the result is 0, the same as for an empty picture.
        return 0;
    }
    // Part p covers rows h * p / parts up to h * (p + 1) / parts. With h = 10 and 3 parts this
    // gives rows 0–2, 3–5 and 6–9.
    pool.ParallelFor(parts, [&](int p0, int p1) {
        for (int p = p0; p < p1; ++p)
            MarkColours(dib, mask, static_cast<int>(static_cast<std::int64_t>(h) * p / parts),
                        static_cast<int>(static_cast<std::int64_t>(h) * (p + 1) / parts), seen[static_cast<std::size_t>(p)]);
    });
    std::int64_t count = 0;
    // A colour seen in several parts counts once, because the words are or-ed before their bits
    // are counted.
    for (std::size_t i = 0; i < kColourWords; ++i) {
        std::uint64_t word = 0;
        for (const ColourBits& s : seen)
            word |= s[i];
        count += std::popcount(word);
    }
    return count;
}

std::int64_t CountIndices(const TDib& dib, const TDib* mask)
{
    const int bits = DibBitCount(dib);
    std::array<bool, 256> used{};
    ForSelected(dib, mask, 0, DibHeight(dib), [&](const std::uint8_t* row, int x, int n) {
        for (int i = x; i < x + n; ++i) {
            // Indices reach at most 255 at 8 bits, so the 256 flags cover every depth.
            used[static_cast<std::size_t>(ops::IndexAt(row, i, bits))] = true;
        }
    });
    return std::count(used.begin(), used.end(), true);
}

} // namespace

std::int64_t CountColors(const TDib& dib, const TDib* mask)
{
    // A picture without bits or header, or a mask that does not fit, gives 0.
    if (!dib.Bits || !dib.Info || !MaskFits(dib, mask))
        return 0;
    switch (DibBitCount(dib)) {
    case 24:
        return CountTrueColours(dib, mask);
    case 1:
    case 4:
    case 8:
        return CountIndices(dib, mask);
    // Depths other than 1, 4, 8 and 24 are not counted and give 0.
    default:
        return 0;
    }
}

std::string CountColorsMessage(std::int64_t count, bool selection)
{
    // The count appears in decimal between the fixed German phrases.
    return "Es werden " + std::to_string(count) + (selection ? " Farben in der aktuellen Auswahl benutzt."
                                                             : " Farben im Bild benutzt.");
}

} // namespace tapetra
