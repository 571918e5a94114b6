// The bevelled button border inside the selection's box.
//
// Choices where the formulas would divide by zero:
// - A border width w of 0, or a box one pixel wide or high (bw or bh 0),
//   draws nothing: there is no band, or no inside to bevel.
// - When the top and bottom bands' height wy = round(w bh / bw) comes out 0
//   (a flat, wide box), those two bands are left out and only the left and
//   right bands are drawn; the corner diagonals then take the left or right
//   band's value alone instead of the mean with the bottom or top band.
// Results are limited to 0 … 255: on the diagonals a pixel of one band may
// take its partner band's value from beyond that band's width.
#include "effects.h"
#include "pixel_passes.h"
#include "selection.h"

#include "raster/picture/rounding.h"

#include <algorithm>
#include <cstdlib>

namespace tapetra {

namespace {

inline bool MaskBit(const TDib& mask, int x, int y)
{
    return ((DibRow(mask, y)[x >> 3] >> (7 - (x & 7))) & 1) != 0;
}

} // namespace

OpStatus Buttonize(TDib& dib, const TDib& mask, int w, int t, bool solid, COLORREF colour,
                   const ProgressFn& progress)
{
    if (!ops::Usable(dib, &mask))
        return OpStatus::BadInput;
    if (DibBitCount(dib) != 24)
        return OpStatus::NotApplicable;
    ops::ProgressBracket bracket(progress);
    const std::optional<SelectionBox> box = FindSelectionBox(mask);
    if (!box)
        return OpStatus::Done;
    const int x0 = box->minX, x1 = box->maxX, y0 = box->minY, y1 = box->maxY;
    const std::int64_t bw = x1 - x0, bh = y1 - y0;
    if (w <= 0 || bw == 0 || bh == 0)
        return OpStatus::Done;
    t = std::clamp(t, 0, 100);
    const std::int64_t cx = x0 + bw / 2, cy = y0 + bh / 2;
    const std::int64_t wy = RoundDiv(std::int64_t{w} * bh, bw);
    const int channel[3] = {GetBValue(colour), GetGValue(colour), GetRValue(colour)};

    // The band values of one channel X.
    auto left = [&](std::int64_t x, std::int64_t l) { return x - (w - l) * x / (2 * w); };
    auto right = [&](std::int64_t x, std::int64_t r) { return x - (2 * w - r) * x / (2 * w); };
    auto top = [&](std::int64_t x, std::int64_t tt) { return x - (wy - tt) * x / (2 * wy); };
    auto bottom = [&](std::int64_t x, std::int64_t b) { return x - (2 * wy - b) * x / (2 * wy); };

    const int rows = y1 - y0 + 1;
    for (int y = y0; y <= y1; ++y) {
        std::uint8_t* row = DibRow(dib, y);
        const std::int64_t T = y - y0, Bt = y1 - y;
        const bool inTop = wy > 0 && T <= wy;
        const bool inBottom = wy > 0 && Bt <= wy;
        for (int x = x0; x <= x1; ++x) {
            const std::int64_t L = x - x0, Rt = x1 - x;
            const bool inLeft = L <= w, inRight = Rt <= w;
            if (!(inLeft || inRight || inTop || inBottom) || !MaskBit(mask, x, y))
                continue;
            std::int64_t u, v;
            if (bw > bh) {
                u = std::llabs(x - cx);
                v = std::llabs(y - cy) * bw / bh;
            } else {
                u = std::llabs(x - cx) * bh / bw;
                v = std::llabs(y - cy);
            }
            // Which band's value, and how far into the band (0 … 100).
            enum class Band { None, LeftBottom, RightTop, Top, Bottom, Left, Right } band = Band::None;
            std::int64_t fade = 0;
            const bool otherDiagonal = (x > cx && y < cy) || (x < cx && y > cy);
            if (v == u && otherDiagonal) {
                if (inLeft) {
                    band = Band::LeftBottom;
                    fade = L * 100 / w;
                } else if (inRight) {
                    band = Band::RightTop;
                    fade = Rt * 100 / w;
                }
            } else if (v > u) {
                if (inTop) {
                    band = Band::Top;
                    fade = T * 100 / wy;
                } else if (inBottom) {
                    band = Band::Bottom;
                    fade = Bt * 100 / wy;
                }
            } else if (inLeft) {
                band = Band::Left;
                fade = L * 100 / w;
            } else if (inRight) {
                band = Band::Right;
                fade = Rt * 100 / w;
            }
            if (band == Band::None)
                continue;
            if (solid)
                fade = 0;
            const std::int64_t j = std::min<std::int64_t>(100, fade + t);
            std::uint8_t* p = row + 3 * x;
            for (int c = 0; c < 3; ++c) {
                const std::int64_t X = channel[c];
                std::int64_t o = 0;
                switch (band) {
                case Band::LeftBottom: o = wy > 0 ? (left(X, L) + bottom(X, Bt)) / 2 : left(X, L); break;
                case Band::RightTop: o = wy > 0 ? (right(X, Rt) + top(X, T)) / 2 : right(X, Rt); break;
                case Band::Top: o = top(X, T); break;
                case Band::Bottom: o = bottom(X, Bt); break;
                case Band::Left: o = left(X, L); break;
                case Band::Right: o = right(X, Rt); break;
                case Band::None: break;
                }
                p[c] = ops::Clamp255(((100 - j) * o + j * p[c]) / 100);
            }
        }
        Report(progress, ops::Percent(y - y0, rows));
    }
    return OpStatus::Done;
}

} // namespace tapetra
