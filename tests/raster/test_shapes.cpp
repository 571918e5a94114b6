/*
 * Tests the drawing routines for lines, rectangles and ellipses on TDib pictures, mostly by
 * rendering the result with Ascii and comparing it with an exact pattern. Blank makes an all-zero
 * picture, 8-bit unless another depth is given. The tests cover end points, corners in any order,
 * symmetry, one-pixel shapes, every depth, clipping at the edges, and whether 1-bit pictures get
 * the same pixels as 8-bit ones. The screen-ellipse test draws through a BitmapDevice with an XOR
 * pen, so a second identical call must restore the page.
 */
#include "raster/device/bitmap_device.h"
#include "raster/picture/rastra.h"
#include "support/pictures.h"

#include <gtest/gtest.h>

#include <string>

using namespace tapetra;

namespace {

// The picture as rows of '#' (value v) and '.' (anything else).
std::string Ascii(const TDib& dib, std::uint32_t v)
{
    std::string s;
    for (int y = 0; y < DibHeight(dib); ++y) {
        for (int x = 0; x < DibWidth(dib); ++x)
            s += getpixel(dib, x, y) == v ? '#' : '.';
        s += '\n';
    }
    return s;
}

TDib Blank(int w, int h, int bits = 8)
{
    TDib dib;
    newdib(dib, w, h, bits, nullptr, 0);
    return dib;
}

} // namespace

TEST(Shapes, LineIncludesBothEndsInEitherDirection)
{
    TDib a = Blank(6, 4), b = Blank(6, 4);
    line(a, 0, 0, 5, 3, 9);
    // The same line drawn in both directions; both end points must be set each time.
    line(b, 5, 3, 0, 0, 9);
    EXPECT_EQ(getpixel(a, 0, 0), 9u);
    EXPECT_EQ(getpixel(a, 5, 3), 9u);
    EXPECT_EQ(getpixel(b, 0, 0), 9u);
    EXPECT_EQ(getpixel(b, 5, 3), 9u);
    // One pixel per column for a flat line.
    for (int x = 0; x < 6; ++x) {
        // The line spans 6 columns and 4 rows, so it is steeper along x and each column must hold
        // exactly one pixel.
        int n = 0;
        for (int y = 0; y < 4; ++y)
            n += getpixel(a, x, y) == 9u;
        EXPECT_EQ(n, 1) << x;
    }
}

TEST(Shapes, RectanglesWithCornersInAnyOrder)
{
    TDib outline = Blank(5, 4), filled = Blank(5, 4);
    // Corners (3, 2) and (1, 0) are reversed on both axes; the result must match the inclusive box
    // from (1, 0) to (3, 2).
    rechteck(outline, 3, 2, 1, 0, 1);
    recht_filled(filled, 3, 2, 1, 0, 1);
    EXPECT_EQ(Ascii(outline, 1), ".###.\n.#.#.\n.###.\n.....\n");
    EXPECT_EQ(Ascii(filled, 1), ".###.\n.###.\n.###.\n.....\n");
}

TEST(Shapes, EllipseOutlineAndFillAreSymmetricAndInsideTheBox)
{
    TDib outline = Blank(11, 7), filled = Blank(11, 7);
    // The box from (1, 1) to (9, 5) is 9 pixels wide and 5 high, centred on (5, 3).
    ellipse(outline, 1, 1, 9, 5, 1);
    FilledEllipse(filled, 1, 1, 9, 5, 1);
    const std::string o = Ascii(outline, 1), f = Ascii(filled, 1);
    // A pixel belongs to the ellipse when its centre lies inside.
    EXPECT_EQ(o, "...........\n"
                 "...#####...\n"
                 ".##.....##.\n"
                 ".#.......#.\n"
                 ".##.....##.\n"
                 "...#####...\n"
                 "...........\n");
    EXPECT_EQ(f, "...........\n"
                 "...#####...\n"
                 ".#########.\n"
                 ".#########.\n"
                 ".#########.\n"
                 "...#####...\n"
                 "...........\n");
    // Every outline pixel is part of the filled shape.
    for (std::size_t i = 0; i < o.size(); ++i)
        if (o[i] == '#') {
            EXPECT_EQ(f[i], '#') << i;
        }
}

TEST(Shapes, TinyEllipsesStillSetPixels)
{
    TDib dib = Blank(3, 3);
    // A box of a single pixel must still set that pixel, and a box of height zero gives a
    // full-width line.
    FilledEllipse(dib, 1, 1, 1, 1, 4);
    EXPECT_EQ(Ascii(dib, 4), "...\n.#.\n...\n");
    TDib flat = Blank(5, 1);
    ellipse(flat, 0, 0, 4, 0, 4);
    EXPECT_EQ(Ascii(flat, 4), "#####\n");
}

TEST(Shapes, DrawInEveryDepthAndClipAtTheEdges)
{
    for (const int bits : {1, 4, 8, 24}) {
        TDib dib = Blank(4, 4, bits);
        // In 24-bit the value is a colour; in the other depths 1 is a valid index or bit.
        const std::uint32_t v = bits == 24 ? RGB(1, 2, 3) : 1;
        // Every shape reaches far past the 4x4 picture, so only the clipped parts may be drawn.
        recht_filled(dib, -10, -10, 1, 100, v);
        FilledEllipse(dib, 2, -3, 20, 20, v);
        line(dib, -5, 3, 100, 3, v);
        // (0, 0) is inside the rectangle, while (1, 3) and (3, 3) lie on the line along row 3.
        EXPECT_EQ(getpixel(dib, 0, 0), v) << bits;
        EXPECT_EQ(getpixel(dib, 1, 3), v) << bits;
        EXPECT_EQ(getpixel(dib, 3, 3), v) << bits;
        EXPECT_EQ(getpixel(dib, 2, 0), 0u) << bits; // corner of the ellipse's box, outside the ellipse
    }
}

TEST(Shapes, ScreenEllipseUsesThePenModeAndLeavesTheBrush)
{
    TDib page = test::WhitePage(12, 8);
    BitmapDevice dc(page);
    dc.SelectPen({PenStyle::Solid, 1, RGB(255, 255, 255)});
    dc.SelectBrush(Brush::Solid(RGB(0, 0, 0)));
    dc.SetROP2(Rop2::XorPen);
    // With the XOR pen, outline pixels on the white page turn black, while the solid brush is not
    // used for a fill.
    ScreenEllipse(dc, 1, 1, 10, 6);
    EXPECT_EQ(dc.CurrentBrush().style, BrushStyle::Solid);
    EXPECT_EQ(dc.GetPixel(5, 1), RGB(0, 0, 0));     // outline inverted
    EXPECT_EQ(dc.GetPixel(5, 3), RGB(255, 255, 255)); // inside untouched: no fill
    // The corners are passed in reverse order and must give the same outline as before.
    ScreenEllipse(dc, 10, 6, 1, 1);                   // the same band again removes it
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 12; ++x)
            ASSERT_EQ(dc.GetPixel(x, y), RGB(255, 255, 255)) << x << "," << y;
}

// 1-bit pictures write whole bytes inside a span: the filled shapes must
// cover the same pixels as on an 8-bit picture, across byte boundaries.
TEST(Shapes, FilledShapesOnOneBitPicturesCoverTheSamePixels)
{
    struct Box {
        int x1, y1, x2, y2;
    };
    // The boxes start and end at different bit positions inside a byte; (7, 8) straddles a byte
    // boundary, and the last box overhangs every edge.
    for (const Box b : {Box{0, 0, 36, 12}, Box{3, 2, 29, 10}, Box{7, 1, 8, 11}, Box{9, 0, 16, 5}, Box{-5, -3, 50, 20}}) {
        for (const bool ellipseShape : {false, true}) {
            // 37 columns at 1 bit take five bytes per row, the last one partly used.
            TDib one = Blank(37, 13, 1), eight = Blank(37, 13, 8);
            for (TDib* d : {&one, &eight}) {
                if (ellipseShape)
                    FilledEllipse(*d, b.x1, b.y1, b.x2, b.y2, 1);
                else
                    recht_filled(*d, b.x1, b.y1, b.x2, b.y2, 1);
            }
            // The 8-bit picture sets one byte per pixel, so it is the reference for which pixels
            // the 1-bit spans must cover.
            EXPECT_EQ(Ascii(one, 1), Ascii(eight, 1)) << b.x1 << "," << b.y1 << " " << ellipseShape;
            // Clearing them again leaves nothing.
            if (ellipseShape)
                FilledEllipse(one, b.x1, b.y1, b.x2, b.y2, 0);
            else
                recht_filled(one, b.x1, b.y1, b.x2, b.y2, 0);
            EXPECT_EQ(Ascii(one, 1).find('#'), std::string::npos);
        }
    }
}
