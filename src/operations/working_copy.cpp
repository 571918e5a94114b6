#include "filters.h"
#include "pixel_passes.h"

#include "raster/base/row_bands.h"
#include "raster/picture/rastra.h"

#include <cstring>

namespace tapetra {

bool MakeFilterWorkingCopy(const TDib& dib, TDib& copy, const ProgressFn& progress)
{
    copy = TDib{};
    if (!dib.Bits || !dib.Info || DibBitCount(dib) != 24)
        return false;
    const int w = DibWidth(dib);
    const int h = DibHeight(dib);
    newdib(copy, w + 4, h + 4, 24, nullptr, 0);
    if (!copy.Bits)
        return false;

    const auto rowBytes = static_cast<std::size_t>(w) * 3;
    ForRowBands(
        h, static_cast<std::int64_t>(rowBytes), 16,
        [&](int begin, int end, const RowTicker& ticker) {
            for (int y = begin; y < end; ++y) {
                const std::uint8_t* src = DibRow(dib, y);
                std::uint8_t* dst = DibRow(copy, y + 2);
                std::memcpy(dst + 6, src, rowBytes);
                // Two columns each side repeat the row's first and last pixel.
                std::memcpy(dst, src, 3);
                std::memcpy(dst + 3, src, 3);
                std::memcpy(dst + 6 + rowBytes, src + rowBytes - 3, 3);
                std::memcpy(dst + 9 + rowBytes, src + rowBytes - 3, 3);
                ticker.Done(1);
            }
        },
        [&](int done) { Report(progress, ops::Percent(done - 1, h)); });
    // Two rows above and below repeat the widened top and bottom rows, which
    // also fills the corners with the corner pixels.
    const auto copyBytes = rowBytes + 12;
    std::memcpy(DibRow(copy, 0), DibRow(copy, 2), copyBytes);
    std::memcpy(DibRow(copy, 1), DibRow(copy, 2), copyBytes);
    std::memcpy(DibRow(copy, h + 2), DibRow(copy, h + 1), copyBytes);
    std::memcpy(DibRow(copy, h + 3), DibRow(copy, h + 1), copyBytes);
    return true;
}

} // namespace tapetra
