// Perspective and skew, forward from the backup: each backup pixel is
// written to its target, several may land on one target and the last one
// in row-major order wins.
//
// Every variant keeps one coordinate: the vertical perspective and the
// horizontal skew move pixels within their row, the horizontal perspective
// and the vertical skew within their column. Rows (or columns) therefore
// never write into each other, and are shared out among the threads; within
// each, the pixels are written in the row-major order of the whole picture,
// so the same source wins on every target.
#include "geometry.h"
#include "picture_rows.h"
#include "pixel_passes.h"
#include "row_bands.h"

#include <vector>

namespace tapetra {

namespace {

inline bool Selected(const TDib* mask, int x, int y)
{
    return !mask || ((DibRow(*mask, y)[x >> 3] >> (7 - (x & 7))) & 1) != 0;
}

inline void Put(const TDib& dib, int x, int y, const std::uint8_t* p)
{
    std::uint8_t* o = DibRow(dib, y) + 3 * static_cast<std::ptrdiff_t>(x);
    o[0] = p[0];
    o[1] = p[1];
    o[2] = p[2];
}

// Percent of the way from the near edge to the far one: a (a >= 0) or -a
// (a < 0) at the far edge, 0 at the near one. A picture one pixel across
// has no far edge and is not shrunk (the formula would divide by zero).
inline int Shrink(int a, int at, int extent)
{
    if (extent <= 1)
        return 0;
    return a >= 0 ? a * at / (extent - 1) : (extent - 1 - at) * -a / (extent - 1);
}

} // namespace

OpStatus Perspektive(TDib& dib, const TDib& backup, int strength, bool perspective, bool horizontal,
                     COLORREF background, const TDib* mask, const ProgressFn& progress)
{
    if (!ops::Usable(dib, mask))
        return OpStatus::BadInput;
    if (DibBitCount(dib) != 24)
        return OpStatus::NotApplicable;
    const int w = DibWidth(dib), h = DibHeight(dib);
    if (!backup.Bits || !backup.Info || DibBitCount(backup) != 24 || DibWidth(backup) != w || DibHeight(backup) != h)
        return OpStatus::BadInput;
    ops::ProgressBracket bracket(progress);
    const int a = strength;
    const int hw = w / 2, hh = h / 2;
    std::uint8_t fill[3];
    ops::FillCells(fill, 3, 1, background);
    auto clear = [&](int x, int y) {
        if (Selected(mask, x, y))
            Put(dib, x, y, fill);
    };
    const bool withinRows = perspective != horizontal; // vertical perspective, horizontal skew

    if (withinRows) {
        const int s = w * a / 100; // the skew's shift: the width in both directions
        const bool done = ops::ForBands(h, progress, [&](int begin, int end) {
            for (int y = begin; y < end; ++y) {
                for (int x = 0; x < w; ++x)
                    clear(x, y);
                const std::uint8_t* in = DibRow(backup, y);
                const int t = Shrink(a, y, h);
                const int shift = s / 2 - s * y / h;
                for (int x = 0; x < w; ++x) {
                    const int to = perspective ? (100 - t) * (x - hw) / 100 + hw : x + shift;
                    if (to >= 0 && to < w && Selected(mask, to, y))
                        Put(dib, to, y, in + 3 * x);
                }
            }
        });
        return done ? OpStatus::Done : OpStatus::NoMemory;
    }

    const int s = w * a / 100;
    std::vector<int> keep(static_cast<std::size_t>(w)); // 100 - u of each column
    for (int x = 0; x < w; ++x)
        keep[static_cast<std::size_t>(x)] = 100 - Shrink(a, x, w);
    const bool done = ops::ForBands(w, progress, [&](int begin, int end) {
        for (int y = 0; y < h; ++y)
            for (int x = begin; x < end; ++x)
                clear(x, y);
        for (int y = 0; y < h; ++y) {
            const std::uint8_t* in = DibRow(backup, y);
            for (int x = begin; x < end; ++x) {
                const int to = perspective ? keep[static_cast<std::size_t>(x)] * (y - hh) / 100 + hh
                                           : y + s / 2 - s * x / w;
                if (to >= 0 && to < h && Selected(mask, x, to))
                    Put(dib, x, to, in + 3 * x);
            }
        }
    });
    return done ? OpStatus::Done : OpStatus::NoMemory;
}

} // namespace tapetra
