/*
 * Draws into a 24-bit TDib whose pixels are three bytes, blue first, at 3 * x in each DibRow.
 * Shapes and text reach the pixels through plot, span or direct row writes, clipped against area_.
 * SetClipBox derives area_ from the picture's size and the optional clip box. DIB bits and
 * PictureBitmaps are copied through stretchRows, which maps each destination pixel back to a
 * source row and column without blending. PictureBitmap wraps a TDib, so that compatible bitmaps
 * work within this device.
 */
#include "bitmap_device.h"

#include "font_engine.h"
#include "raster/picture/rastra.h"
#include "raster/picture/shape_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace tapetra {

namespace {

struct Bgr {
    std::uint8_t b, g, r;
};

Bgr toBgr(COLORREF c)
{
    return {static_cast<std::uint8_t>(GetBValue(c)), static_cast<std::uint8_t>(GetGValue(c)),
            static_cast<std::uint8_t>(GetRValue(c))};
}

// Dotted and dash-dot patterns in steps of the device's style unit: on, off, ...
const std::vector<int>& patternOf(PenStyle style)
{
    // Entries alternate on and off, in units of StyleUnit(): with a unit of 2, Dot draws 6 pixels
    // and skips 6.
    static const std::vector<int> dot{3, 3};
    static const std::vector<int> dashDot{9, 6, 3, 6};
    static const std::vector<int> solid{};
    return style == PenStyle::Dot ? dot : style == PenStyle::DashDot ? dashDot : solid;
}

} // namespace

DeviceCaps BitmapDevice::MemoryCaps(int dpi)
{
    DeviceCaps c;
    c.technology = Technology::Memory;
    c.dpiX = c.dpiY = dpi;
    return c;
}

BitmapDevice::BitmapDevice(TDib target, DeviceCaps caps) : target_(std::move(target)), caps_(caps)
{
    const int w = DibWidth(target_), h = DibHeight(target_);
    // A zero size means the picture's own: a 640 x 480 target gives horzRes and physWidth 640, and
    // vertRes and physHeight 480.
    if (caps_.horzRes == 0)
        caps_.horzRes = w;
    if (caps_.vertRes == 0)
        caps_.vertRes = h;
    if (caps_.physWidth == 0)
        caps_.physWidth = w;
    if (caps_.physHeight == 0)
        caps_.physHeight = h;
    // An emptied target leaves area_ empty and fails the Bits checks, so later drawing does
    // nothing.
    if (!valid())
        target_ = TDib{};
    SetClipBox(std::nullopt);
}

void BitmapDevice::SetClipBox(std::optional<Rect> box)
{
    Device::SetClipBox(box);
    area_ = {0, 0, target_.Bits ? DibWidth(target_) : 0, target_.Bits ? DibHeight(target_) : 0};
    // The box is clamped into the picture and never inverted: on a 100 x 50 picture, {-10, 20,
    // 300, 10} becomes {0, 20, 100, 20}, which holds no pixels.
    if (box) {
        area_.left = std::clamp(box->left, 0, area_.right);
        area_.top = std::clamp(box->top, 0, area_.bottom);
        area_.right = std::clamp(box->right, area_.left, area_.right);
        area_.bottom = std::clamp(box->bottom, area_.top, area_.bottom);
    }
}

COLORREF BitmapDevice::GetPixel(int x, int y) const { return valid() ? getpixel(target_, x, y) : 0; }

void BitmapDevice::plot(int x, int y, COLORREF color, Rop2 mode)
{
    // area_ is half-open: right and bottom are the first column and row outside. This test alone
    // guards the raw write below.
    if (x < area_.left || y < area_.top || x >= area_.right || y >= area_.bottom)
        return;
    std::uint8_t* p = DibRow(target_, y) + 3 * x;
    const Bgr c = toBgr(color);
    switch (mode) {
    case Rop2::CopyPen:
        p[0] = c.b, p[1] = c.g, p[2] = c.r;
        break;
    case Rop2::XorPen:
        p[0] ^= c.b, p[1] ^= c.g, p[2] ^= c.r;
        break;
    // As with XorPen, drawing twice with one colour restores the pixel. With white a channel keeps
    // its value: ~(0x40 ^ 0xFF) = 0x40.
    case Rop2::NotXorPen:
        p[0] = static_cast<std::uint8_t>(~(p[0] ^ c.b));
        p[1] = static_cast<std::uint8_t>(~(p[1] ^ c.g));
        p[2] = static_cast<std::uint8_t>(~(p[2] ^ c.r));
        break;
    case Rop2::Not:
        p[0] = static_cast<std::uint8_t>(~p[0]);
        p[1] = static_cast<std::uint8_t>(~p[1]);
        p[2] = static_cast<std::uint8_t>(~p[2]);
        break;
    }
}

// x0 and x1 are both inclusive. Clipping may leave x0 > x1, and then both loops write nothing.
void BitmapDevice::span(int x0, int x1, int y, COLORREF color, Rop2 mode)
{
    if (y < area_.top || y >= area_.bottom)
        return;
    x0 = std::max(x0, area_.left);
    x1 = std::min(x1, area_.right - 1);
    // Only CopyPen takes the direct row fill; the other modes need each old value, so they go
    // pixel by pixel through plot.
    if (mode != Rop2::CopyPen) {
        for (int x = x0; x <= x1; ++x)
            plot(x, y, color, mode);
        return;
    }
    const Bgr c = toBgr(color);
    std::uint8_t* row = DibRow(target_, y);
    for (std::uint8_t* p = row + 3 * x0; p <= row + 3 * x1; p += 3)
        p[0] = c.b, p[1] = c.g, p[2] = c.r;
}

void BitmapDevice::penPixel(int x, int y, COLORREF color)
{
    const int w = std::max(1, CurrentPen().width);
    if (w == 1) {
        plot(x, y, color, ROP2());
        return;
    }
    // A wider pen stamps a w x w square. For w = 3 it covers -1 .. 1 around the point; for w = 4
    // it covers -1 .. 2, so the extra pixel goes right and down.
    const int from = -(w - 1) / 2;
    for (int dy = from; dy < from + w; ++dy)
        span(x + from, x + from + w - 1, y + dy, color, ROP2());
}

void BitmapDevice::DrawLine(Point from, Point to)
{
    const Pen& pen = CurrentPen();
    if (pen.style == PenStyle::Null)
        return;
    const std::vector<int>& pattern = patternOf(pen.style);
    const int unit = StyleUnit();
    const bool opaqueGaps = GetBkMode() == BkMode::Opaque;
    std::size_t segment = 0;
    // Pixels left in the current segment. The pattern restarts with each call and does not carry
    // from one line to the next.
    int left = pattern.empty() ? 0 : pattern[0] * unit;

    // From `from` up to, not including, `to`; the pattern runs along the pixels.
    WalkLine(from.x, from.y, to.x, to.y, false, [&](int x, int y) {
        // Even segments use the pen colour; odd ones are gaps, painted with the background colour
        // only in opaque mode.
        if (pattern.empty() || segment % 2 == 0)
            penPixel(x, y, pen.color);
        else if (opaqueGaps)
            penPixel(x, y, BkColor());
        if (!pattern.empty() && --left == 0) {
            segment = (segment + 1) % pattern.size();
            left = pattern[segment] * unit;
        }
    });
}

void BitmapDevice::Rectangle(int left, int top, int right, int bottom)
{
    // Right and bottom are exclusive: the outline runs over columns left .. right - 1 and rows top
    // .. bottom - 1.
    if (!OrderBox(left, top, right, bottom))
        return;
    const bool pen = CurrentPen().style != PenStyle::Null;
    if (CurrentBrush().style != BrushStyle::Null) {
        // With a pen the fill is inset by one pixel on each side to stay inside the outline: box
        // 0, 0, 10, 10 fills columns and rows 1 .. 8.
        const int inset = pen ? 1 : 0;
        for (int y = top + inset; y <= bottom - 1 - inset; ++y)
            span(left + inset, right - 1 - inset, y, CurrentBrush().color, ROP2());
    }
    if (pen)
        outline({{left, top}, {right - 1, top}, {right - 1, bottom - 1}, {left, bottom - 1}});
}

void BitmapDevice::Ellipse(int left, int top, int right, int bottom)
{
    if (!OrderBox(left, top, right, bottom) || bottom - top > 4 * 32767)
        return;
    // One run per row: rows[i] covers row top + i, from rows[i].left to rows[i].right inclusive.
    const auto rows = EllipseRows(left, top, right - 1, bottom - 1);
    const bool pen = CurrentPen().style != PenStyle::Null;
    if (!pen) {
        if (CurrentBrush().style != BrushStyle::Null)
            for (std::size_t i = 0; i < rows.size(); ++i)
                span(rows[i].left, rows[i].right, top + static_cast<int>(i), CurrentBrush().color, ROP2());
        return;
    }
    // Left and right outline runs for each row. The fill goes strictly between them: l.right 3 and
    // r.left 7 fill columns 4 .. 6.
    const auto edges = EllipseOutlineRows(rows);
    const COLORREF penColor = CurrentPen().color;
    for (std::size_t i = 0; i < edges.size(); ++i) {
        const int y = top + static_cast<int>(i);
        const auto& [l, r] = edges[i];
        if (CurrentBrush().style != BrushStyle::Null && l.right + 1 <= r.left - 1)
            span(l.right + 1, r.left - 1, y, CurrentBrush().color, ROP2());
        // The runs of the same row may overlap; draw each pixel once.
        if (l.right >= r.left) {
            for (int x = l.left; x <= r.right; ++x)
                penPixel(x, y, penColor);
        } else {
            for (int x = l.left; x <= l.right; ++x)
                penPixel(x, y, penColor);
            for (int x = r.left; x <= r.right; ++x)
                penPixel(x, y, penColor);
        }
    }
}

void BitmapDevice::Polygon(const std::vector<Point>& points)
{
    if (points.size() < 2)
        return;
    // Two points give only the outline. Filling needs three points and bits, and it scans only the
    // rows inside area_.
    if (CurrentBrush().style != BrushStyle::Null && points.size() >= 3 && target_.Bits) {
        int minY = points[0].y, maxY = points[0].y;
        for (const Point& p : points) {
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
        minY = std::max(minY, area_.top);
        maxY = std::min(maxY, area_.bottom - 1);
        std::vector<double> xs;
        for (int y = minY; y <= maxY; ++y) {
            // Crossings of the pixel-centre line with every edge (even-odd rule).
            const double cy = y + 0.5;
            xs.clear();
            for (std::size_t i = 0; i < points.size(); ++i) {
                const Point& a = points[i];
                const Point& b = points[(i + 1) % points.size()];
                // The half-open test counts a vertex lying exactly on the centre line once and
                // skips horizontal edges, so the division never gets b.y == a.y.
                if ((a.y <= cy && b.y > cy) || (b.y <= cy && a.y > cy))
                    xs.push_back(a.x + (cy - a.y) * (b.x - a.x) / static_cast<double>(b.y - a.y));
            }
            std::sort(xs.begin(), xs.end());
            for (std::size_t k = 0; k + 1 < xs.size(); k += 2) {
                // Pixels whose centre lies in [xs[k], xs[k+1]).
                const int x0 = static_cast<int>(std::ceil(xs[k] - 0.5));
                const int x1 = static_cast<int>(std::ceil(xs[k + 1] - 0.5)) - 1;
                if (x0 <= x1)
                    span(x0, x1, y, CurrentBrush().color, ROP2());
            }
        }
    }
    if (CurrentPen().style != PenStyle::Null)
        outline(points);
}

void BitmapDevice::FillRect(const Rect& rect, const Brush& brush)
{
    // The fill always copies, whatever ROP2() is. Rows are clipped here and columns in span.
    if (brush.style == BrushStyle::Null || !target_.Bits)
        return;
    const int top = std::max(rect.top, area_.top);
    const int bottom = std::min(rect.bottom, area_.bottom);
    for (int y = top; y < bottom; ++y)
        span(rect.left, rect.right - 1, y, brush.color, Rop2::CopyPen);
}

void BitmapDevice::SetPixel(int x, int y, COLORREF color) { plot(x, y, color, Rop2::CopyPen); }

Size BitmapDevice::GetTextExtent(const std::string& utf8) { return MeasureText(ResolvedFont(), utf8); }

void BitmapDevice::TextOut(int x, int y, const std::string& utf8)
{
    const TextBitmap text = RenderText(ResolvedFont(), utf8);
    if (!target_.Bits)
        return;
    if (GetBkMode() == BkMode::Opaque)
        FillRect({x, y, x + text.width, y + text.height}, Brush::Solid(BkColor()));
    const Bgr c = toBgr(TextColor());
    for (int j = 0; j < text.height; ++j) {
        const int ty = y + j;
        if (ty < area_.top || ty >= area_.bottom)
            continue;
        // Coverage is one byte per pixel and text.width bytes per row; a 0 leaves the pixel alone.
        const std::uint8_t* cov = text.coverage.data() + static_cast<std::size_t>(j) * static_cast<std::size_t>(text.width);
        std::uint8_t* row = DibRow(target_, ty);
        for (int i = 0; i < text.width; ++i) {
            const int tx = x + i;
            const int a = cov[i];
            if (a == 0 || tx < area_.left || tx >= area_.right)
                continue;
            std::uint8_t* p = row + 3 * tx;
            // Each channel moves toward the text colour by coverage / 255, rounded: coverage 128
            // takes 0 toward 255 to 128.
            p[0] = static_cast<std::uint8_t>(p[0] + ((c.b - p[0]) * a + 127) / 255);
            p[1] = static_cast<std::uint8_t>(p[1] + ((c.g - p[1]) * a + 127) / 255);
            p[2] = static_cast<std::uint8_t>(p[2] + ((c.r - p[2]) * a + 127) / 255);
        }
    }
}

bool BitmapDevice::stretchRows(int x, int y, int w, int h, int sx, int sy, int sw, int sh, const DibRows& rows,
                               int numScans)
{
    if (!rows.valid() || !target_.Bits || w <= 0 || h <= 0 || sw <= 0 || sh <= 0)
        return false;
    const Rect& a = area_;
    // This fast path runs when the widths match and the source is 24-bit; heights may still
    // differ. i0 .. i1 clips to area_ and to the source's columns.
    if (sw == w && rows.bitCount() == 24) {
        // One to one: whole runs of bytes, no column map.
        const int i0 = std::max({0, a.left - x, -sx}), i1 = std::min({w, a.right - x, rows.width() - sx});
        if (i0 >= i1)
            return true;
        const auto bytes = static_cast<std::size_t>(3 * (i1 - i0));
        for (int j = std::max(0, a.top - y); j < h && y + j < a.bottom; ++j) {
            // Rows are counted from the bottom, and destination row 0 reads the top of the source
            // band. With sh = 4 and h = 8, the rows read are sy + 3, 3, 2, 2, 1, 1, 0, 0.
            const long long r = sy + sh - 1 - static_cast<long long>(sh) * j / h;
            // Rows outside int range, or those for which rows.row gives null, leave the target as
            // it was.
            const std::uint8_t* src = r >= 0 && r <= 0x7FFFFFFF ? rows.row(static_cast<int>(r), numScans) : nullptr;
            if (src)
                std::memcpy(DibRow(target_, y + j) + 3 * (x + i0), src + 3 * (sx + i0), bytes);
        }
        return true;
    }
    // Destination columns inside the target whose source column is inside the DIB.
    const int i0 = std::max(0, a.left - x), i1 = std::min(w, a.right - x); // [i0, i1)
    std::vector<int> columns;
    columns.reserve(static_cast<std::size_t>(std::max(0, i1 - i0)));
    int first = -1;
    for (int i = i0; i < i1; ++i) {
        // Takes the nearest column at or below: sw = 2 and w = 4 map destination columns 0 .. 3 to
        // sx, sx, sx + 1 and sx + 1.
        const long long c = sx + static_cast<long long>(sw) * i / w;
        // Because c rises with i, the usable columns form one run starting at `first`. The loop
        // stops at the first column past the source.
        if (c < 0 || c >= rows.width()) {
            if (first >= 0)
                break;
            continue;
        }
        if (first < 0)
            first = i;
        columns.push_back(static_cast<int>(c));
    }
    if (columns.empty())
        return true;
    const int count = static_cast<int>(columns.size());
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(count) * 3);
    const std::uint8_t* lastRow = nullptr;
    for (int j = std::max(0, a.top - y); j < h && y + j < a.bottom; ++j) {
        const long long r = sy + sh - 1 - static_cast<long long>(sh) * j / h;
        if (r < 0 || r > 0x7FFFFFFF)
            continue;
        const std::uint8_t* src = rows.row(static_cast<int>(r), numScans);
        if (!src)
            continue;
        // Consecutive destination rows that share a source row expand it only once: with sh = 4
        // and h = 8, four expansions serve eight rows.
        if (src != lastRow) {
            rows.expand(src, columns.data(), count, buffer.data());
            lastRow = src;
        }
        std::memcpy(DibRow(target_, y + j) + 3 * (x + first), buffer.data(), buffer.size());
    }
    return true;
}

int BitmapDevice::StretchDIBits(int x, int y, int w, int h, int sx, int sy, int sw, int sh, const void* bits,
                                const BITMAPINFO* info, unsigned /*usage*/, std::uint32_t rop)
{
    const DibRows rows(bits, info);
    // When RefuseStretchDIBits gives a value, the call ends without drawing and returns that
    // value.
    if (const auto refused = RefuseStretchDIBits(w, h, sw, sh, rows, rop))
        return *refused;
    if (!stretchRows(x, y, w, h, sx, sy, sw, sh, rows, rows.height()))
        return 0;
    return sh;
}

int BitmapDevice::SetDIBitsToDevice(int x, int y, int w, int h, int sx, int sy, int startScan, int numScans,
                                    const void* bits, const BITMAPINFO* info, unsigned /*usage*/)
{
    const DibRows rows(bits, info, startScan);
    if (!rows.valid() || numScans <= 0)
        return 0;
    if (!stretchRows(x, y, w, h, sx, sy, w, h, rows, numScans))
        return 0;
    return numScans;
}

std::unique_ptr<PictureBitmap> PictureBitmap::Create(int w, int h)
{
    auto bitmap = std::make_unique<PictureBitmap>();
    // The bitmap is always 24-bit, the only depth plot and span write. The result is null when
    // newdib leaves no bits.
    newdib(bitmap->picture, w, h, 24, nullptr, 0);
    if (!bitmap->picture.Bits)
        return nullptr;
    return bitmap;
}

bool PictureBitmap::SetRows(int startScan, int numScans, const void* bits, const BITMAPINFO* info, unsigned usage)
{
    BitmapDevice into(picture);
    const int W = DibWidth(picture), H = DibHeight(picture);
    // startScan counts from the bottom, so the rows land at H - startScan - numScans from the top:
    // H 100, startScan 10 and numScans 20 give rows 70 .. 89.
    return into.SetDIBitsToDevice(0, H - startScan - numScans, W, numScans, 0, startScan, startScan, numScans, bits,
                                  info, usage) > 0;
}

std::unique_ptr<DeviceBitmap> BitmapDevice::CreateCompatibleBitmap(int w, int h) { return PictureBitmap::Create(w, h); }

bool BitmapDevice::SetDIBits(DeviceBitmap& bitmap, int startScan, int numScans, const void* bits,
                             const BITMAPINFO* info, unsigned usage)
{
    auto* picture = dynamic_cast<PictureBitmap*>(&bitmap);
    return picture && picture->SetRows(startScan, numScans, bits, info, usage);
}

bool BitmapDevice::StretchBlt(int x, int y, int w, int h, const DeviceBitmap& source, int sx, int sy, int sw, int sh,
                              std::uint32_t rop)
{
    const auto* picture = dynamic_cast<const PictureBitmap*>(&source);
    if (!picture || rop != SRCCOPY)
        return false;
    const TDib& pic = picture->picture;
    // In a 100-row picture, sy 10 and sh 20 become 70, the bottom-based index of the band's lowest
    // row, 29.
    const DibRows rows(pic.Bits, pic.Info);
    // The bitmap's rows count from the top; the DIB reader's from the bottom.
    return stretchRows(x, y, w, h, sx, DibHeight(pic) - sy - sh, sw, sh, rows, rows.height());
}

} // namespace tapetra
