// Nearest colour, ordered dithering and the two-colour thresholds: each pixel
// on its own, so the rows are shared out over the cores.
#include "dither.h"

#include "parallel_rows.h"

#include "raster/picture/nearest_colour.h"
#include "raster/picture/ordered_dither.h"

#include <cstring>
#include <vector>

namespace tapetra {

namespace {

// Every mapper below returns without writing anything unless both pictures have pixels and a
// header and share their width and height.
bool SameSize(const TDib& source, const TDib& target)
{
    return source.Bits && source.Info && target.Bits && target.Info && DibWidth(source) == DibWidth(target) &&
           DibHeight(source) == DibHeight(target);
}

// Writes one row of target indices (one byte each) into the target's row.
void StoreIndices(const TDib& target, int y, const std::uint8_t* indices)
{
    const int w = DibWidth(target), bits = DibBitCount(target);
    std::uint8_t* row = DibRow(target, y);
    if (bits == 8) {
        std::memcpy(row, indices, static_cast<std::size_t>(w));
        return;
    }
    // Below 8 bits, the whole row is zeroed across its stride, padding included, before each index
    // is packed in at its bit position.
    std::memset(row, 0, static_cast<std::size_t>(DibStride(target)));
    for (int x = 0; x < w; ++x)
        ops::PutIndexOnZero(row, x, bits, indices[x]);
}

// The target index of every source palette entry, for palette sources.
template <class Rule>
std::array<std::uint8_t, 256> IndexTable(const TDib& source, ops::OneBitColours oneBit, Rule&& rule)
{
    // For palette sources the rule runs once per palette entry instead of once per pixel, and the
    // rows then only look the result up.
    std::array<Rgb, 256> colours = ops::PaletteColours(source);
    // With BlackWhite, a 1-bit source reads as black (0) and white (1) whatever its palette holds;
    // with Palette, its own two colours are used.
    if (DibBitCount(source) == 1 && oneBit == ops::OneBitColours::BlackWhite) {
        colours[0] = Rgb{0, 0, 0};
        colours[1] = Rgb{255, 255, 255};
    }
    std::array<std::uint8_t, 256> table{};
    for (std::size_t i = 0; i < 256; ++i)
        table[i] = static_cast<std::uint8_t>(rule(colours[i]));
    return table;
}

// Maps every pixel through `table` (palette sources) or `perPixel` (24-bit
// sources, given the row's blue, green, red bytes), rows on all cores.
template <class PerPixel>
void MapRows(const TDib& source, const TDib& target, const std::array<std::uint8_t, 256>& table, PerPixel&& perPixel,
             const ProgressFn& progress)
{
    const int w = DibWidth(source), bits = DibBitCount(source);
    ops::ForRowsOnAllCores(
        DibHeight(source), w,
        [&](int y0, int y1) {
            // Each band gets its own index buffer, so bands running on different cores never share
            // one.
            std::vector<std::uint8_t> indices(static_cast<std::size_t>(w));
            for (int y = y0; y < y1; ++y) {
                const std::uint8_t* row = DibRow(source, y);
                // A 24-bit row goes to `perPixel` as raw blue, green, red bytes; any other depth
                // reads each index and maps it through `table`.
                if (bits == 24)
                    perPixel(row, indices.data(), w);
                else
                    for (int x = 0; x < w; ++x)
                        indices[static_cast<std::size_t>(x)] =
                            table[static_cast<std::size_t>(ops::IndexAt(row, x, bits))];
                StoreIndices(target, y, indices.data());
            }
        },
        progress);
}

} // namespace

void MapToNearest(const TDib& source, const TDib& target, ops::OneBitColours oneBit, const ProgressFn& progress)
{
    // A target without a palette is left unwritten.
    if (!SameSize(source, target) || !target.HasPalette)
        return;
    const std::array<Rgb, 256> palette = ops::PaletteColours(target);
    // The search covers only the target's DibColors entries, so a 16-colour target never receives
    // an index above 15.
    const NearestColour search(std::span<const Rgb>(palette.data(), static_cast<std::size_t>(DibColors(target))));
    const auto table = IndexTable(source, oneBit, [&](const Rgb& c) { return search.Find(c.r, c.g, c.b); });
    MapRows(
        source, target, table,
        [&search](const std::uint8_t* bgr, std::uint8_t* out, int w) {
            // Neighbours often share a colour: the last answer is kept.
            std::uint32_t last = 0xFFFFFFFFu;
            std::uint8_t index = 0;
            for (int x = 0; x < w; ++x, bgr += 3) {
                const std::uint32_t colour = bgr[0] | (bgr[1] << 8) | (bgr[2] << 16);
                if (colour != last) {
                    last = colour;
                    index = static_cast<std::uint8_t>(search.Find(bgr[2], bgr[1], bgr[0]));
                }
                out[x] = index;
            }
        },
        progress);
}

void OrderedDither(const TDib& source, const TDib& target, const ProgressFn& progress)
{
    // Only 8-bit targets are filled; any other depth returns at once.
    if (!SameSize(source, target) || DibBitCount(target) != 8)
        return;
    const int w = DibWidth(source), h = DibHeight(source);
    const std::array<Rgb, 256> colours = ops::PaletteColours(source);
    ops::ForRowsOnAllCores(
        h, w,
        [&](int y0, int y1) {
            std::vector<std::uint8_t> bgr;
            for (int y = y0; y < y1; ++y) {
                const std::uint8_t* row = DibRow(source, y);
                // Rows that are not 24-bit are first expanded into a band-local blue, green, red
                // buffer, with 1-bit pixels taken as black and white.
                if (DibBitCount(source) != 24) {
                    bgr.resize(3 * static_cast<std::size_t>(w));
                    ops::RowColours(source, y, colours, ops::OneBitColours::BlackWhite, bgr.data());
                    row = bgr.data();
                }
                // The pattern row is counted as h - 1 - y, so with h = 10 source row 0 uses
                // pattern row 9.
                OrderedDitherRow(row, DibRow(target, y), w, h - 1 - y);
            }
        },
        progress);
}

void ThresholdToOneBit(const TDib& source, const TDib& target, const ProgressFn& progress)
{
    if (!SameSize(source, target) || DibBitCount(target) != 1)
        return;
    const auto table = IndexTable(source, ops::OneBitColours::Palette,
                                  [](const Rgb& c) { return (30 * c.r + 59 * c.g + 11 * c.b) / 100 >= 128 ? 1 : 0; });
    MapRows(
        source, target, table,
        [](const std::uint8_t* bgr, std::uint8_t* out, int w) {
            // 24-bit pixels use the plain mean instead, so pure green gives 255 / 3 = 85 and
            // becomes 0, unlike a green palette entry; exactly 128 counts as white.
            for (int x = 0; x < w; ++x, bgr += 3)
                out[x] = (bgr[0] + bgr[1] + bgr[2]) / 3 >= 128 ? 1 : 0;
        },
        progress);
}

} // namespace tapetra
