/*
 * Turns a picture grey at its existing depth: palette pictures get grey palette entries, 24-bit
 * pixels in the selection get their luminance in all three channels, and 1-bit pictures are
 * refused.
 */
#include "color_adjustments.h"
#include "pixel_passes.h"
#include "simd_x86.h"

namespace tapetra {

OpStatus DibGrayscale(TDib& dib, const TDib* mask, const ProgressFn& progress)
{
    using namespace ops;
    if (!Usable(dib, mask))
        return OpStatus::BadInput;
    if (DibBitCount(dib) == 1)
        return OpStatus::NotApplicable;
    ProgressBracket bracket(progress);
    // The picture keeps its depth and palette size; only the colours turn grey.
    if (dib.HasPalette) {
        RewritePalette(dib, PaletteEntries(dib), progress, [](PALETTEENTRY& e) {
            const auto y = static_cast<std::uint8_t>(Luminance(e.peRed, e.peGreen, e.peBlue));
            e.peRed = e.peGreen = e.peBlue = y;
        });
        return OpStatus::Done;
    }
    ForEachSelected24(dib, mask, progress, [](std::uint8_t* p, int n) {
        // The vector routine reports how many pixels it converted; the loop finishes the rest,
        // reading red from p[2] since pixels are stored blue, green, red.
        const auto done = static_cast<int>(simd::Grayscale(p, static_cast<std::size_t>(n)));
        p += 3 * done;
        for (int i = done; i < n; ++i, p += 3) {
            const auto y = static_cast<std::uint8_t>(Luminance(p[2], p[1], p[0]));
            p[0] = p[1] = p[2] = y;
        }
    });
    return OpStatus::Done;
}

} // namespace tapetra
