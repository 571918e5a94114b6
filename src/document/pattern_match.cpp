/*
 * Converts a fill pattern into the document picture's bit depth and colour table. PaletteOf reads
 * a picture's colour table as RGB triples. MatchPatternDib uses it to build a nearest-colour
 * lookup for palette documents and, for palette patterns, one precomputed value per index. It then
 * walks the pattern pixel by pixel through pixel_row::Get and pixel_row::Put into a new picture.
 */
#include "pattern_match.h"

#include "pixel_row.h"
#include "undo_store.h"

#include "raster/picture/nearest_colour.h"
#include "raster/picture/rastra.h"

#include <vector>

namespace tapetra {

namespace {

// Entries come in table order, and the count is capped at 256 whatever DibColors reports.
std::vector<Rgb> PaletteOf(const TDib& dib)
{
    std::vector<Rgb> out;
    const int n = DibColors(dib);
    for (int i = 0; i < n && i < 256; ++i) {
        const PALETTEENTRY& e = dib.LogPal.palPalEntry[i];
        out.push_back({e.peRed, e.peGreen, e.peBlue});
    }
    return out;
}

} // namespace

TDib MatchPatternDib(const TDib& document, const TDib& pattern)
{
    if (!document.Bits || !pattern.Bits)
        return {};
    const int docBits = DibBitCount(document), bits = DibBitCount(pattern);
    // Two pictures of the same depth above 8 bits need no conversion, so the pattern is copied as
    // it is.
    if (docBits == bits && bits > 8)
        return MakeDIBCopy(pattern);
    const int colours = DibColors(document);
    TDib out;
    // The new picture has the pattern's size but the document's depth and header. The document's
    // colour count is passed only when it is at most 256, else 0.
    newdib(out, DibWidth(pattern), DibHeight(pattern), docBits, document.Info, colours <= 256 ? colours : 0);
    if (!out.Bits)
        return out;
    const bool toPalette = docBits <= 8;
    const NearestColour nearest(toPalette ? PaletteOf(document) : std::vector<Rgb>{});
    // A palette pattern's entries are looked up once each.
    std::vector<std::uint32_t> byIndex;
    if (bits <= 8) {
        for (const Rgb& c : PaletteOf(pattern))
            byIndex.push_back(toPalette ? static_cast<std::uint32_t>(nearest.Find(c.r, c.g, c.b))
                                        : RGB(c.r, c.g, c.b));
        // Pads the table to 2^bits entries so that any index a pixel can hold has a value. Missing
        // entries repeat the first value, or 0 when the table is empty. Example: a 4-bit pattern
        // with 10 colours gets 6 more entries.
        byIndex.resize(std::size_t{1} << bits, byIndex.empty() ? 0u : byIndex.front());
    }
    for (int y = 0; y < DibHeight(pattern); ++y) {
        const std::uint8_t* src = DibRow(pattern, y);
        std::uint8_t* dst = DibRow(out, y);
        for (int x = 0; x < DibWidth(pattern); ++x) {
            // For palette patterns Get gives an index. For 24-bit patterns it gives red + 256 *
            // green + 65536 * blue, which the else branch splits back into its three channels.
            const std::uint32_t v = pixel_row::Get(src, x, bits);
            std::uint32_t nv = 0;
            if (bits <= 8)
                nv = byIndex[v];
            else
                nv = static_cast<std::uint32_t>(nearest.Find(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF));
            pixel_row::Put(dst, x, docBits, nv);
        }
    }
    return out;
}

} // namespace tapetra
