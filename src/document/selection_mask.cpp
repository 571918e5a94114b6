/*
 * Writes into the 1-bit selection mask: whole-byte fills and inversion, rectangles, ellipses,
 * polygons and a region picture. Each combining call returns at once on a mask without pixels.
 * Under Replace it clears the mask, then writes 1 for Add and Replace or 0 for Subtract. Rows and
 * columns are clipped in Span, which passes each run to WriteBits to set or clear it bit by bit
 * and byte by byte.
 */
#include "selection_mask.h"

#include "document/mouse_input.h"
#include "raster/picture/rastra.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tapetra {

namespace {

// Sets (value 1) or clears bits a..b of a 1-bit row.
void WriteBits(std::uint8_t* row, int a, int b, bool value)
{
    // Single bits up to the next byte boundary come first, then whole bytes by memset, then the
    // remaining bits. Example: bits 5 … 20 set bits 5 to 7 singly, byte 1 whole, then bits 16 to
    // 20.
    for (; a <= b && (a & 7) != 0; ++a)
        value ? row[a >> 3] |= static_cast<std::uint8_t>(0x80 >> (a & 7))
              : row[a >> 3] &= static_cast<std::uint8_t>(~(0x80 >> (a & 7)));
    if (a + 7 <= b) {
        const int bytes = (b + 1 - a) >> 3;
        std::memset(row + (a >> 3), value ? 0xFF : 0, static_cast<std::size_t>(bytes));
        a += bytes * 8;
    }
    for (; a <= b; ++a)
        value ? row[a >> 3] |= static_cast<std::uint8_t>(0x80 >> (a & 7))
              : row[a >> 3] &= static_cast<std::uint8_t>(~(0x80 >> (a & 7)));
}

// Writes the span x0..x1 of row y, clipped to the mask.
void Span(const TDib& mask, int y, int x0, int x1, bool value)
{
    // Rows outside the mask, and spans lying wholly left or right of it, write nothing.
    if (y < 0 || y >= DibHeight(mask))
        return;
    x0 = std::max(x0, 0);
    x1 = std::min(x1, DibWidth(mask) - 1);
    if (x0 <= x1)
        WriteBits(DibRow(mask, y), x0, x1, value);
}

} // namespace

SelectionCombine CombineOf(int shiftState)
{
    // Shift wins when both Shift and Ctrl are held.
    if (shiftState & kShiftKey)
        return SelectionCombine::Add;
    if (shiftState & kCtrlKey)
        return SelectionCombine::Subtract;
    return SelectionCombine::Replace;
}

void FillMaskBytes(const TDib& mask, bool selected)
{
    if (mask.Bits)
        std::memset(mask.Bits, selected ? 0xFF : 0, DibImageSize(mask));
}

void InvertMaskBytes(const TDib& mask)
{
    if (!mask.Bits)
        return;
    std::uint8_t* p = mask.Bits;
    const std::size_t n = static_cast<std::size_t>(mask.Stride) * static_cast<std::size_t>(DibHeight(mask));
    for (std::size_t i = 0; i < n; ++i)
        p[i] = static_cast<std::uint8_t>(~p[i]);
}

void CombineShape(const TDib& mask, MaskShape shape, int x1, int y1, int x2, int y2, SelectionCombine how)
{
    if (!mask.Bits)
        return;
    if (how == SelectionCombine::Replace)
        FillMaskBytes(mask, false);
    const std::uint32_t value = how == SelectionCombine::Subtract ? 0 : 1;
    if (shape == MaskShape::Rectangle) {
        const int top = std::min(y1, y2), bottom = std::max(y1, y2);
        // Rows are clipped here as well as in Span; columns are clipped only in Span.
        for (int y = std::max(top, 0); y <= std::min(bottom, DibHeight(mask) - 1); ++y)
            Span(mask, y, std::min(x1, x2), std::max(x1, x2), value != 0);
    } else {
        FilledEllipse(mask, x1, y1, x2, y2, value);
    }
}

void CombinePolygon(const TDib& mask, const std::vector<Point>& points, SelectionCombine how)
{
    if (!mask.Bits)
        return;
    if (how == SelectionCombine::Replace)
        FillMaskBytes(mask, false);
    // An empty point list still clears the mask under Replace.
    if (points.empty())
        return;
    const bool value = how != SelectionCombine::Subtract;
    const std::size_t n = points.size();
    int top = points[0].y, bottom = points[0].y;
    for (const Point& p : points)
        top = std::min(top, p.y), bottom = std::max(bottom, p.y);
    top = std::max(top, 0);
    bottom = std::min(bottom, DibHeight(mask) - 1);
    // The inside by the even-odd rule: on each row, the crossings of the
    // edges (each edge counts for the rows from its upper end to just above
    // its lower end) pair up into spans.
    std::vector<double> crossings;
    for (int y = top; y <= bottom; ++y) {
        crossings.clear();
        for (std::size_t i = 0; i < n; ++i) {
            const Point a = points[i], b = points[(i + 1) % n];
            // Horizontal edges add no crossing. The half-open row range keeps a vertex that passes
            // from one edge to the next from counting twice.
            if (a.y == b.y || y < std::min(a.y, b.y) || y >= std::max(a.y, b.y))
                continue;
            // The edge's x at row y by linear interpolation: the edge (0,0) to (10,10) crosses row
            // 4 at x = 4.
            crossings.push_back(a.x + static_cast<double>(y - a.y) * (b.x - a.x) / (b.y - a.y));
        }
        std::sort(crossings.begin(), crossings.end());
        for (std::size_t k = 0; k + 1 < crossings.size(); k += 2) {
            // Only whole pixels inside a crossing pair are written: the left crossing rounds up
            // and the right one down, so 2.3 and 6.8 write x = 3 … 6.
            const int x0 = static_cast<int>(std::ceil(crossings[k]));
            const int x1 = static_cast<int>(std::floor(crossings[k + 1]));
            if (x0 <= x1)
                Span(mask, y, x0, x1, value);
        }
    }
    // The outline itself belongs to the shape.
    for (std::size_t i = 0; i < n; ++i) {
        const Point a = points[i], b = points[(i + 1) % n];
        // Drawing the outline after the fill adds the edge pixels that the rounding of the
        // crossings left out.
        line(mask, a.x, a.y, b.x, b.y, value ? 1u : 0u);
    }
}

void CombineRegion(const TDib& mask, const TDib& region, SelectionCombine how)
{
    // A region of another size is ignored, and the mask stays untouched even under Replace.
    if (!mask.Bits || !region.Bits || DibWidth(mask) != DibWidth(region) || DibHeight(mask) != DibHeight(region))
        return;
    if (how == SelectionCombine::Replace)
        FillMaskBytes(mask, false);
    const int rowBytes = (DibWidth(mask) + 7) / 8;
    const int lastBits = DibWidth(mask) % 8;
    // The fill bits at the end of a row stay as they are.
    const auto lastMask = static_cast<std::uint8_t>(lastBits == 0 ? 0xFF : 0xFF << (8 - lastBits));
    for (int y = 0; y < DibHeight(mask); ++y) {
        std::uint8_t* m = DibRow(mask, y);
        const std::uint8_t* r = DibRow(region, y);
        for (int k = 0; k < rowBytes; ++k) {
            // Subtract clears the region's bits from the mask; Add and Replace OR them in.
            const auto bits = static_cast<std::uint8_t>(r[k] & (k == rowBytes - 1 ? lastMask : 0xFF));
            if (how == SelectionCombine::Subtract)
                m[k] = static_cast<std::uint8_t>(m[k] & ~bits);
            else
                m[k] = static_cast<std::uint8_t>(m[k] | bits);
        }
    }
}

} // namespace tapetra
