// HighMidShadow, RedGreenBlue and Gamma: tone curves driven by the three
// tone dialogs.
#include "color_adjustments.h"
#include "pixel_passes.h"
#include "simd_x86.h"

#include "raster/picture/rastra.h"

#include <algorithm>
#include <cmath>

namespace tapetra {

OpStatus HighMidShadow(TDib& dib, int high, int mid, int shadow, const TDib* mask, const ProgressFn& progress)
{
    using namespace ops;
    if (!Usable(dib, mask))
        return OpStatus::BadInput;
    if (DibBitCount(dib) == 1)
        return OpStatus::NotApplicable;
    ProgressBracket bracket(progress);

    // Shadow may not exceed the highlight, and the midtone lies between them.
    shadow = std::min(shadow, high);
    mid = std::max(mid, shadow);
    mid = std::min(mid, high);

    const std::int64_t shift = std::int64_t{mid} - 128;
    const ChannelTable middle = MakeTable([shift](std::int64_t c) { return c + shift; });
    // What each luminance does: 2 = white, 1 = black, 0 = the channel table.
    std::array<std::uint8_t, 256> kind{};
    for (int y = 0; y < 256; ++y)
        kind[static_cast<std::size_t>(y)] = y >= high ? 2 : y <= shadow ? 1 : 0;

    if (dib.HasPalette) {
        RewritePalette(dib, PaletteEntries(dib), progress, [&](PALETTEENTRY& e) {
            switch (kind[static_cast<std::size_t>(Luminance(e.peRed, e.peGreen, e.peBlue))]) {
            case 2: e.peRed = e.peGreen = e.peBlue = 255; break;
            case 1: e.peRed = e.peGreen = e.peBlue = 0; break;
            default:
                e.peRed = middle[e.peRed];
                e.peGreen = middle[e.peGreen];
                e.peBlue = middle[e.peBlue];
            }
        });
        return OpStatus::Done;
    }
    // The same choice as byte masks per luminance, for the wide loop.
    ChannelTable white{}, black{};
    for (std::size_t y = 0; y < 256; ++y) {
        white[y] = kind[y] == 2 ? 0xFF : 0x00;
        black[y] = kind[y] == 1 ? 0xFF : 0x00;
    }
    ForEachSelected24(dib, mask, progress, [&](std::uint8_t* p, int n) {
        const auto done = static_cast<int>(
            simd::HighMidShadow(p, static_cast<std::size_t>(n), white.data(), black.data(), middle.data()));
        p += 3 * done;
        for (int i = done; i < n; ++i, p += 3) {
            switch (kind[static_cast<std::size_t>(Luminance(p[2], p[1], p[0]))]) {
            case 2: p[0] = p[1] = p[2] = 255; break;
            case 1: p[0] = p[1] = p[2] = 0; break;
            default:
                p[0] = middle[p[0]];
                p[1] = middle[p[1]];
                p[2] = middle[p[2]];
            }
        }
    });
    return OpStatus::Done;
}

OpStatus RedGreenBlue(TDib& dib, int r, int g, int b, const TDib* mask, const ProgressFn& progress)
{
    using namespace ops;
    if (!Usable(dib, mask))
        return OpStatus::BadInput;
    if (DibBitCount(dib) == 1)
        return OpStatus::NotApplicable;
    ProgressBracket bracket(progress);
    // A positive factor can only raise a value, so the result is cut at 255; a
    // negative one can only lower it (below -100 it would go negative, and
    // then it stops at 0).
    auto scale = [](int p) {
        const std::int64_t factor = std::int64_t{p} + 100;
        return MakeTable([factor](std::int64_t c) { return c * factor / 100; });
    };
    ApplyChannelTables(dib, scale(r), scale(g), scale(b), PaletteEntries(dib), mask, progress);
    return OpStatus::Done;
}

OpStatus Gamma(TDib& dib, double gamma, const TDib* mask, const ProgressFn& progress)
{
    using namespace ops;
    if (!Usable(dib, mask))
        return OpStatus::BadInput;
    if (DibBitCount(dib) == 1)
        return OpStatus::NotApplicable;
    ProgressBracket bracket(progress);
    // The curve t = 256 (c / 256)^gamma mirrored about the identity, one
    // power per channel value; the table holds exactly what the formula gives.
    ChannelTable table{};
    for (int c = 0; c < 256; ++c) {
        const double t = 256.0 * power(c / 256.0, gamma);
        const double v = 2.0 * c - t;
        // Compared before converting: a NaN or infinite value (absurd gamma)
        // must not reach the integer conversion.
        table[static_cast<std::size_t>(c)] =
            !(v > 0.0) ? 0 : v >= 255.0 ? 255 : static_cast<std::uint8_t>(std::nearbyint(v));
    }
    ApplyChannelTable(dib, table, PaletteEntries(dib), mask, progress);
    return OpStatus::Done;
}

} // namespace tapetra
