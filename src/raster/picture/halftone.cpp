// Halftoned 8-bit copies of pictures for screens of 256 colours or fewer:
// nearest-neighbour scaling, then ordered dithering into the halftone palette.
#include "rastra.h"
#include "dib_rows.h"
#include "ordered_dither.h"
#include "standard_palettes.h"

#include <vector>

namespace tapetra {


// Each output column's source column is i * srcW / width rounded down, worked in 64 bits so large
// sizes cannot overflow: srcW 3 into width 5 gives 0, 0, 1, 1, 2.
void DIBHalftoneDIBXY(TDib& out, const TDib& dib, int width, int height)
{
    // Cleared first, so every early return leaves out without pixels.
    out = TDib{};
    if (!dib.Bits || width < 1 || height < 1)
        return;
    BITMAPINFO palette{};
    FillColorTable(palette.bmiColors, kHalftone256);
    newdib(out, width, height, 8, &palette, 256);
    if (!out.Bits)
        return;
    const int srcW = DibWidth(dib);
    const int srcH = DibHeight(dib);
    std::vector<int> columns(static_cast<std::size_t>(width));
    for (int i = 0; i < width; ++i)
        columns[static_cast<std::size_t>(i)] = static_cast<int>(static_cast<long long>(i) * srcW / width);
    const DibRows source(dib.Bits, dib.Info);
    std::vector<std::uint8_t> bgr(static_cast<std::size_t>(width) * 3);
    int lastSource = -1;
    for (int j = 0; j < height; ++j) {
        const int sy = static_cast<int>(static_cast<long long>(j) * srcH / height);
        // When enlarging, consecutive output rows share a source row, and the already expanded bgr
        // row is reused.
        if (sy != lastSource) {
            source.expand(DibRow(dib, sy), columns.data(), width, bgr.data());
            lastSource = sy;
        }
        // OrderedDitherRow expects the row's number counted from the bottom, which picks the
        // matrix row.
        OrderedDitherRow(bgr.data(), DibRow(out, j), width, height - 1 - j);
    }
}

void DIBHalftoneDIB(TDib& out, const TDib& dib)
{
    DIBHalftoneDIBXY(out, dib, DibWidth(dib), DibHeight(dib));
}

} // namespace tapetra
