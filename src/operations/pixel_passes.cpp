/*
 * Maps the colour channels of a picture through 256-entry tables. Palette pictures change only
 * their palette entries. 24-bit pictures change each selected pixel, first through the SIMD
 * helpers, which return how much they handled, and then through scalar loops that finish the rest.
 */
#include "pixel_passes.h"
#include "simd_x86.h"

namespace tapetra::ops {

namespace {

bool IsIdentity(const ChannelTable& t)
{
    for (int c = 0; c < 256; ++c)
        if (t[static_cast<std::size_t>(c)] != c)
            return false;
    return true;
}

// One table for every byte of a run: the run is a plain byte array.
void MapBytes(std::uint8_t* p, std::size_t n, const std::uint8_t* t)
{
    // The SIMD helper returns the count of bytes it mapped. The remainder is done four bytes at a
    // time, then singly.
    std::size_t i = simd::MapBytes(p, n, t);
    for (; i + 4 <= n; i += 4) {
        const std::uint8_t a = t[p[i]], b = t[p[i + 1]], c = t[p[i + 2]], d = t[p[i + 3]];
        p[i] = a;
        p[i + 1] = b;
        p[i + 2] = c;
        p[i + 3] = d;
    }
    for (; i < n; ++i)
        p[i] = t[p[i]];
}

void MapPixels(std::uint8_t* p, int n, const std::uint8_t* r, const std::uint8_t* g, const std::uint8_t* b)
{
    const auto done = static_cast<int>(simd::MapPixels(p, static_cast<std::size_t>(n), r, g, b));
    p += 3 * done;
    for (int i = done; i < n; ++i, p += 3) {
        // Pixels are stored blue, green, red, so byte 0 goes through the blue table.
        p[0] = b[p[0]];
        p[1] = g[p[1]];
        p[2] = r[p[2]];
    }
}

} // namespace

void ApplyChannelTables(TDib& dib, const ChannelTable& red, const ChannelTable& green, const ChannelTable& blue,
                        int paletteEntries, const TDib* mask, const ProgressFn& progress)
{
    // Only the palette entries are rewritten here, so the mask plays no part for palette pictures.
    if (dib.HasPalette) {
        RewritePalette(dib, paletteEntries, progress, [&](PALETTEENTRY& e) {
            e.peRed = red[e.peRed];
            e.peGreen = green[e.peGreen];
            e.peBlue = blue[e.peBlue];
        });
        return;
    }
    // Equal tables let the selected run be mapped as one flat array of bytes instead of pixel by
    // pixel.
    const bool same = red == green && green == blue;
    if (same && IsIdentity(red)) {
        // Nothing would change; the rows are still counted for the progress bar.
        const int h = DibHeight(dib);
        for (int y = 0; y < h; ++y)
            Report(progress, Percent(y, h));
        return;
    }
    if (same) {
        const std::uint8_t* t = red.data();
        ForEachSelected24(dib, mask, progress,
                          [t](std::uint8_t* p, int n) { MapBytes(p, static_cast<std::size_t>(n) * 3, t); });
    } else {
        ForEachSelected24(dib, mask, progress, [&](std::uint8_t* p, int n) {
            MapPixels(p, n, red.data(), green.data(), blue.data());
        });
    }
}

} // namespace tapetra::ops
