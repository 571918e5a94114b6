/*
 * Implements the drawing device's operations on a QPainter, which can target a widget, a printer
 * page, a PDF page or a QImage. The shape methods first copy the device's current pen, brush,
 * background and mix mode onto the painter with applyPenAndBrush, inside a save/restore pair, so
 * no setting outlasts one call. DIB operations pass through cropToImage, which turns bottom-up DIB
 * rows into a top-down BGR888 image before Qt draws it. Bitmaps from CreateCompatibleBitmap are
 * ImageBitmap objects; SetDIBits and StretchBlt recognize them by dynamic_cast and refuse any
 * other DeviceBitmap. Text size comes from ResolvedFont and is turned into a pixel-sized QFont.
 */
#include "painter_device.h"

#include "raster/picture/dib_rows.h"

#include <QFontMetrics>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tapetra {

namespace {

// Takes only the red, green and blue bytes of the COLORREF.
QColor toQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

// The device's own bitmap: a BGR888 QImage that SetDIBits writes into and StretchBlt reads from.
class ImageBitmap : public DeviceBitmap {
public:
    QImage image;
};

// The rows sy .. sy + sh - 1 (counted from the bottom) and columns sx .. sx + sw - 1
// of a DIB as a top-down image, clipped to what the DIB holds.
QImage cropToImage(const DibRows& rows, int numScans, int sx, int sy, int sw, int sh)
{
    // A DIB that DibRows rejects, or an empty source rectangle, gives a null image, and every
    // caller then draws nothing.
    if (!rows.valid() || sw <= 0 || sh <= 0)
        return {};
    QImage image(sw, sh, QImage::Format_BGR888);
    if (image.isNull())
        return {};
    // Pixels outside the DIB stay black: columns skipped below, and rows for which row() gives
    // null.
    image.fill(Qt::black);
    // The in-range columns form one run, since c grows with i. For example sx = -2, sw = 5 on a
    // DIB 2 wide gives columns {0, 1}, with first = 2, so they are written from byte 6 of each
    // line.
    std::vector<int> columns;
    int first = -1;
    for (int i = 0; i < sw; ++i) {
        const int c = sx + i;
        if (c < 0 || c >= rows.width())
            continue;
        if (first < 0)
            first = i;
        columns.push_back(c);
    }
    if (columns.empty())
        return image;
    for (int j = 0; j < sh; ++j) {
        // Image row j takes DIB row sy + sh - 1 - j, so the top image row holds the highest DIB
        // row; this flips bottom-up to top-down.
        const std::uint8_t* src = rows.row(sy + sh - 1 - j, numScans);
        if (src)
            rows.expand(src, columns.data(), static_cast<int>(columns.size()), image.scanLine(j) + 3 * first);
    }
    return image;
}

// Maps the pen modes to Qt raster operations; CopyPen, like any other value, gives normal
// source-over drawing.
QPainter::CompositionMode compositionOf(Rop2 mode)
{
    switch (mode) {
    case Rop2::XorPen:
        return QPainter::RasterOp_SourceXorDestination;
    case Rop2::NotXorPen:
        return QPainter::RasterOp_NotSourceXorDestination;
    case Rop2::Not:
        return QPainter::RasterOp_NotDestination;
    case Rop2::CopyPen:
        break;
    }
    return QPainter::CompositionMode_SourceOver;
}

} // namespace

// The painter is kept by reference and the caps by value; Caps() only returns that copy.
PainterDevice::PainterDevice(QPainter& painter, DeviceCaps caps) : painter_(painter), caps_(caps) {}

void PainterDevice::SetClipBox(std::optional<Rect> box)
{
    // The base class keeps the box as well; the painter clip is a separate state, set as left,
    // top, width, height, and switched off for nullopt.
    Device::SetClipBox(box);
    if (box)
        painter_.setClipRect(QRect(box->left, box->top, box->width(), box->height()));
    else
        painter_.setClipping(false);
}

DeviceCaps PainterDevice::CapsOf(const QPaintDevice& device, Technology technology)
{
    DeviceCaps c;
    c.technology = technology;
    c.bitsPixel = device.depth();
    c.dpiX = device.logicalDpiX();
    c.dpiY = device.logicalDpiY();
    // Width and physical width are both the device width, so the caps leave no unprintable margin.
    c.horzRes = c.physWidth = device.width();
    c.vertRes = c.physHeight = device.height();
    return c;
}

int PainterDevice::StretchDIBits(int x, int y, int w, int h, int sx, int sy, int sw, int sh, const void* bits,
                                 const BITMAPINFO* info, unsigned /*usage*/, std::uint32_t rop)
{
    const DibRows rows(bits, info);
    // A value from RefuseStretchDIBits is returned unchanged, without drawing.
    if (const auto refused = RefuseStretchDIBits(w, h, sw, sh, rows, rop))
        return *refused;
    const QImage image = cropToImage(rows, rows.height(), sx, sy, sw, sh);
    if (image.isNull())
        return 0;
    painter_.save();
    // Smooth scaling off gives nearest-neighbour stretching; Source mode makes the pixels replace
    // the destination rather than blend with it.
    painter_.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter_.setCompositionMode(QPainter::CompositionMode_Source);
    painter_.drawImage(QRect(x, y, w, h), image);
    painter_.restore();
    // Reports sh scan lines as drawn.
    return sh;
}

int PainterDevice::SetDIBitsToDevice(int x, int y, int w, int h, int sx, int sy, int startScan, int numScans,
                                     const void* bits, const BITMAPINFO* info, unsigned /*usage*/)
{
    const DibRows rows(bits, info, startScan);
    if (!rows.valid() || numScans <= 0 || w <= 0 || h <= 0)
        return 0;
    // Unlike StretchDIBits, the w x h crop is drawn at its own size, with no scaling.
    const QImage image = cropToImage(rows, numScans, sx, sy, w, h);
    if (image.isNull())
        return 0;
    painter_.save();
    painter_.setCompositionMode(QPainter::CompositionMode_Source);
    painter_.drawImage(QPoint(x, y), image);
    painter_.restore();
    return numScans;
}

std::unique_ptr<DeviceBitmap> PainterDevice::CreateCompatibleBitmap(int w, int h)
{
    auto bitmap = std::make_unique<ImageBitmap>();
    bitmap->image = QImage(w, h, QImage::Format_BGR888);
    if (bitmap->image.isNull())
        return nullptr;
    // A new bitmap starts black. Null is returned when Qt cannot allocate the image.
    bitmap->image.fill(Qt::black);
    return bitmap;
}

bool PainterDevice::SetDIBits(DeviceBitmap& bitmap, int startScan, int numScans, const void* bits,
                              const BITMAPINFO* info, unsigned /*usage*/)
{
    auto* target = dynamic_cast<ImageBitmap*>(&bitmap);
    const DibRows rows(bits, info, startScan);
    if (!target || !rows.valid() || numScans <= 0)
        return false;
    const int W = target->image.width(), H = target->image.height();
    // The part is W pixels wide and numScans tall, made from DIB rows startScan onward.
    const QImage part = cropToImage(rows, numScans, 0, startScan, W, numScans);
    if (part.isNull())
        return false;
    QPainter p(&target->image);
    // The bitmap is top-down, so bottom-up rows startScan .. startScan + numScans - 1 start at H -
    // startScan - numScans. With H = 100, startScan = 10 and numScans = 20, they land on image
    // rows 70..89.
    p.drawImage(QPoint(0, H - startScan - numScans), part);
    return true;
}

bool PainterDevice::StretchBlt(int x, int y, int w, int h, const DeviceBitmap& source, int sx, int sy, int sw,
                               int sh, std::uint32_t rop)
{
    const auto* image = dynamic_cast<const ImageBitmap*>(&source);
    // Only plain copies from this device's own bitmaps are done; any other rop or an empty
    // rectangle returns false.
    if (!image || rop != SRCCOPY || w <= 0 || h <= 0 || sw <= 0 || sh <= 0)
        return false;
    painter_.save();
    painter_.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // Stretches the source rectangle sx, sy, sw, sh of the bitmap over the target rectangle.
    painter_.drawImage(QRect(x, y, w, h), image->image, QRect(sx, sy, sw, sh));
    painter_.restore();
    return true;
}

void PainterDevice::applyPenAndBrush()
{
    const Pen& pen = CurrentPen();
    if (pen.style == PenStyle::Null) {
        painter_.setPen(Qt::NoPen);
    } else {
        QPen qpen(toQColor(pen.color));
        // Width at least 1; a cosmetic pen keeps that width in device pixels whatever the
        // painter's transform.
        qpen.setWidth(std::max(1, pen.width));
        qpen.setCapStyle(Qt::FlatCap);
        qpen.setCosmetic(true);
        // Qt measures dash lengths in pen widths; StyleUnit() scales the patterns, and styles
        // other than Dot and DashDot stay solid.
        const qreal u = StyleUnit();
        if (pen.style == PenStyle::Dot)
            qpen.setDashPattern({3 * u, 3 * u});
        else if (pen.style == PenStyle::DashDot)
            qpen.setDashPattern({9 * u, 6 * u, 3 * u, 6 * u});
        painter_.setPen(qpen);
    }
    const Brush& brush = CurrentBrush();
    painter_.setBrush(brush.style == BrushStyle::Null ? QBrush(Qt::NoBrush) : QBrush(toQColor(brush.color)));
    // In opaque mode Qt fills dash gaps with the background brush set next.
    painter_.setBackgroundMode(GetBkMode() == BkMode::Opaque ? Qt::OpaqueMode : Qt::TransparentMode);
    painter_.setBackground(QBrush(toQColor(BkColor())));
    painter_.setCompositionMode(compositionOf(ROP2()));
    // Aliased drawing keeps edges on whole pixels, which the line and rectangle pixel rules rely
    // on.
    painter_.setRenderHint(QPainter::Antialiasing, false);
}

void PainterDevice::DrawLine(Point from, Point to)
{
    // A null pen draws nothing, so the painter is left untouched.
    if (CurrentPen().style == PenStyle::Null)
        return;
    painter_.save();
    applyPenAndBrush();
    // Aliased one-pixel lines with flat caps on integer points cover the
    // start pixel and stop before the end pixel.
    painter_.drawLine(QPoint(from.x, from.y), QPoint(to.x, to.y));
    painter_.restore();
}

void PainterDevice::Rectangle(int left, int top, int right, int bottom)
{
    // OrderBox brings the corners into order; when it returns false, nothing is drawn.
    if (!OrderBox(left, top, right, bottom))
        return;
    painter_.save();
    applyPenAndBrush();
    if (CurrentPen().style == PenStyle::Null) {
        // With no pen only the brush is used, over exactly right - left by bottom - top pixels.
        painter_.fillRect(QRect(left, top, right - left, bottom - top), painter_.brush());
    } else {
        // A stroked QRect covers its size plus the pen width, so the -1 makes the outline end
        // before right and bottom, as the fill does.
        painter_.drawRect(QRect(left, top, right - left - 1, bottom - top - 1));
    }
    painter_.restore();
}

void PainterDevice::Ellipse(int left, int top, int right, int bottom)
{
    // Unlike Rectangle, the corners are put in order here and an empty box still reaches Qt.
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    painter_.save();
    applyPenAndBrush();
    painter_.drawEllipse(QRect(left, top, right - left - 1, bottom - top - 1));
    painter_.restore();
}

void PainterDevice::Polygon(const std::vector<Point>& points)
{
    QPolygon polygon;
    for (const Point& p : points)
        polygon << QPoint(p.x, p.y);
    painter_.save();
    applyPenAndBrush();
    // Odd-even filling leaves areas crossed an even number of times unfilled.
    painter_.drawPolygon(polygon, Qt::OddEvenFill);
    painter_.restore();
}

void PainterDevice::FillRect(const Rect& rect, const Brush& brush)
{
    if (brush.style == BrushStyle::Null)
        return;
    // Uses the brush passed in, not the current one; fillRect changes no painter state, so no
    // save/restore is needed.
    painter_.fillRect(QRect(rect.left, rect.top, rect.width(), rect.height()), toQColor(brush.color));
}

void PainterDevice::SetPixel(int x, int y, COLORREF color) { painter_.fillRect(QRect(x, y, 1, 1), toQColor(color)); }

QFont PainterDevice::currentQFont() const
{
    const Font f = ResolvedFont();
    // A font with no face name falls back to the generic sans serif family.
    QFont font(f.face.empty() ? QStringLiteral("Sans Serif") : QString::fromStdString(f.face));
    font.setStyleHint(QFont::SansSerif);
    font.setBold(f.bold);
    if (f.height < 0) {
        // A negative height is the em size in pixels, taken as its absolute value.
        font.setPixelSize(-f.height);
    } else {
        // A positive height is the character cell: scale the em size so that
        // ascent plus descent fill it.
        QFont probe = font;
        probe.setPixelSize(1000);
        const QFontMetricsF m(probe);
        // Example: if ascent plus descent is 1150 at 1000 px, the ratio is 1.15, so a cell of 23
        // px gives a 20 px font. A zero ratio counts as 1, and the size never goes below 1.
        const double ratio = (m.ascent() + m.descent()) / 1000.0;
        font.setPixelSize(std::max(1, static_cast<int>(std::lround(f.height / (ratio > 0 ? ratio : 1.0)))));
    }
    return font;
}

Size PainterDevice::GetTextExtent(const std::string& utf8)
{
    // Metrics are taken on the painter's device, so its resolution applies.
    const QFontMetrics m(currentQFont(), painter_.device());
    // A positive font height is the cell height and is returned as is; otherwise the metrics' line
    // height is used.
    const int h = ResolvedFont().height > 0 ? ResolvedFont().height : m.height();
    return {m.horizontalAdvance(QString::fromStdString(utf8)), h};
}

void PainterDevice::TextOut(int x, int y, const std::string& utf8)
{
    const QString text = QString::fromStdString(utf8);
    const QFont font = currentQFont();
    const QFontMetrics m(font, painter_.device());
    const Size extent = GetTextExtent(utf8);
    painter_.save();
    if (GetBkMode() == BkMode::Opaque)
        painter_.fillRect(QRect(x, y, extent.cx, extent.cy), toQColor(BkColor()));
    painter_.setFont(font);
    painter_.setPen(toQColor(TextColor()));
    // Qt's own text background is off; the fill above already drew it.
    painter_.setBackgroundMode(Qt::TransparentMode);
    // y is the top of the cell, so the baseline sits one ascent below it.
    painter_.drawText(QPoint(x, y + m.ascent()), text);
    painter_.restore();
}

} // namespace tapetra
