/*
 * Tests drawing onto a 24-bit picture through BitmapDevice. Each test wraps a page built by the
 * picture helpers, selects pens, brushes or fonts, draws, and reads the result back with GetPixel.
 * Ascii turns the whole page into rows of '#', '.' and '?' ended by newlines, so row y starts at
 * index y times (width + 1); CountNonWhite counts marked pixels in a half-open rectangle. The
 * cases pin the device's capabilities, line end points, pen patterns, XOR drawing, rectangle and
 * ellipse fills, even-odd polygon fills, text cells, and stretched picture copies with clipping.
 */
#include "raster/device/bitmap_device.h"
#include "support/pictures.h"

#include <gtest/gtest.h>

#include <string>

using namespace tapetra;
using namespace tapetra::test;

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// '#' for black, '.' for white, '?' for anything else.
std::string Ascii(const BitmapDevice& dc)
{
    std::string s;
    const TDib& t = dc.Target();
    for (int y = 0; y < DibHeight(t); ++y) {
        for (int x = 0; x < DibWidth(t); ++x) {
            const COLORREF c = dc.GetPixel(x, y);
            s += c == kBlack ? '#' : c == kWhite ? '.' : '?';
        }
        s += '\n';
    }
    return s;
}

// Counts pixels in columns x0 to x1 - 1 and rows y0 to y1 - 1 that are not white.
int CountNonWhite(const BitmapDevice& dc, int x0, int y0, int x1, int y1)
{
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            n += dc.GetPixel(x, y) != kWhite;
    return n;
}

} // namespace

TEST(BitmapDevice, ReportsItsPictureAsThePage)
{
    TDib page = WhitePage(30, 20);
    const BitmapDevice dc(page, BitmapDevice::MemoryCaps(600));
    const DeviceCaps c = dc.Caps();
    EXPECT_EQ(c.technology, Technology::Memory);
    EXPECT_EQ(c.horzRes, 30);
    EXPECT_EQ(c.vertRes, 20);
    EXPECT_EQ(c.dpiX, 600);
    EXPECT_EQ(dc.StyleUnit(), 6);
    TDib eight;
    newdib(eight, 4, 4, 8, nullptr, 0);
    EXPECT_FALSE(BitmapDevice(eight).valid()); // only 24-bit pictures are targets
}

TEST(BitmapDevice, LinesIncludeTheStartAndExcludeTheEnd)
{
    TDib page = WhitePage(6, 3);
    BitmapDevice dc(page);
    dc.SelectPen({PenStyle::Solid, 1, kBlack});
    dc.MoveTo(0, 0);
    // The end point is not drawn: (0,0) to (5,0) marks columns 0 to 4, and the line back from
    // (5,2) marks columns 5 down to 1.
    dc.LineTo(5, 0);
    dc.MoveTo(5, 2);
    dc.LineTo(0, 2);
    EXPECT_EQ(Ascii(dc), "#####.\n......\n.#####\n");
    // The current position is left at the last LineTo's end, (0,2).
    EXPECT_EQ(dc.CurrentPosition().x, 0);
}

TEST(BitmapDevice, DottedAndDashDotPatternsWithOpaqueOrTransparentGaps)
{
    // The page starts dark grey, neither white nor black, so pixels the pen never touched show as
    // '?'.
    TDib page = MakePicture(30, 2, 24, [](int, int) { return RGB(9, 9, 9); });
    BitmapDevice dc(page);
    dc.SetBkColor(kWhite);
    dc.SelectPen({PenStyle::Dot, 1, kBlack});
    dc.MoveTo(0, 0);
    // The dotted gaps come out white, so before SetBkMode is called the device fills pen gaps with
    // the background colour.
    dc.LineTo(12, 0);
    dc.SetBkMode(BkMode::Transparent);
    dc.SelectPen({PenStyle::DashDot, 1, kBlack});
    dc.MoveTo(0, 1);
    dc.LineTo(30, 1);
    std::string dotted, dashDot;
    for (int x = 0; x < 12; ++x)
        dotted += dc.GetPixel(x, 0) == kBlack ? '#' : dc.GetPixel(x, 0) == kWhite ? '.' : '?';
    for (int x = 0; x < 30; ++x)
        dashDot += dc.GetPixel(x, 1) == kBlack ? '#' : '?';
    EXPECT_EQ(dotted, "###...###...");
    // Dash-dot repeats 9 on, 6 off, 3 on, 6 off, 24 pixels in all; columns 24 to 29 begin the next
    // dash. Transparent gaps keep the grey.
    EXPECT_EQ(dashDot, "#########??????###??????######");
}

TEST(BitmapDevice, XorPenTwiceRestoresThePicture)
{
    // Each pixel's colour follows its position, as RGB(5, 1, 77) at (5,1) shows, so any stray
    // change is visible.
    const TDib original = PositionPicture(12, 9);
    TDib page = PositionPicture(12, 9);
    BitmapDevice dc(page);
    // XOR with a white pen inverts every bit; the black brush XORs with zero and leaves the inside
    // unchanged.
    dc.SetROP2(Rop2::XorPen);
    dc.SelectPen({PenStyle::Solid, 1, kWhite});
    dc.SelectBrush(Brush::Solid(kBlack));
    // The second pass repeats the same drawing, so each pixel is XORed twice and must return to
    // its first value.
    for (int pass = 0; pass < 2; ++pass) {
        dc.Rectangle(1, 1, 10, 8);
        dc.MoveTo(0, 0);
        dc.LineTo(11, 8);
        if (pass == 0) {
            EXPECT_EQ(dc.GetPixel(5, 1), RGB(5, 1, 77) ^ 0xFFFFFF); // on the outline, off the line
        }
    }
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 12; ++x)
            ASSERT_EQ(dc.GetPixel(x, y), getpixel(original, x, y)) << x << "," << y;
}

TEST(BitmapDevice, RectangleOutlineWithPenAndInsideWithBrush)
{
    TDib page = WhitePage(6, 5);
    BitmapDevice dc(page);
    dc.SelectPen({PenStyle::Solid, 1, kBlack});
    dc.SelectBrush(Brush::Solid(RGB(1, 2, 3)));
    dc.Rectangle(1, 1, 5, 5); // right and bottom excluded
    // The outline lies on columns and rows 1 and 4; the brush colour, shown as '?', fills 2 and 3
    // inside.
    EXPECT_EQ(Ascii(dc), "......\n.####.\n.#??#.\n.#??#.\n.####.\n");
    // With a null pen the brush alone fills, with right and bottom still excluded: (0,0)-(2,1)
    // fills only columns 0 and 1 of row 0.
    dc.SelectPen({PenStyle::Null, 1, kBlack});
    dc.SelectBrush(Brush::Solid(kBlack));
    dc.Rectangle(0, 0, 2, 1);
    EXPECT_EQ(Ascii(dc).substr(0, 6), "##....");
}

TEST(BitmapDevice, EllipseFillsInsideItsOutline)
{
    TDib page = WhitePage(9, 7);
    BitmapDevice dc(page);
    dc.SelectPen({PenStyle::Solid, 1, kBlack});
    dc.SelectBrush(Brush::Solid(RGB(1, 2, 3)));
    dc.Ellipse(0, 0, 9, 7);
    // An Ascii row is 10 characters (9 columns and a newline), so index y*10 + x mirrors to (6 -
    // y)*10 + (8 - x).
    const std::string s = Ascii(dc);
    // Symmetric left to right and top to bottom, filled inside, white corners.
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 9; ++x)
            ASSERT_EQ(s[static_cast<std::size_t>(y * 10 + x)], s[static_cast<std::size_t>((6 - y) * 10 + (8 - x))]);
    EXPECT_EQ(s[0], '.');
    EXPECT_EQ(dc.GetPixel(4, 3), RGB(1, 2, 3));
    EXPECT_EQ(dc.GetPixel(0, 3), kBlack);
    EXPECT_EQ(dc.GetPixel(4, 0), kBlack);
}

TEST(BitmapDevice, PolygonFillsByTheEvenOddRule)
{
    // A square drawn around a smaller square as one path: the inner one is a hole.
    TDib page = WhitePage(10, 10);
    BitmapDevice dc(page);
    dc.SelectPen({PenStyle::Null, 1, kBlack});
    dc.SelectBrush(Brush::Solid(kBlack));
    dc.Polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {3, 3}, {3, 7}, {7, 7}, {7, 3}, {3, 3}});
    EXPECT_EQ(dc.GetPixel(1, 1), kBlack);
    EXPECT_EQ(dc.GetPixel(8, 8), kBlack);
    EXPECT_EQ(dc.GetPixel(5, 5), kWhite);
    // The hole covers columns and rows 3 to 6, 4 x 4 = 16 pixels; every other pixel of the 10 x 10
    // page is filled.
    EXPECT_EQ(CountNonWhite(dc, 0, 0, 10, 10), 100 - 16);
}

TEST(BitmapDevice, TextWithCellHeightAndBackgroundModes)
{
    TDib page = WhitePage(300, 60);
    BitmapDevice dc(page);
    dc.SelectFont({20, false, {}});
    const Size extent = dc.GetTextExtent("Rand für Klebstoff");
    // Font height 20 gives an extent 20 high; the width bounds only check it is plausible for the
    // string.
    EXPECT_EQ(extent.cy, 20);
    EXPECT_GT(extent.cx, 100);
    EXPECT_LT(extent.cx, 250);
    // Widths add up for repeated glyphs: nothing is added or removed between them.
    EXPECT_EQ(dc.GetTextExtent("ii").cx * 2, dc.GetTextExtent("iiii").cx);

    dc.SetBkMode(BkMode::Transparent);
    dc.TextOut(10, 5, "Rand für Klebstoff");
    // At least 100 marked pixels must fall inside the text's cell.
    EXPECT_GT(CountNonWhite(dc, 10, 5, 10 + extent.cx, 25), 100);
    EXPECT_EQ(CountNonWhite(dc, 0, 0, 300, 5) + CountNonWhite(dc, 0, 25, 300, 60), 0); // within its cell

    dc.SetBkMode(BkMode::Opaque);
    dc.SetBkColor(RGB(0, 0, 255));
    dc.TextOut(10, 30, "x");
    EXPECT_EQ(dc.GetPixel(10, 30), RGB(0, 0, 255)); // the cell's corner shows the background
}

TEST(BitmapDevice, StretchDIBitsWithAPartialSourceAndClipping)
{
    const TDib pic = PositionPicture(6, 4);
    TDib page = WhitePage(8, 8);
    BitmapDevice dc(page);
    // Columns 1..4, rows 1..2 from the top (srcY = 4 - 1 - 2 = 1), doubled, partly off the page.
    EXPECT_EQ(dc.StretchDIBits(-2, 5, 8, 4, 1, 1, 4, 2, pic.Bits, pic.Info, DIB_RGB_COLORS, SRCCOPY), 2);
    // (0,5) takes source column 2 and the upper source row, row 1: RGB(2, 1, 77).
    EXPECT_EQ(dc.GetPixel(0, 5), RGB(2, 1, 77));
    // (5,7) takes source column 4 and the lower source row, row 2: RGB(4, 2, 77).
    EXPECT_EQ(dc.GetPixel(5, 7), RGB(4, 2, 77));
    // Column 6 lies past the destination's right edge at 5, so it stays white.
    EXPECT_EQ(dc.GetPixel(6, 5), kWhite);
    EXPECT_EQ(dc.StretchDIBits(0, 0, 2, 2, 0, 0, 2, 2, pic.Bits, pic.Info, DIB_RGB_COLORS, 0x00660046), GDI_ERROR);
}
