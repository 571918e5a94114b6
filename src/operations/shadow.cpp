// The soft drop shadow behind the selection.
//
// Choices where the formulas leave them open:
// - The radial distance of the rim is scaled by the larger half extent of the
//   box, R = max(hw, hh): along the longer axis the rim then reaches the
//   box's ends as the box measure does, instead of cutting the shadow down
//   to a circle of the shorter half extent.
// - A box one pixel wide or high (hw or hh 0) has no rim: M = 0, so the
//   shadow is the pure colour blended by the transparency; R is then never
//   needed, and it is never 0 when both half extents are positive.
// - Transparency and softness outside 0 … 100 are limited to that range.
#include "effects.h"
#include "picture_rows.h"
#include "pixel_passes.h"
#include "selection.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tapetra {

namespace {

inline bool MaskBit(const TDib& mask, int x, int y)
{
    return ((DibRow(mask, y)[x >> 3] >> (7 - (x & 7))) & 1) != 0;
}

} // namespace

OpStatus DrawShadow(TDib& dib, const TDib& mask, int dx, int dy, int t, int s, COLORREF colour,
                    const ProgressFn& progress)
{
    if (!ops::Usable(dib, &mask))
        return OpStatus::BadInput;
    ops::ProgressBracket bracket(progress);
    const std::optional<SelectionBox> box = FindSelectionBox(mask);
    if (!box)
        return OpStatus::Done;
    t = std::clamp(t, 0, 100);
    s = std::clamp(s, 0, 100);
    const int w = DibWidth(dib), h = DibHeight(dib);
    const int bits = DibBitCount(dib);

    const std::int64_t hw = std::abs(box->maxX - box->minX) / 2;
    const std::int64_t hh = std::abs(box->maxY - box->minY) / 2;
    const std::int64_t cx = box->minX + dx + hw;
    const std::int64_t cy = box->minY + dy + hh;
    const std::int64_t radius = std::max(hw, hh);
    const int colourBgr[3] = {GetBValue(colour), GetGValue(colour), GetRValue(colour)};
    const COLORREF index = ops::StorableValue(dib, colour);

    // Rim measure M of a shadow pixel, 0 … 100.
    auto edge = [&](std::int64_t x, std::int64_t y) -> std::int64_t {
        if (hw == 0 || hh == 0)
            return 0;
        const std::int64_t ax = std::llabs(cx - x), ay = std::llabs(cy - y);
        const std::int64_t boxMeasure = std::max(ax * 100 / hw, ay * 100 / hh);
        const auto distance = static_cast<std::int64_t>(std::nearbyint(std::sqrt(static_cast<double>(ax * ax + ay * ay))));
        const std::int64_t radial = distance * 100 / radius;
        return std::min<std::int64_t>(((100 - s) * boxMeasure + s * radial) / 100, 100);
    };

    const int rows = box->maxY - box->minY + 1;
    for (int i = 0; i < rows; ++i) {
        const int y = box->minY + dy + i;
        if (y >= 0 && y < h) {
            std::uint8_t* row = DibRow(dib, y);
            for (int x = std::max(0, box->minX + dx); x <= std::min(w - 1, box->maxX + dx); ++x) {
                if (MaskBit(mask, x, y) || !MaskBit(mask, x - dx, y - dy))
                    continue;
                if (bits <= 8) {
                    ops::WriteIndex(row, bits, x, index);
                    continue;
                }
                const std::int64_t m = edge(x, y);
                const std::int64_t fade = m > 100 - s ? (m - (100 - s)) * 100 / s : 0;
                std::uint8_t* p = row + 3 * x;
                for (int c = 0; c < 3; ++c) {
                    const std::int64_t shade = ((100 - fade) * colourBgr[c] + fade * p[c]) / 100;
                    p[c] = static_cast<std::uint8_t>(((100 - t) * shade + t * p[c]) / 100);
                }
            }
        }
        Report(progress, ops::Percent(i, rows));
    }
    return OpStatus::Done;
}

} // namespace tapetra
