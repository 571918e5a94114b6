/*
 * Turns drawing calls into PDF page content. Each page's operators accumulate as text in content_,
 * together with the numbers of the images the page uses and whether it drew text; FinishPage hands
 * these to the document and starts a fresh page. Coordinates stay in printer pixels because
 * startPage opens every page with one matrix that maps them, y downwards, to points. fillColor and
 * strokeColor remember the last colour, so a repeated colour is not written again. Horizontal and
 * vertical lines become filled pixel rectangles and other lines become stroked paths; a picture
 * the document already keeps is reused whole.
 */
#include "pdf_device.h"

#include "raster/device/bitmap_device.h"
#include "raster/picture/dib_rows.h"
#include "pdf_text.h"
#include "raster/picture/rastra.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace tapetra {

namespace {

// Dotted and dash-dot patterns in steps of the device's style unit: on, off,
// ... (the same as the software device's).
const std::vector<int>& patternOf(PenStyle style)
{
    static const std::vector<int> dot{3, 3};
    static const std::vector<int> dashDot{9, 6, 3, 6};
    static const std::vector<int> solid{};
    return style == PenStyle::Dot ? dot : style == PenStyle::DashDot ? dashDot : solid;
}

// Bézier handle length of a quarter ellipse, as a share of the radius.
constexpr double kKappa = 0.5522847498307936;

} // namespace

PdfDevice::PdfDevice(PdfDocument& document, const DeviceCaps& caps) : document_(document), caps_(caps)
{
    // The device always reports a 24-bit raster printer that accepts DIB stretching and
    // DIB-to-device calls, whatever the caller's caps said.
    caps_.technology = Technology::RasterPrinter;
    caps_.rasterCaps = RC_STRETCHDIB | RC_DIBTODEV;
    caps_.bitsPixel = 24;
    // A missing resolution falls back to 72 dpi, where one pixel is one point; a missing vertical
    // resolution copies the horizontal one.
    if (caps_.dpiX <= 0)
        caps_.dpiX = 72;
    if (caps_.dpiY <= 0)
        caps_.dpiY = caps_.dpiX;
    // The paper is at least as large as the offset plus the printable area, so the page never cuts
    // off drawable pixels.
    caps_.physWidth = std::max(caps_.physWidth, caps_.offsetX + caps_.horzRes);
    caps_.physHeight = std::max(caps_.physHeight, caps_.offsetY + caps_.vertRes);
    // Starting the first page here means content_ already holds the page transformation before any
    // drawing call.
    startPage();
}

// Page size in points, at 72 per inch: 2480 pixels at 300 dpi give 595.2 points.
double PdfDevice::PageWidthPt() const { return caps_.physWidth * 72.0 / caps_.dpiX; }
double PdfDevice::PageHeightPt() const { return caps_.physHeight * 72.0 / caps_.dpiY; }

void PdfDevice::startPage()
{
    content_.clear();
    images_.clear();
    usesFont_ = false;
    // 0xFFFFFFFF cannot equal any masked colour, which is at most 0xFFFFFF, so the first fill and
    // the first stroke colour on each page are always written.
    fill_ = stroke_ = 0xFFFFFFFF;
    // One transformation for the page: printer pixels, origin at the
    // printable area's top-left corner, y downwards.
    const double sx = 72.0 / caps_.dpiX, sy = 72.0 / caps_.dpiY;
    // The matrix sx 0 0 -sy e f maps x to sx·(x + offsetX) and y to pageHeight − sy·(y + offsetY).
    // At 72 dpi with zero offsets, pixel (0,0) lands at the page's top-left corner.
    for (const double v : {sx, 0.0, 0.0, -sy, sx * caps_.offsetX, PageHeightPt() - sy * caps_.offsetY}) {
        AppendPdfNumber(content_, v);
        content_ += ' ';
    }
    content_ += "cm\n";
}

void PdfDevice::FinishPage()
{
    // The page's content, images and font flag go to the document before startPage clears them.
    document_.AddPage(PageWidthPt(), PageHeightPt(), content_, images_, usesFont_);
    startPage();
}

// --- colours and paths -------------------------------------------------------

namespace {
void appendColor(std::string& out, COLORREF c, const char* op)
{
    // PDF colour components run from 0 to 1, so each byte is divided by 255; op is rg for fill and
    // RG for stroke.
    for (const int v : {GetRValue(c), GetGValue(c), GetBValue(c)}) {
        AppendPdfNumber(out, v / 255.0);
        out += ' ';
    }
    out += op;
    out += '\n';
}
} // namespace

void PdfDevice::fillColor(COLORREF c)
{
    // Only the RGB bytes count, so colours that differ only in the top byte are written once.
    c &= 0xFFFFFF;
    if (c != fill_)
        appendColor(content_, c, "rg");
    fill_ = c;
}

void PdfDevice::strokeColor(COLORREF c)
{
    c &= 0xFFFFFF;
    if (c != stroke_)
        appendColor(content_, c, "RG");
    stroke_ = c;
}

// Emits only the rectangle path; the caller appends the paint operator (f) or the clip (W n).
void PdfDevice::rect(double x, double y, double w, double h)
{
    for (const double v : {x, y, w, h}) {
        AppendPdfNumber(content_, v);
        content_ += ' ';
    }
    content_ += "re\n";
}

// --- lines -------------------------------------------------------------------

void PdfDevice::penRun(Point a, Point b, COLORREF color)
{
    // Each pixel of a line gets the pen's square, as on the software device.
    const int w = std::max(1, CurrentPen().width);
    // off centres the pen square on the pixel. Width 3 gives off −1 and covers pixels −1..+1;
    // width 4 also gives off −1 and covers −1..+2, so even widths reach one pixel further right
    // and down.
    const int off = -(w - 1) / 2;
    // One rectangle spans from the square of the smaller end to the square of the larger end, so a
    // run of pixels is filled at once with both ends included.
    const double x0 = std::min(a.x, b.x) + off, x1 = static_cast<double>(std::max(a.x, b.x)) + off + w;
    const double y0 = std::min(a.y, b.y) + off, y1 = static_cast<double>(std::max(a.y, b.y)) + off + w;
    fillColor(color);
    rect(x0, y0, x1 - x0, y1 - y0);
    content_ += "f\n";
}

void PdfDevice::axisLine(Point from, Point to, const std::vector<int>& pattern, bool opaqueGaps)
{
    const bool horizontal = from.y == to.y;
    const std::int64_t a = horizontal ? from.x : from.y, b = horizontal ? to.x : to.y;
    const std::int64_t n = a < b ? b - a : a - b; // pixels a, a + s, ..., excluding b
    const int s = a < b ? 1 : -1;
    // Only the part on the paper (with room for the pen) is drawn; the
    // pattern keeps the phase it would have had from the start.
    const std::int64_t margin = std::max(1, CurrentPen().width) + 1;
    // lo..hi is the paper's extent along the line in printable-area pixels, widened by the margin.
    // For example, offsetX 50, physWidth 2500 and pen width 1 give lo −52 and hi 2452.
    const std::int64_t lo = -static_cast<std::int64_t>(horizontal ? caps_.offsetX : caps_.offsetY) - margin;
    const std::int64_t hi = (horizontal ? caps_.physWidth - caps_.offsetX : caps_.physHeight - caps_.offsetY) + margin;
    const std::int64_t across = horizontal ? from.y : from.x;
    const std::int64_t acrossLo = -static_cast<std::int64_t>(horizontal ? caps_.offsetY : caps_.offsetX) - margin;
    const std::int64_t acrossHi =
        (horizontal ? caps_.physHeight - caps_.offsetY : caps_.physWidth - caps_.offsetX) + margin;
    // A line lying wholly beside the paper, across its direction, draws nothing.
    if (across < acrossLo || across > acrossHi)
        return;
    // Steps k whose pixel a + s k lies within lo .. hi.
    std::int64_t kFirst, kLast;
    // For a = 10, n = 100, lo = −52 and hi = 60, kFirst is 0 and kLast is min(99, 50) = 50, so
    // pixels 10..60 are drawn.
    if (s > 0) {
        kFirst = std::max<std::int64_t>(0, lo - a);
        kLast = std::min<std::int64_t>(n - 1, hi - a);
    } else {
        // Going downwards, pixel a − k lies within lo..hi for k from a − hi to a − lo.
        kFirst = std::max<std::int64_t>(0, a - hi);
        kLast = std::min<std::int64_t>(n - 1, a - lo);
    }
    if (kFirst > kLast)
        return;
    auto at = [&](std::int64_t k) {
        const auto v = static_cast<int>(a + s * k);
        return horizontal ? Point{v, from.y} : Point{from.x, v};
    };
    if (pattern.empty()) {
        penRun(at(kFirst), at(kLast), CurrentPen().color);
        return;
    }
    const std::int64_t unit = StyleUnit();
    const std::int64_t period = std::accumulate(pattern.begin(), pattern.end(), std::int64_t{0}) * unit;
    // The phase is counted from step 0, so a line cut at the paper edge keeps the dashes it would
    // have had uncut. With the dot pattern, unit 1 (period 6) and kFirst 8, the phase is 2, which
    // falls in segment 0 with 1 step left.
    std::int64_t phase = kFirst % period;
    std::size_t segment = 0;
    while (phase >= pattern[segment] * unit) {
        phase -= pattern[segment] * unit;
        ++segment;
    }
    std::int64_t k = kFirst;
    std::int64_t left = pattern[segment] * unit - phase;
    // Each pass covers at most the rest of the current segment. Even segments are dashes in the
    // pen colour and odd ones are gaps, which are filled with the background colour only in opaque
    // mode.
    while (k <= kLast) {
        const std::int64_t end = std::min(kLast, k + left - 1);
        if (segment % 2 == 0)
            penRun(at(k), at(end), CurrentPen().color);
        else if (opaqueGaps)
            penRun(at(k), at(end), BkColor());
        k = end + 1;
        // Segments wrap around the pattern; both patterns have an even count, so dashes stay at
        // even indices.
        segment = (segment + 1) % pattern.size();
        left = pattern[segment] * unit;
    }
}

// The dash lengths are pattern steps × style unit × step, where step is the stroke distance per
// major-axis pixel; phase 0 starts the dashes at the path's start.
void PdfDevice::dashFor(const std::vector<int>& pattern, double step)
{
    content_ += '[';
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (i)
            content_ += ' ';
        AppendPdfNumber(content_, pattern[i] * StyleUnit() * step);
    }
    content_ += "] 0 d\n";
}

void PdfDevice::slantedLine(Point from, Point to, const std::vector<int>& pattern, bool opaqueGaps)
{
    // A stroke along the pixel centres, from the near edge of the first
    // pixel to the far edge of the last one (the end point is not drawn).
    // The pattern counts pixel steps along the longer axis, as the software
    // device's walk does.
    const double dx = static_cast<double>(to.x) - from.x, dy = static_cast<double>(to.y) - from.y;
    // step is the stroke length per pixel along the longer axis: dx 3 and dy 4 give major 4,
    // length 5 and step 1.25.
    const double major = std::max(std::abs(dx), std::abs(dy));
    const double length = std::hypot(dx, dy);
    const double step = length / major;
    const double ux = dx / length, uy = dy / length;
    const double cx = from.x + 0.5, cy = from.y + 0.5;
    // The path starts half a step before the first pixel's centre and ends half a step before the
    // end point's centre.
    const double x0 = cx - ux * step / 2, y0 = cy - uy * step / 2;
    const double x1 = cx + ux * (length - step / 2), y1 = cy + uy * (length - step / 2);
    std::string path;
    for (const double v : {x0, y0}) {
        AppendPdfNumber(path, v);
        path += ' ';
    }
    path += "m ";
    for (const double v : {x1, y1}) {
        AppendPdfNumber(path, v);
        path += ' ';
    }
    path += "l S\n";
    // The width is in pixels; the page matrix turns it into points.
    AppendPdfNumber(content_, std::max(1, CurrentPen().width));
    content_ += " w\n";
    // In opaque mode the whole line is first stroked solid in the background colour, and the
    // dashes are then stroked over it.
    if (!pattern.empty() && opaqueGaps) {
        strokeColor(BkColor());
        content_ += path;
    }
    if (!pattern.empty())
        dashFor(pattern, step);
    strokeColor(CurrentPen().color);
    content_ += path;
    if (!pattern.empty())
        content_ += "[] 0 d\n";
}

void PdfDevice::DrawLine(Point from, Point to)
{
    const Pen& pen = CurrentPen();
    // A null pen draws nothing, and neither does a zero-length line, since its only pixel is the
    // excluded end point.
    if (pen.style == PenStyle::Null || (from.x == to.x && from.y == to.y))
        return;
    const std::vector<int>& pattern = patternOf(pen.style);
    const bool opaqueGaps = GetBkMode() == BkMode::Opaque;
    // Axis-parallel lines become pixel rectangles; every other line becomes a stroked path.
    if (from.x == to.x || from.y == to.y)
        axisLine(from, to, pattern, opaqueGaps);
    else
        slantedLine(from, to, pattern, opaqueGaps);
}

// --- shapes ------------------------------------------------------------------

void PdfDevice::Rectangle(int left, int top, int right, int bottom)
{
    if (!OrderBox(left, top, right, bottom))
        return;
    const bool pen = CurrentPen().style != PenStyle::Null;
    if (CurrentBrush().style != BrushStyle::Null) {
        // Inside the outline, which takes the outermost pixels.
        const int inset = pen ? 1 : 0;
        const double w = static_cast<double>(right) - left - 2 * inset, h = static_cast<double>(bottom) - top - 2 * inset;
        if (w > 0 && h > 0) {
            fillColor(CurrentBrush().color);
            rect(left + inset, top + inset, w, h);
            content_ += "f\n";
        }
    }
    // Right and bottom are exclusive, so the outline runs through the last pixels inside them.
    if (pen)
        outline({{left, top}, {right - 1, top}, {right - 1, bottom - 1}, {left, bottom - 1}});
}

void PdfDevice::ellipsePath(double cx, double cy, double rx, double ry)
{
    // kKappa × radius is the control-point distance that makes each cubic curve approximate a
    // quarter ellipse. The four quarters run from the rightmost point around the ellipse, and h
    // closes the path.
    const double kx = rx * kKappa, ky = ry * kKappa;
    auto pt = [&](double x, double y) {
        AppendPdfNumber(content_, x);
        content_ += ' ';
        AppendPdfNumber(content_, y);
        content_ += ' ';
    };
    pt(cx + rx, cy);
    content_ += "m\n";
    pt(cx + rx, cy + ky), pt(cx + kx, cy + ry), pt(cx, cy + ry);
    content_ += "c\n";
    pt(cx - kx, cy + ry), pt(cx - rx, cy + ky), pt(cx - rx, cy);
    content_ += "c\n";
    pt(cx - rx, cy - ky), pt(cx - kx, cy - ry), pt(cx, cy - ry);
    content_ += "c\n";
    pt(cx + kx, cy - ry), pt(cx + rx, cy - ky), pt(cx + rx, cy);
    content_ += "c\nh\n";
}

void PdfDevice::Ellipse(int left, int top, int right, int bottom)
{
    if (!OrderBox(left, top, right, bottom))
        return;
    const double cx = (static_cast<double>(left) + right) / 2, cy = (static_cast<double>(top) + bottom) / 2;
    const bool pen = CurrentPen().style != PenStyle::Null;
    // The outline runs through the centres of the box's outermost pixels.
    const double rx = (static_cast<double>(right) - left - 1) / 2, ry = (static_cast<double>(bottom) - top - 1) / 2;
    if (CurrentBrush().style != BrushStyle::Null) {
        fillColor(CurrentBrush().color);
        // With a pen the fill stops at the outline's centre line, which the stroke then covers.
        // Without a pen the fill is widened by half a pixel to reach the box's outer edge: a box
        // from 0 to 10 gives centre 5 and radius 4.5, or 5 without a pen.
        if (pen)
            ellipsePath(cx, cy, rx, ry);
        else
            ellipsePath(cx, cy, rx + 0.5, ry + 0.5);
        content_ += "f\n";
    }
    if (pen) {
        // The software device draws ellipse outlines solid in every pen style.
        AppendPdfNumber(content_, std::max(1, CurrentPen().width));
        content_ += " w\n";
        strokeColor(CurrentPen().color);
        ellipsePath(cx, cy, rx, ry);
        content_ += "S\n";
    }
}

void PdfDevice::Polygon(const std::vector<Point>& points)
{
    // Fewer than two points draw nothing; two points get only an outline, since a fill needs at
    // least three.
    if (points.size() < 2)
        return;
    if (CurrentBrush().style != BrushStyle::Null && points.size() >= 3) {
        fillColor(CurrentBrush().color);
        for (std::size_t i = 0; i < points.size(); ++i) {
            AppendPdfNumber(content_, points[i].x);
            content_ += ' ';
            AppendPdfNumber(content_, points[i].y);
            content_ += i == 0 ? " m\n" : " l\n";
        }
        // f* fills by the even-odd rule, so the overlapping regions of a self-intersecting polygon
        // alternate between filled and empty.
        content_ += "h f*\n";
    }
    if (CurrentPen().style != PenStyle::Null)
        outline(points);
}

void PdfDevice::FillRect(const Rect& r, const Brush& brush)
{
    if (brush.style == BrushStyle::Null || r.right <= r.left || r.bottom <= r.top)
        return;
    fillColor(brush.color);
    // Clipped to the paper, which changes nothing visible but keeps the
    // numbers small.
    const double l = std::max<double>(r.left, -caps_.offsetX - 1.0);
    const double t = std::max<double>(r.top, -caps_.offsetY - 1.0);
    const double rr = std::min<double>(r.right, caps_.physWidth - caps_.offsetX + 1.0);
    const double b = std::min<double>(r.bottom, caps_.physHeight - caps_.offsetY + 1.0);
    if (rr <= l || b <= t)
        return;
    rect(l, t, rr - l, b - t);
    content_ += "f\n";
}

// A pixel is drawn as a filled one-by-one rectangle.
void PdfDevice::SetPixel(int x, int y, COLORREF color) { FillRect({x, y, x + 1, y + 1}, Brush::Solid(color)); }

// --- text --------------------------------------------------------------------

double PdfDevice::fontSize(const Font& f) const
{
    // A positive height is the cell height, converted to a font size through Helvetica's ascent
    // plus descent in thousandths of an em; a negative height is the size itself.
    if (f.height > 0)
        return f.height * 1000.0 / (kHelveticaAscent + kHelveticaDescent);
    return -static_cast<double>(f.height);
}

int PdfDevice::cellHeight(const Font& f) const
{
    if (f.height > 0)
        return f.height;
    // The inverse of fontSize for negative heights, rounded to whole pixels.
    return static_cast<int>(std::lround(-static_cast<double>(f.height) * (kHelveticaAscent + kHelveticaDescent) / 1000));
}

Size PdfDevice::GetTextExtent(const std::string& utf8)
{
    const Font f = ResolvedFont();
    std::int64_t units = 0;
    // The width sums Helvetica's advance widths, in thousandths of an em, over the text after
    // WinAnsi conversion, and scales them by the font size.
    for (const char c : PdfWinAnsiText(utf8))
        units += HelveticaWidth(static_cast<unsigned char>(c));
    return {static_cast<int>(std::lround(units * fontSize(f) / 1000)), cellHeight(f)};
}

void PdfDevice::TextOut(int x, int y, const std::string& utf8)
{
    const std::string text = PdfWinAnsiText(utf8);
    // Text with nothing left after conversion draws nothing, not even its background.
    if (text.empty())
        return;
    const Font f = ResolvedFont();
    if (GetBkMode() == BkMode::Opaque) {
        const Size extent = GetTextExtent(utf8);
        // In opaque mode the background covers the text's extent from its top-left corner.
        FillRect({x, y, x + extent.cx, y + extent.cy}, Brush::Solid(BkColor()));
    }
    // usesFont_ tells the document that this page refers to the font F1.
    usesFont_ = true;
    const double size = fontSize(f);
    fillColor(TextColor());
    content_ += "BT\n/F1 ";
    AppendPdfNumber(content_, size);
    content_ += " Tf\n";
    if (f.bold) {
        // No bold face without embedding: the outline drawn along as well.
        strokeColor(TextColor());
        // Render mode 2 fills and strokes the glyphs, and a stroke width of 3% of the font size
        // thickens them; mode 0 is restored after the text.
        AppendPdfNumber(content_, size * 0.03);
        content_ += " w 2 Tr\n";
    }
    // Glyphs stand upright in the page's downward y: the text matrix turns
    // them back. The baseline lies the ascender below the cell's top.
    content_ += "1 0 0 -1 ";
    AppendPdfNumber(content_, x);
    content_ += ' ';
    AppendPdfNumber(content_, y + size * kHelveticaAscent / 1000);
    content_ += " Tm\n<";
    // Each byte is written as two hex digits, so no character of the text needs escaping in the
    // content stream.
    static const char* hex = "0123456789ABCDEF";
    for (const char c : text) {
        content_ += hex[static_cast<unsigned char>(c) >> 4];
        content_ += hex[static_cast<unsigned char>(c) & 15];
    }
    content_ += "> Tj\n";
    if (f.bold)
        content_ += "0 Tr\n";
    content_ += "ET\n";
}

// --- pictures ----------------------------------------------------------------

void PdfDevice::placeImage(int image, int x, int y, int w, int h, double sx, double stop, double sw, double sh,
                           int ix, int itop, int iw, int ih)
{
    // Image numbers at or below zero are not placed.
    if (image <= 0)
        return;
    // kx and ky scale source pixels to destination pixels. X, Y, W and H give where the image's
    // pixels land when the source rectangle fills the destination: a source 100 wide drawn 200
    // wide gives kx 2, so an image starting at column 10 with sx 0 lands at x + 20.
    const double kx = w / sw, ky = h / sh;
    const double X = x + (ix - sx) * kx, Y = y + (itop - stop) * ky;
    const double W = iw * kx, H = ih * ky;
    // Clipped to the destination and to the image's own place: renderers
    // may widen an image by a device pixel to close gaps between neighbours.
    const double cx0 = std::max<double>(x, X), cy0 = std::max<double>(y, Y);
    const double cx1 = std::min(static_cast<double>(x) + w, X + W), cy1 = std::min(static_cast<double>(y) + h, Y + H);
    if (cx1 <= cx0 || cy1 <= cy0)
        return;
    // Each image is listed once per page, however often it is drawn.
    if (std::find(images_.begin(), images_.end(), image) == images_.end())
        images_.push_back(image);
    // q and Q confine the clip and the matrix to this image.
    content_ += "q\n";
    rect(cx0, cy0, cx1 - cx0, cy1 - cy0);
    content_ += "W n\n";
    // The image's unit square: its first row at the top, in y-down pixels.
    for (const double v : {W, 0.0, 0.0, -H, X, Y + H}) {
        AppendPdfNumber(content_, v);
        content_ += ' ';
    }
    content_ += "cm\n/Im" + std::to_string(image) + " Do\nQ\n";
}

int PdfDevice::drawBits(int x, int y, int w, int h, int sx, int sy, int sw, int sh, const DibRows& rows, int numScans,
                        const void* bits, const BITMAPINFO* info)
{
    const std::int64_t W = rows.width(), H = rows.height();
    // The source rectangle with rows counted from the top, and the part of
    // it that the picture (and the rows handed over) really has.
    const std::int64_t stop = H - sy - static_cast<std::int64_t>(sh);
    // firstRow..endRow are the rows, counted from the top, that the handed-over scans cover: H
    // 100, firstScan 20 and 30 scans give rows 50..80.
    const std::int64_t firstRow = std::max<std::int64_t>(0, H - rows.firstScan() - numScans);
    const std::int64_t endRow = std::min<std::int64_t>(H, H - rows.firstScan());
    const std::int64_t ix = std::max<std::int64_t>(sx, 0), ix1 = std::min<std::int64_t>(std::int64_t{sx} + sw, W);
    const std::int64_t it = std::max<std::int64_t>(stop, firstRow), it1 = std::min<std::int64_t>(stop + sh, endRow);
    // A source rectangle wholly outside the picture or the given rows draws nothing and reports 0
    // scans.
    if (ix >= ix1 || it >= it1)
        return 0;
    // A picture the document already keeps is placed whole and clipped to the source part, so it
    // is not written again.
    if (const std::optional<int> kept = document_.KeptImage(bits, info)) {
        // One object for the whole picture; every page shows its part.
        placeImage(*kept, x, y, w, h, sx, static_cast<double>(stop), sw, sh, 0, 0, static_cast<int>(W),
                   static_cast<int>(H));
        return sh;
    }
    // Otherwise only the available part is written as a new image, and placeImage gets that part's
    // place within the picture.
    const int image = document_.WriteImage(rows, numScans, static_cast<int>(ix), static_cast<int>(it),
                                           static_cast<int>(ix1 - ix), static_cast<int>(it1 - it));
    placeImage(image, x, y, w, h, sx, static_cast<double>(stop), sw, sh, static_cast<int>(ix), static_cast<int>(it),
               static_cast<int>(ix1 - ix), static_cast<int>(it1 - it));
    return sh;
}

int PdfDevice::StretchDIBits(int x, int y, int w, int h, int sx, int sy, int sw, int sh, const void* bits,
                             const BITMAPINFO* info, unsigned /*usage*/, std::uint32_t rop)
{
    const DibRows rows(bits, info);
    // When RefuseStretchDIBits gives a value, that value is returned without drawing.
    if (const auto refused = RefuseStretchDIBits(w, h, sw, sh, rows, rop))
        return *refused;
    drawBits(x, y, w, h, sx, sy, sw, sh, rows, rows.height(), bits, info);
    // A failure while writing shows in the document's state, which turns the result into
    // GDI_ERROR.
    return document_.ok() ? sh : GDI_ERROR;
}

int PdfDevice::SetDIBitsToDevice(int x, int y, int w, int h, int sx, int sy, int startScan, int numScans,
                                 const void* bits, const BITMAPINFO* info, unsigned /*usage*/)
{
    const DibRows rows(bits, info, startScan);
    // Invalid rows, no scans or an empty destination draw nothing and report 0.
    if (!rows.valid() || numScans <= 0 || w <= 0 || h <= 0)
        return 0;
    // There is no scaling here, so the source size is the destination size.
    drawBits(x, y, w, h, sx, sy, w, h, rows, numScans, bits, info);
    return document_.ok() ? numScans : 0;
}

// Memory bitmaps are those of the software device: the picture goes into the
// page when it is drawn.
std::unique_ptr<DeviceBitmap> PdfDevice::CreateCompatibleBitmap(int w, int h) { return PictureBitmap::Create(w, h); }

bool PdfDevice::SetDIBits(DeviceBitmap& bitmap, int startScan, int numScans, const void* bits, const BITMAPINFO* info,
                          unsigned usage)
{
    auto* picture = dynamic_cast<PictureBitmap*>(&bitmap);
    // Bitmaps that are not PictureBitmap objects are refused.
    return picture && picture->SetRows(startScan, numScans, bits, info, usage);
}

bool PdfDevice::StretchBlt(int x, int y, int w, int h, const DeviceBitmap& source, int sx, int sy, int sw, int sh,
                           std::uint32_t rop)
{
    const auto* picture = dynamic_cast<const PictureBitmap*>(&source);
    // Only a plain copy from a PictureBitmap is supported; any other raster operation or bitmap
    // type returns false.
    if (!picture || rop != SRCCOPY)
        return false;
    const TDib& pic = picture->picture;
    // The bitmap's rows count from the top, a DIB's from the bottom.
    return StretchDIBits(x, y, w, h, sx, DibHeight(pic) - sy - sh, sw, sh, pic.Bits, pic.Info, DIB_RGB_COLORS, rop) !=
           GDI_ERROR;
}

} // namespace tapetra
