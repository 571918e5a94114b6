// DepthUpTo: more bits per pixel, the same colours.
#include "colour_depth.h"

#include "pixel_passes.h"
#include "pixel_rows.h"

#include "raster/picture/rastra.h"

#include <random>

namespace tapetra {

// Only raising steps to 4, 8 or 24 bits are offered. Any other source depth gives false.
bool DepthUpOffered(int from, int to)
{
    switch (from) {
    case 1:
        return to == 4 || to == 8 || to == 24;
    case 4:
        return to == 8 || to == 24;
    case 8:
        return to == 24;
    default:
        return false;
    }
}

OpStatus DepthUpTo(TDib& dib, int n, std::uint32_t seed, const ProgressFn& progress)
{
    if (!dib.Bits || !dib.Info)
        return OpStatus::BadInput;
    const int from = DibBitCount(dib);
    if (!DepthUpOffered(from, n))
        return OpStatus::NotApplicable;
    const ops::ProgressBracket bracket(progress);
    const int w = DibWidth(dib), h = DibHeight(dib);
    TDib out;
    newdib(out, w, h, n, nullptr, 0);
    if (!out.Bits)
        return OpStatus::NoMemory;

    // Palette: the source's entries for 4 -> 8, black and white at both ends
    // for a 1-bit source, random colours in between and beyond.
    std::array<Rgb, 256> colours = ops::PaletteColours(dib);
    // For a 1-bit source the palette is replaced by black and white, so pixel value 0 is black and
    // 1 is white whatever the source palette says.
    if (from == 1) {
        colours[0] = Rgb{0, 0, 0};
        colours[1] = Rgb{255, 255, 255};
    }
    // A 24-bit target has no palette, so this block is skipped and no random numbers are drawn.
    if (n <= 8) {
        const int entries = TwoPower(n);
        const int last = entries - 1;
        std::mt19937 random(seed);
        // This takes the top 8 bits of each draw and clears the two low ones, giving 0 … 252 in
        // steps of 4.
        auto channel = [&random] { return static_cast<std::uint8_t>((random() >> 24) & 0xFC); };
        for (int i = 0; i < entries; ++i) {
            PALETTEENTRY& p = out.LogPal.palPalEntry[i];
            // For 4 -> 8, entries 0 … 15 are kept. From 1 bit, only entry 0 and the last entry (15
            // or 255) are kept. Every other entry gets a random colour.
            const bool kept = from == 4 ? i < 16 : (i == 0 || i == last);
            if (kept) {
                // From 1 bit the last entry takes white from colours[1].
                const Rgb& c = from == 4 ? colours[static_cast<std::size_t>(i)] : colours[i == 0 ? 0u : 1u];
                // Only for 4 -> 8 is the source entry's flags byte carried over.
                p = PALETTEENTRY{c.r, c.g, c.b, from == 4 ? dib.LogPal.palPalEntry[i].peFlags : std::uint8_t{0}};
            } else {
                // The three channels are drawn in the order red, green, blue, each on its own
                // line, so the seed always gives the same colours.
                const std::uint8_t r = channel(), g = channel(), b = channel();
                p = PALETTEENTRY{r, g, b, 0};
            }
        }
        SyncPaletteFromLogPal(out);
    }

    // For a 24-bit target this value is never used.
    const int last = n <= 8 ? TwoPower(n) - 1 : 0;
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* src = DibRow(dib, y);
        std::uint8_t* dst = DibRow(out, y);
        // The colour of each pixel's palette entry is written in blue, green, red order.
        if (n == 24) {
            for (int x = 0; x < w; ++x, dst += 3) {
                const Rgb& c = colours[static_cast<std::size_t>(ops::IndexAt(src, x, from))];
                dst[0] = c.b;
                dst[1] = c.g;
                dst[2] = c.r;
            }
        } else {
            for (int x = 0; x < w; ++x) {
                int v = ops::IndexAt(src, x, from);
                // A nonzero 1-bit pixel becomes the last entry, for example 15 for 4 bits. For 4
                // -> 8 the indices are copied as they are.
                if (from == 1)
                    v = v ? last : 0;
                ops::PutIndexOnZero(dst, x, n, v);
            }
        }
        // The progress is reported after each finished row.
        Report(progress, ops::Percent(y, h));
    }
    // The old picture is replaced only when all rows are written.
    dib = out;
    return OpStatus::Done;
}

} // namespace tapetra
