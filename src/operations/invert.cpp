#include "color_adjustments.h"
#include "pixel_passes.h"

namespace tapetra {

OpStatus DibInvert(TDib& dib, const TDib* mask, const ProgressFn& progress)
{
    using namespace ops;
    if (!Usable(dib, mask))
        return OpStatus::BadInput;
    ProgressBracket bracket(progress);
    switch (DibBitCount(dib)) {
    case 1: {
        // The two pixel values swap: every byte of every row is inverted, the
        // fill bytes at the row ends too; the selection is not consulted.
        const int h = DibHeight(dib);
        const auto stride = static_cast<std::size_t>(dib.Stride);
        for (int y = 0; y < h; ++y) {
            std::uint8_t* row = DibRow(dib, y);
            for (std::size_t i = 0; i < stride; ++i)
                row[i] = static_cast<std::uint8_t>(~row[i]);
            Report(progress, Percent(y, h));
        }
        break;
    }
    case 24:
        ForEachSelected24(dib, mask, progress, [](std::uint8_t* p, int n) {
            const auto bytes = static_cast<std::size_t>(n) * 3;
            for (std::size_t i = 0; i < bytes; ++i)
                p[i] = static_cast<std::uint8_t>(~p[i]);
        });
        break;
    default:
        ApplyChannelTable(dib, MakeTable([](int c) { return 255 - c; }), PaletteEntries(dib), mask, progress);
        break;
    }
    return OpStatus::Done;
}

} // namespace tapetra
