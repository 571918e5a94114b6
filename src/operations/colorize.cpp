/*
 * Recolours a picture in one hue and saturation while keeping each pixel's lightness. Three
 * per-channel tables turn a colour into a lightness of 0 … 254, and a 256-entry table gives the
 * HSL colour for each lightness. Palette pictures only have their palette entries rewritten. Other
 * pictures have their selected 24-bit pixels rewritten, first by the vector routine and then by a
 * scalar loop for the pixels it leaves.
 */
#include "color_adjustments.h"
#include "hsl.h"
#include "pixel_passes.h"
#include "simd_x86.h"

namespace tapetra {

OpStatus Colorize(TDib& dib, int hue, int sat, const TDib* mask, const ProgressFn& progress)
{
    using namespace ops;
    if (!Usable(dib, mask))
        return OpStatus::BadInput;
    // A 1-bit picture is reported as not applicable.
    if (DibBitCount(dib) == 1)
        return OpStatus::NotApplicable;
    ProgressBracket bracket(progress);

    // The lightness is a luminance whose three terms are truncated one by one
    // (at most 76 + 150 + 28 = 254); each possible value has its colour.
    std::array<std::uint8_t, 256> yr{}, yg{}, yb{};
    // For example, c = 200 gives 60, 118 and 22.
    for (int c = 0; c < 256; ++c) {
        yr[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(30 * c / 100);
        yg[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(59 * c / 100);
        yb[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(11 * c / 100);
    }
    std::array<Rgb, 256> colour{};
    for (int y = 0; y < 256; ++y)
        colour[static_cast<std::size_t>(y)] = HSLtoRGB(hue, sat, y);

    // Pixel indices stay as they are, so every pixel using an entry takes that entry's new colour.
    if (dib.HasPalette) {
        RewritePalette(dib, PaletteEntries(dib), progress, [&](PALETTEENTRY& e) {
            const Rgb& c = colour[yr[e.peRed] + yg[e.peGreen] + yb[e.peBlue]];
            e.peRed = c.r;
            e.peGreen = c.g;
            e.peBlue = c.b;
        });
        return OpStatus::Done;
    }
    // The vector routine takes the colour table split into one table per channel.
    ChannelTable red{}, green{}, blue{};
    for (std::size_t y = 0; y < 256; ++y) {
        red[y] = colour[y].r;
        green[y] = colour[y].g;
        blue[y] = colour[y].b;
    }
    ForEachSelected24(dib, mask, progress, [&](std::uint8_t* p, int n) {
        const auto done = static_cast<int>(simd::Colorize(p, static_cast<std::size_t>(n), yr.data(), yg.data(),
                                                          yb.data(), red.data(), green.data(), blue.data()));
        // The vector routine returns how many pixels it handled from the start of the run, and the
        // loop finishes the rest. The bytes are blue, green, red, so p[2] is red.
        p += 3 * done;
        for (int i = done; i < n; ++i, p += 3) {
            const Rgb& c = colour[yr[p[2]] + yg[p[1]] + yb[p[0]]];
            p[0] = c.b;
            p[1] = c.g;
            p[2] = c.r;
        }
    });
    return OpStatus::Done;
}

} // namespace tapetra
