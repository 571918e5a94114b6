// StretchHistogramm ("Farbverteilung optimieren"): find the darkest and the
// brightest luminance, then spread that range over 0 … 255.
#include "color_adjustments.h"
#include "pixel_passes.h"
#include "simd_x86.h"

#include <algorithm>

namespace tapetra {

namespace {

struct LumRange {
    int min = 255;
    int max = 0;
};

// Every pixel of a palette picture counts: which indices occur at all.
std::array<bool, 256> UsedIndices(const TDib& dib, const ProgressFn& progress)
{
    std::array<bool, 256> used{};
    const int w = DibWidth(dib);
    const int h = DibHeight(dib);
    const int bits = DibBitCount(dib);
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* row = DibRow(dib, y);
        if (bits == 8) {
            for (int x = 0; x < w; ++x)
                used[row[x]] = true;
        } else { // 4 bits: high nibble first; a half-used last byte has no low pixel
            for (int x = 0; x + 1 < w; x += 2) {
                used[row[x >> 1] >> 4] = true;
                used[row[x >> 1] & 0x0F] = true;
            }
            if (w & 1)
                used[row[w >> 1] >> 4] = true;
        }
        Report(progress, ops::Percent(y, h));
    }
    return used;
}

} // namespace

OpStatus StretchHistogramm(TDib& dib, const TDib* mask, const ProgressFn& progress)
{
    using namespace ops;
    if (!Usable(dib, mask))
        return OpStatus::BadInput;
    if (DibBitCount(dib) == 1)
        return OpStatus::NotApplicable;
    ProgressBracket bracket(progress);

    LumRange range;
    if (dib.HasPalette) {
        const std::array<bool, 256> used = UsedIndices(dib, progress);
        for (std::size_t i = 0; i < used.size(); ++i) {
            if (!used[i])
                continue;
            const PALETTEENTRY& e = dib.LogPal.palPalEntry[i];
            const int y = Luminance(e.peRed, e.peGreen, e.peBlue);
            range.min = std::min(range.min, y);
            range.max = std::max(range.max, y);
        }
    } else {
        ForEachSelected24(dib, mask, progress, [&range](const std::uint8_t* p, int n) {
            const auto done = static_cast<int>(simd::LuminanceRange(p, static_cast<std::size_t>(n), range.min, range.max));
            p += 3 * done;
            for (int i = done; i < n; ++i, p += 3) {
                const int y = Luminance(p[2], p[1], p[0]);
                range.min = std::min(range.min, y);
                range.max = std::max(range.max, y);
            }
        });
    }

    // With nothing selected the range stays (255, 0): the divisor is then
    // -254, never 0, and no pixel is touched anyway.
    const std::int64_t lo = range.min;
    const std::int64_t span = std::int64_t{range.max} - range.min + 1;
    const ChannelTable table = MakeTable([lo, span](std::int64_t c) { return (c - lo) * 256 / span; });
    ApplyChannelTable(dib, table, PaletteEntries(dib), mask, progress);
    return OpStatus::Done;
}

} // namespace tapetra
