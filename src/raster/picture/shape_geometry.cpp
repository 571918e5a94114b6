/*
 * Works out which pixels of a box an ellipse covers, one span per row, and from those spans the
 * runs that draw its outline. EllipseRows tests each pixel centre against the ellipse;
 * EllipseOutlineRows takes that output and stretches each side toward the neighbouring rows.
 */
#include "shape_geometry.h"

#include <algorithm>
#include <cmath>

namespace tapetra {

std::vector<RowSpan> EllipseRows(int left, int top, int right, int bottom)
{
    std::vector<RowSpan> rows;
    rows.reserve(static_cast<std::size_t>(bottom - top + 1));
    // Radii and centre measured to the pixel edges of the box.
    const double a = (right - left + 1) / 2.0;
    const double b = (bottom - top + 1) / 2.0;
    const double cx = left + a;
    const double cy = top + b;
    // Middle pixels used when a row's span comes out empty: for a box 0..3 they are 1 and 2, for
    // 0..4 both are 2.
    const int midLeft = left + (right - left) / 2;
    const int midRight = left + (right - left + 1) / 2;
    for (int y = top; y <= bottom; ++y) {
        const double dy = (y + 0.5 - cy) / b;
        const double t = 1.0 - dy * dy;
        const double w = t > 0 ? a * std::sqrt(t) : 0.0;
        // Pixel x is inside when its centre x + 0.5 lies within cx ± w, hence the half-pixel shift
        // before ceil and floor.
        int l = static_cast<int>(std::ceil(cx - w - 0.5));
        int r = static_cast<int>(std::floor(cx + w - 0.5));
        l = std::max(l, left);
        r = std::min(r, right);
        // Clamping to the box can leave no pixel near the top and bottom, so such a row falls back
        // to its middle pixels.
        if (l > r) {
            l = midLeft;
            r = midRight;
        }
        rows.push_back({l, r});
    }
    return rows;
}

std::vector<std::pair<RowSpan, RowSpan>> EllipseOutlineRows(const std::vector<RowSpan>& rows)
{
    std::vector<std::pair<RowSpan, RowSpan>> out;
    out.reserve(rows.size());
    const std::size_t n = rows.size();
    for (std::size_t i = 0; i < n; ++i) {
        const RowSpan& cur = rows[i];
        if (i == 0 || i + 1 == n) { // the flat top and bottom are drawn whole
            out.push_back({cur, cur});
            continue;
        }
        // Reach over to where the narrower neighbouring row begins and ends.
        const int nl = std::max(rows[i - 1].left, rows[i + 1].left);
        const int nr = std::min(rows[i - 1].right, rows[i + 1].right);
        // The left run reaches to just before the neighbours' common start, but never past this
        // row's right end and never below one pixel.
        const RowSpan l{cur.left, std::max(cur.left, std::min(nl - 1, cur.right))};
        const RowSpan r{std::min(cur.right, std::max(nr + 1, cur.left)), cur.right};
        out.push_back({l, r});
    }
    return out;
}

} // namespace tapetra
