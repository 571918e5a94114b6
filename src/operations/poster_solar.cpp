// DibPoster and DibSolar: the two one-value dialogs of the colour menu.
#include "color_adjustments.h"
#include "pixel_passes.h"
#include "simd_x86.h"

namespace tapetra {

OpStatus DibPoster(TDib& dib, std::uint8_t n, const TDib* mask, const ProgressFn& progress)
{
    using namespace ops;
    if (!Usable(dib, mask))
        return OpStatus::BadInput;
    if (DibBitCount(dib) == 1)
        return OpStatus::NotApplicable;
    ProgressBracket bracket(progress);
    // The lowest n bits of each channel are cleared; from 8 on nothing is left.
    const auto keep = static_cast<std::uint8_t>(n >= 8 ? 0 : (0xFF << n) & 0xFF);
    if (dib.HasPalette) {
        ApplyChannelTable(dib, MakeTable([keep](int c) { return c & keep; }), PaletteEntries(dib), mask, progress);
        return OpStatus::Done;
    }
    ForEachSelected24(dib, mask, progress, [keep](std::uint8_t* p, int count) {
        const auto bytes = static_cast<std::size_t>(count) * 3;
        for (std::size_t i = 0; i < bytes; ++i)
            p[i] &= keep;
    });
    return OpStatus::Done;
}

OpStatus DibSolar(TDib& dib, int t, const TDib* mask, const ProgressFn& progress)
{
    using namespace ops;
    if (!Usable(dib, mask))
        return OpStatus::BadInput;
    if (DibBitCount(dib) == 1)
        return OpStatus::NotApplicable;
    ProgressBracket bracket(progress);
    // Colours whose channel sum reaches the threshold are inverted.
    const std::int64_t threshold = 3 * (255 - std::int64_t{t});
    if (dib.HasPalette) {
        RewritePalette(dib, PaletteEntries(dib), progress, [threshold](PALETTEENTRY& e) {
            if (e.peRed + e.peGreen + e.peBlue >= threshold) {
                e.peRed = static_cast<std::uint8_t>(255 - e.peRed);
                e.peGreen = static_cast<std::uint8_t>(255 - e.peGreen);
                e.peBlue = static_cast<std::uint8_t>(255 - e.peBlue);
            }
        });
        return OpStatus::Done;
    }
    // Sums run 0 … 765; beyond that range the threshold acts like its end.
    const int limit = static_cast<int>(threshold < 0 ? 0 : threshold > 766 ? 766 : threshold);
    ForEachSelected24(dib, mask, progress, [limit](std::uint8_t* p, int count) {
        const auto done = static_cast<int>(simd::Solar(p, static_cast<std::size_t>(count), limit));
        p += 3 * done;
        for (int i = done; i < count; ++i, p += 3) {
            const std::uint8_t flip = p[0] + p[1] + p[2] >= limit ? 0xFF : 0x00;
            p[0] ^= flip;
            p[1] ^= flip;
            p[2] ^= flip;
        }
    });
    return OpStatus::Done;
}

} // namespace tapetra
