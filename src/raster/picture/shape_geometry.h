// Pixel geometry shared by the picture shapes and the software device:
// which pixels an ellipse covers, row by row.
#pragma once

#include <vector>

namespace tapetra {

struct RowSpan {
    int left;
    int right; // inclusive
};

// Walks the pixels of the straight line from (x1, y1) to (x2, y2) by
// Bresenham's rule, calling visit(x, y) for each; the end point is visited
// only when includeEnd is set.
template <typename Visit>
void WalkLine(int x1, int y1, int x2, int y2, bool includeEnd, Visit visit)
{
    const long long dx = x2 > x1 ? static_cast<long long>(x2) - x1 : static_cast<long long>(x1) - x2;
    const long long dy = -(y2 > y1 ? static_cast<long long>(y2) - y1 : static_cast<long long>(y1) - y2);
    const int sx = x1 < x2 ? 1 : -1;
    const int sy = y1 < y2 ? 1 : -1;
    long long err = dx + dy;
    long long x = x1, y = y1;
    for (;;) {
        const bool end = x == x2 && y == y2;
        if (end && !includeEnd)
            return;
        visit(static_cast<int>(x), static_cast<int>(y));
        if (end)
            return;
        const long long e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

// Spans of the ellipse inscribed in the inclusive box left..right x top..bottom
// (left <= right, top <= bottom): one span per row from top to bottom. A pixel
// belongs to the ellipse when its centre lies inside; every row has at least
// its middle pixel.
std::vector<RowSpan> EllipseRows(int left, int top, int right, int bottom);

// The outline of those rows: for each row the left and right runs that close
// the outline towards the neighbouring rows, so the outline has no gaps.
// Returns pairs of spans (left run, right run) per row; they may overlap.
std::vector<std::pair<RowSpan, RowSpan>> EllipseOutlineRows(const std::vector<RowSpan>& rows);

} // namespace tapetra
