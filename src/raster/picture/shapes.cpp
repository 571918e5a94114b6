// Shapes drawn straight into a picture in a colour value.
#include "raster/device/device.h"
#include "rastra.h"
#include "shape_geometry.h"

#include <algorithm>
#include <cstring>

namespace tapetra {

namespace {

// Sets pixels x0..x1 (inclusive) of row y, clipped to the picture.
void fillSpan(const TDib& dib, int x0, int x1, int y, std::uint32_t value)
{
    // Rows outside the picture and empty records draw nothing; x is clipped below, so spans may
    // start or end off the picture.
    if (!dib.Bits || y < 0 || y >= DibHeight(dib))
        return;
    x0 = std::max(x0, 0);
    x1 = std::min(x1, DibWidth(dib) - 1);
    if (x0 > x1)
        return;
    std::uint8_t* row = DibRow(dib, y);
    switch (DibBitCount(dib)) {
    case 24: {
        const auto b = static_cast<std::uint8_t>(GetBValue(value));
        const auto g = static_cast<std::uint8_t>(GetGValue(value));
        const auto r = static_cast<std::uint8_t>(GetRValue(value));
        // Three bytes per pixel in blue, green, red order, as setpixel writes them.
        for (std::uint8_t* p = row + 3 * x0; p <= row + 3 * x1; p += 3) {
            p[0] = b;
            p[1] = g;
            p[2] = r;
        }
        break;
    }
    case 8:
        // One byte per pixel, so the whole span is a single memset of the value's low byte.
        std::memset(row + x0, static_cast<int>(value & 0xFF), static_cast<std::size_t>(x1 - x0 + 1));
        break;
    case 1: {
        // Bits up to a byte boundary, whole bytes, the bits after.
        const bool on = (value & 1) != 0;
        int x = x0;
        for (; x <= x1 && (x & 7) != 0; ++x)
            setpixel(dib, x, y, value);
        // Example: x0 = 3, x1 = 30 sets 3..7 one by one, fills bytes 1 and 2 for 8..23, then sets
        // 24..30 one by one.
        if (x + 7 <= x1) {
            const int bytes = (x1 + 1 - x) >> 3;
            std::memset(row + (x >> 3), on ? 0xFF : 0, static_cast<std::size_t>(bytes));
            x += bytes * 8;
        }
        for (; x <= x1; ++x)
            setpixel(dib, x, y, value);
        break;
    }
    default:
        // 4-bit pictures go pixel by pixel through setpixel, which keeps the neighbouring nibble
        // of each byte.
        for (int x = x0; x <= x1; ++x)
            setpixel(dib, x, y, value);
        break;
    }
}

struct Box {
    int l, t, r, b;
};

Box normalised(int x1, int y1, int x2, int y2)
{
    // Any corner order works; afterwards l <= r and t <= b.
    return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

// Boxes reaching far outside the picture are cut down before the ellipse
// geometry allocates a row table for them.
bool tooLarge(const Box& b) { return static_cast<long long>(b.b) - b.t > 4 * kMaxDibSide; }

} // namespace

void line(const TDib& dib, int x1, int y1, int x2, int y2, std::uint32_t value)
{
    // Both end points are drawn; setpixel drops the parts outside the picture.
    WalkLine(x1, y1, x2, y2, true, [&](int x, int y) { setpixel(dib, x, y, value); });
}

void rechteck(const TDib& dib, int x1, int y1, int x2, int y2, std::uint32_t value)
{
    const Box b = normalised(x1, y1, x2, y2);
    // Top and bottom edges as spans; a box one row high draws the same row twice.
    fillSpan(dib, b.l, b.r, b.t, value);
    fillSpan(dib, b.l, b.r, b.b, value);
    // The side loop is limited to the picture's rows so a huge box does not walk rows that are
    // never drawn; setpixel still clips x.
    const int top = std::max(b.t + 1, 0);
    const int bottom = std::min(b.b - 1, DibHeight(dib) - 1);
    for (int y = top; y <= bottom; ++y) {
        setpixel(dib, b.l, y, value);
        setpixel(dib, b.r, y, value);
    }
}

void recht_filled(const TDib& dib, int x1, int y1, int x2, int y2, std::uint32_t value)
{
    const Box b = normalised(x1, y1, x2, y2);
    // Only rows inside the picture are visited; fillSpan clips each one horizontally.
    const int top = std::max(b.t, 0);
    const int bottom = std::min(b.b, DibHeight(dib) - 1);
    for (int y = top; y <= bottom; ++y)
        fillSpan(dib, b.l, b.r, y, value);
}

void ellipse(const TDib& dib, int x1, int y1, int x2, int y2, std::uint32_t value)
{
    const Box b = normalised(x1, y1, x2, y2);
    // Boxes taller than four picture sides draw nothing at all, not even their visible part.
    if (tooLarge(b))
        return;
    const auto outline = EllipseOutlineRows(EllipseRows(b.l, b.t, b.r, b.b));
    int y = b.t;
    // Outline rows start at the box top, one per row; fillSpan drops those off the picture, and
    // overlapping runs only set the same pixels again.
    for (const auto& [l, r] : outline) {
        fillSpan(dib, l.left, l.right, y, value);
        fillSpan(dib, r.left, r.right, y, value);
        ++y;
    }
}

void FilledEllipse(const TDib& dib, int x1, int y1, int x2, int y2, std::uint32_t value)
{
    const Box b = normalised(x1, y1, x2, y2);
    if (tooLarge(b))
        return;
    int y = b.t;
    // One filled span per box row, counted from the box top.
    for (const RowSpan& s : EllipseRows(b.l, b.t, b.r, b.b))
        fillSpan(dib, s.left, s.right, y++, value);
}

void ScreenEllipse(Device& dc, int x1, int y1, int x2, int y2)
{
    const Box b = normalised(x1, y1, x2, y2);
    // A null brush leaves the inside unpainted so only the outline is drawn; the previous brush is
    // put back afterwards.
    const Brush previous = dc.SelectBrush(Brush::Null());
    // Right and bottom are passed one past the inclusive corners of the normalised box.
    dc.Ellipse(b.l, b.t, b.r + 1, b.b + 1);
    dc.SelectBrush(previous);
}

} // namespace tapetra
