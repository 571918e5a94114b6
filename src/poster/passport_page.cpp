#include "passport_page.h"

#include "raster/device/drawdib.h"
#include "raster/picture/rounding.h"

#include <algorithm>
#include <cmath>

namespace tapetra {

namespace {

// More positions than this are pictures far below a pixel with hardly any
// spacing; such a page is not laid out. The controls' smallest spacing
// allows about 200 x 200.
constexpr double kMaxPositions = 1 << 20;

// The other corner of a cell starting at `from`: at least one pixel away.
double cellEnd(double from, double size)
{
    const double end = from + size;
    return end > from ? end : from + 1;
}

bool layable(double W, double H, const PassLayout& l)
{
    for (const double v : {W, H, l.pw, l.ph, l.s, l.r})
        if (!std::isfinite(v))
            return false;
    if (W <= 0 || H <= 0 || l.s < 0)
        return false;
    // Each step moves on by at least the cell (one pixel when it has none) and the spacing.
    const double stepX = (l.pw > 0 ? l.pw : 1) + W * l.s;
    const double stepY = (l.ph > 0 ? l.ph : 1) + H * l.s;
    return (W / stepX + 1) * (H / stepY + 1) <= kMaxPositions;
}

} // namespace

PassPageCount PrintPassPage(Device* dc, const TDib& picture, double left, double top, double right, double bottom,
                            const PassLayout& l, PassMode mode, int progressTotal, const ProgressFn& progress)
{
    PassPageCount count;
    const bool output = mode == PassMode::Output;
    if (output)
        Report(progress, 0);
    const double W = right - left, H = bottom - top;
    if (!layable(W, H, l))
        return count;
    const bool draw = dc != nullptr && picture.Bits != nullptr;
    const int imgW = draw ? DibWidth(picture) : 0, imgH = draw ? DibHeight(picture) : 0;

    double x = left + W * l.r, y = top + H * l.r;
    int column = 0, row = 1, lastRow = 0;
    for (;;) {
        double x2 = cellEnd(x, l.pw), y2 = cellEnd(y, l.ph);
        ++column;
        if (x2 + W * l.r > right) {
            // Into the right margin: the next row, below this one's bottom.
            x = left + W * l.r;
            y = y2 + H * l.s;
            x2 = cellEnd(x, l.pw);
            y2 = cellEnd(y, l.ph);
            column = 1;
            ++row;
            // Still into the right margin at a row's start: the picture is
            // wider than the space between the margins and fits nowhere.
            if (x2 + W * l.r > right)
                break;
        }
        if (y2 + H * l.r > bottom)
            break; // into the bottom margin: the page is full
        ++count.positions;
        if (row == 1)
            ++count.columns;
        if (row != lastRow) {
            ++count.rows;
            lastRow = row;
        }
        if (!l.limited || (column <= l.across && row <= l.down)) {
            if (draw)
                DrawDib(*dc, static_cast<int>(Trunc(x)), static_cast<int>(Trunc(y)), static_cast<int>(Trunc(x2 - x)),
                        static_cast<int>(Trunc(y2 - y)), picture, 0, 0, imgW, imgH, !output, SRCCOPY, true, nullptr);
            ++count.drawn;
        }
        if (output && progressTotal > 0)
            Report(progress, static_cast<int>(std::min<long long>(100, count.positions * 100LL / progressTotal)));
        x = x2 + W * l.s;
    }
    return count;
}

} // namespace tapetra
