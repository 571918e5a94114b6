// The block mosaic. The top-left pixel of every block maps to itself, so it
// never changes and the picture can be worked on in place; the bands of the
// thread pool are whole rows of blocks, so no band reads a row another one
// writes (1- and 4-bit rows share bytes between pixels).
#include "effects.h"
#include "picture_rows.h"
#include "pixel_passes.h"
#include "row_bands.h"
#include "selection.h"

#include <algorithm>
#include <vector>

namespace tapetra {

OpStatus MosaikEffekt(TDib& dib, int a, int b, const TDib* mask, const ProgressFn& progress)
{
    if (!ops::Usable(dib, mask) || a < 1 || b < 1)
        return OpStatus::BadInput;
    ops::ProgressBracket bracket(progress);
    const int w = DibWidth(dib), h = DibHeight(dib);
    const int bits = DibBitCount(dib);
    const int cell = ops::CellBytes(dib);
    const int blockRows = (h + b - 1) / b;
    const bool done = ops::ForBands(blockRows, progress, [&](int begin, int end) {
        std::vector<std::uint8_t> cells(bits < 8 ? static_cast<std::size_t>(w) : 0);
        std::vector<std::uint8_t> firstCells(bits < 8 ? static_cast<std::size_t>(w) : 0);
        for (int y = begin * b; y < std::min(h, end * b); ++y) {
            const int first = b * (y / b);
            const std::uint8_t* from = ops::RowCells(dib, first, firstCells.data());
            std::uint8_t* to = bits >= 8 ? DibRow(dib, y) : cells.data();
            if (bits < 8)
                ops::UnpackIndices(DibRow(dib, y), bits, 0, w, to);
            auto run = [&](int x0, int n) {
                for (int x = x0; x < x0 + n; ++x) {
                    const std::uint8_t* p = from + static_cast<std::ptrdiff_t>(a * (x / a)) * cell;
                    std::uint8_t* o = to + static_cast<std::ptrdiff_t>(x) * cell;
                    o[0] = p[0];
                    if (cell == 3) {
                        o[1] = p[1];
                        o[2] = p[2];
                    }
                }
            };
            if (mask)
                ForEachSelectedRun(DibRow(*mask, y), w, run);
            else
                run(0, w);
            if (bits < 8)
                ops::PackIndices(cells.data(), bits, 0, w, DibRow(dib, y));
        }
    });
    return done ? OpStatus::Done : OpStatus::NoMemory;
}

} // namespace tapetra
