// The PDF page device against the software device: the same drawing calls,
// the PDF rendered by poppler without edge smoothing, compared pixel by pixel.
#include "raster/device/bitmap_device.h"
#include "raster/device/drawdib.h"
#include "raster/pdf/pdf_device.h"
#include "raster/pdf/pdf_document.h"
#include "raster/pdf/pdf_text.h"
#include "support/pdf_tools.h"
#include "support/pictures.h"

#include <gtest/gtest.h>

#include <functional>
#include <regex>

using namespace tapetra;
using namespace tapetra::test;

namespace {

// `draw` runs once on a PdfDevice (one page of w x h pixels, the document
// passed along) and once on the software device (document nullptr).
using DrawFn = std::function<void(Device&, PdfDocument*)>;

struct Drawn {
    RgbImage pdf, soft;
    std::vector<std::uint8_t> file;
};

// Writes the PDF inside an inner scope so that the device and the document are gone before the
// file is read back. It then draws the same calls on a white software page and returns both
// pictures at w x h pixels, along with the PDF's bytes.
Drawn DrawBoth(const TempDir& dir, int w, int h, int dpi, const DrawFn& draw)
{
    // `pdf` is the poppler rendering of page 1, `soft` is the software device's page, and `file`
    // holds the written PDF's bytes.
    Drawn d;
    const std::string path = dir / "page.pdf";
    {
        PdfDocument doc;
        EXPECT_EQ(doc.Open(path), "");
        // The draw function receives the document as well, so that a case can act on it. An
        // example is keeping a picture before drawing.
        PdfDevice dc(doc, PageCaps(w, h, dpi));
        draw(dc, &doc);
        // The page is finished before the document closes. An empty string from Open and Close
        // means no error was reported.
        dc.FinishPage();
        EXPECT_EQ(doc.Close(), "");
    }
    d.file = ReadBytes(path);
    // Page 1 is rendered at exactly w x h pixels, so the two pictures can be compared pixel by
    // pixel.
    d.pdf = RenderPdfPageSampled(dir, path, 1, w, h);
    TDib page = WhitePage(w, h);
    DeviceCaps caps = BitmapDevice::MemoryCaps(dpi);
    // The software device is told it is a raster printer. Code that asks the device for its
    // technology then sees a printer on both sides of the comparison.
    caps.technology = Technology::RasterPrinter;
    BitmapDevice soft(page, caps);
    draw(soft, nullptr);
    d.soft = ToRgb(page);
    return d;
}

// A picture of w x h at the given depth with distinct, made-up colours.
TDib Colourful(int w, int h, int bits)
{
    // In true colour the colour comes straight from the position. For example, pixel (1, 2) gets
    // RGB(25, 67, 123), because 1 ^ 2 is 3.
    if (bits == 24)
        return MakePicture(w, h, 24, [](int x, int y) { return RGB(20 * x + 5, 30 * y + 7, 90 + 11 * (x ^ y)); });
    TDib dib;
    newdib(dib, w, h, bits, nullptr, 0);
    // A palette picture has 2, 16 or 256 entries for 1, 4 or 8 bits. Each entry gets a colour from
    // its index, and the narrow casts wrap values past 255 modulo 256.
    const int colours = 1 << bits;
    for (int i = 0; i < colours; ++i) {
        dib.LogPal.palPalEntry[i] = {static_cast<std::uint8_t>(37 * i + 11), static_cast<std::uint8_t>(255 - 23 * i),
                                     static_cast<std::uint8_t>(71 * i), 0};
    }
    // The entries just written to LogPal are applied to the picture before any pixel refers to
    // them. The grey cases do the same.
    SyncPaletteFromLogPal(dib);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            setpixel(dib, x, y, static_cast<std::uint32_t>((3 * x + 5 * y) % colours));
    return dib;
}

// An all-white image of w x h. It serves as the blank page that the software result must differ
// from.
RgbImage WhiteRgb(int w, int h)
{
    RgbImage img;
    img.width = w;
    img.height = h;
    img.rgb.assign(static_cast<std::size_t>(w) * h * 3, 255);
    return img;
}

// Draws the source rectangle (sx, sy, sw, sh) of the picture into the destination (x, y, w, h).
// The palette is read as RGB and the pixels are copied.
void Stretch(Device& dc, const TDib& pic, int x, int y, int w, int h, int sx, int sy, int sw, int sh)
{
    dc.StretchDIBits(x, y, w, h, sx, sy, sw, sh, pic.Bits, pic.Info, DIB_RGB_COLORS, SRCCOPY);
}

struct Case {
    const char* name;
    int w, h, dpi;
    DrawFn draw;
    // The lowest allowed value is 0, which means the two renderers must agree on every pixel.
    int allowed; // pixels that may differ (edges of curves)
};

const std::vector<Case>& Cases()
{
    // The list is built once and shared by the test body and the name generator. Both reach a case
    // by its index, so the two stay in step.
    static const std::vector<Case> cases{
        {"solid lines include the start and exclude the end", 48, 24, 72,
         [](Device& dc, PdfDocument*) {
             dc.SelectPen({PenStyle::Solid, 1, RGB(200, 0, 0)});
             dc.MoveTo(2, 3);
             dc.LineTo(40, 3);
             dc.MoveTo(40, 10); // right to left: 40 is drawn, 2 is not
             dc.LineTo(2, 10);
             // A vertical line drawn downwards, and then one drawn upwards from 22 to 12. The same
             // start-in, end-out rule holds in both directions.
             dc.MoveTo(45, 2);
             dc.LineTo(45, 22);
             dc.MoveTo(30, 22);
             dc.LineTo(30, 12);
         },
         0},
        {"dotted and dash-dot lines with opaque gaps in the background colour", 160, 40, 192,
         [](Device& dc, PdfDocument*) {
             // In opaque mode the gaps of the dotted pen take the background colour instead of
             // staying paper.
             dc.SetBkMode(BkMode::Opaque);
             dc.SetBkColor(RGB(150, 200, 250));
             dc.SelectPen({PenStyle::Dot, 1, RGB(0, 0, 0)});
             dc.MoveTo(1, 2);
             dc.LineTo(157, 2);
             dc.MoveTo(150, 5); // the pattern starts at the start point, also leftwards
             dc.LineTo(3, 5);
             dc.SelectPen({PenStyle::DashDot, 1, RGB(0, 90, 0)});
             dc.MoveTo(0, 9);
             dc.LineTo(159, 9);
             // A vertical dash-dot line drawn upwards, from y 38 to y 0.
             dc.MoveTo(155, 38);
             dc.LineTo(155, 0);
         },
         0},
        {"patterned lines with transparent gaps", 160, 24, 192,
         [](Device& dc, PdfDocument*) {
             // The background colour is set as in the opaque case, but in transparent mode it must
             // not show. The gaps stay white on both devices.
             dc.SetBkMode(BkMode::Transparent);
             dc.SetBkColor(RGB(150, 200, 250));
             dc.SelectPen({PenStyle::DashDot, 1, RGB(0, 0, 0)});
             dc.MoveTo(1, 4);
             dc.LineTo(157, 4);
             dc.SelectPen({PenStyle::Dot, 1, RGB(0, 0, 0)});
             dc.MoveTo(20, 1);
             dc.LineTo(20, 23);
         },
         0},
        {"wide pens draw a square at every pixel", 64, 32, 96,
         [](Device& dc, PdfDocument*) {
             dc.SelectPen({PenStyle::Solid, 3, RGB(0, 0, 200)});
             dc.MoveTo(5, 5);
             dc.LineTo(50, 5);
             // A dotted pen four pixels wide, first drawn rightwards and then vertically upwards.
             dc.SelectPen({PenStyle::Dot, 4, RGB(200, 0, 200)});
             dc.MoveTo(5, 15);
             dc.LineTo(60, 15);
             dc.MoveTo(58, 30);
             dc.LineTo(58, 20);
         },
         0},
        {"XOR pens draw as copy on paper", 32, 16, 72,
         [](Device& dc, PdfDocument* doc) {
             dc.SelectPen({PenStyle::Solid, 1, RGB(255, 0, 0)});
             if (doc) // the software device really combines; the paper only copies
                 dc.SetROP2(Rop2::XorPen);
             dc.MoveTo(2, 8);
             dc.LineTo(30, 8);
         },
         0},
        {"rectangles: outline with the pen, inside with the brush", 64, 40, 72,
         [](Device& dc, PdfDocument*) {
             dc.SelectPen({PenStyle::Solid, 1, RGB(0, 0, 0)});
             dc.SelectBrush(Brush::Solid(RGB(255, 220, 0)));
             dc.Rectangle(3, 4, 30, 20);
             // With the null pen only the brush shows. With the null brush below, only the dotted
             // outline shows.
             dc.SelectPen({PenStyle::Null, 1, 0});
             dc.SelectBrush(Brush::Solid(RGB(0, 120, 255)));
             dc.Rectangle(50, 30, 35, 10); // corners in any order
             dc.SelectPen({PenStyle::Dot, 1, RGB(255, 0, 0)});
             dc.SelectBrush(Brush::Null());
             dc.Rectangle(4, 24, 31, 38);
         },
         0},
        {"filled rectangles and single pixels", 40, 30, 72,
         [](Device& dc, PdfDocument*) {
             dc.FillRect({-5, -5, 12, 9}, Brush::Solid(RGB(10, 200, 30))); // partly off the page
             dc.FillRect({20, 10, 20, 25}, Brush::Solid(RGB(0, 0, 0)));    // empty
             // The null brush paints nothing, even over a non-empty rectangle.
             dc.FillRect({25, 12, 39, 29}, Brush::Null());
             dc.SetPixel(30, 5, RGB(255, 0, 0));
             dc.SetPixel(31, 6, RGB(0, 0, 255));
         },
         0},
        {"polygons fill by the even-odd rule", 60, 60, 72,
         [](Device& dc, PdfDocument*) {
             // No outline, so only the even-odd fill is compared. The 40 pixels allowed cover the
             // slanted edges.
             dc.SelectPen({PenStyle::Null, 1, 0});
             dc.SelectBrush(Brush::Solid(RGB(0, 0, 160)));
             dc.Polygon({{30, 2}, {42, 56}, {2, 20}, {58, 20}, {18, 56}}); // a star: its middle stays empty
         },
         40},
        {"ellipses with pen and brush", 70, 50, 72,
         [](Device& dc, PdfDocument*) {
             dc.SelectPen({PenStyle::Solid, 1, RGB(0, 0, 0)});
             dc.SelectBrush(Brush::Solid(RGB(255, 160, 0)));
             // The curve's edge may fall on different pixels in the two renderers, so up to 80
             // pixels may differ.
             dc.Ellipse(4, 4, 64, 44);
         },
         80},
        {"slanted lines", 60, 60, 72,
         [](Device& dc, PdfDocument*) {
             // Diagonal steps may be placed differently by the two renderers, so up to 50 pixels
             // are allowed.
             dc.SelectPen({PenStyle::Solid, 1, RGB(255, 0, 0)});
             dc.MoveTo(2, 2);
             dc.LineTo(57, 57);
             dc.MoveTo(57, 2);
             dc.LineTo(10, 40);
         },
         50},
        {"true-colour picture enlarged", 60, 50, 72,
         [](Device& dc, PdfDocument*) { Stretch(dc, Colourful(10, 8, 24), 5, 6, 50, 40, 0, 0, 10, 8); }, 0},
        {"part of a picture: source y counts from the bottom", 60, 40, 72,
         [](Device& dc, PdfDocument*) { Stretch(dc, Colourful(10, 8, 24), 2, 3, 24, 18, 3, 2, 4, 3); }, 0},
        {"256-colour picture", 40, 40, 72,
         [](Device& dc, PdfDocument*) { Stretch(dc, Colourful(9, 7, 8), 4, 5, 27, 28, 0, 0, 9, 7); }, 0},
        {"16-colour picture, a part starting at an odd column", 40, 40, 72,
         [](Device& dc, PdfDocument*) { Stretch(dc, Colourful(11, 7, 4), 1, 1, 35, 30, 3, 1, 7, 6); }, 0},
        {"two-colour picture, a part not starting on a byte", 40, 40, 72,
         [](Device& dc, PdfDocument*) { Stretch(dc, Colourful(21, 9, 1), 0, 2, 39, 36, 5, 0, 13, 9); }, 0},
        {"grey picture", 40, 30, 72,
         [](Device& dc, PdfDocument*) {
             // Index 16 x + y with a grey ramp for the palette. For example, pixel (2, 1) is index
             // 33 and shows grey 33.
             const TDib grey = MakePicture(16, 4, 8, [](int x, int y) { return static_cast<std::uint32_t>(16 * x + y); });
             TDib g = grey;
             for (int i = 0; i < 256; ++i)
                 g.LogPal.palPalEntry[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i),
                                            static_cast<std::uint8_t>(i), 0};
             SyncPaletteFromLogPal(g);
             Stretch(dc, g, 4, 4, 32, 16, 0, 0, 16, 4);
         },
         0},
        {"a source rectangle beyond the picture draws only what is there", 50, 50, 72,
         [](Device& dc, PdfDocument*) { Stretch(dc, Colourful(6, 6, 24), 0, 0, 50, 50, -2, -3, 10, 10); }, 0},
        {"rows handed over in part by SetDIBitsToDevice", 40, 30, 72,
         [](Device& dc, PdfDocument*) {
             // The bits pointer is moved three rows (three times Stride) into the picture. It then
             // starts at the first scan line handed over, matching the start scan of 3.
             const TDib pic = Colourful(12, 10, 24);
             // Rows 3 .. 6 from the bottom only; the call asks for rows 1 .. 8.
             dc.SetDIBitsToDevice(5, 4, 12, 8, 0, 1, 3, 4, pic.Bits + 3 * pic.Stride, pic.Info, DIB_RGB_COLORS);
         },
         0},
        {"a kept picture is shown through a clip", 60, 40, 72,
         [](Device& dc, PdfDocument* doc) {
             // Only the PDF document keeps the picture. The software device draws it as usual.
             const TDib pic = Colourful(10, 8, 24);
             if (doc)
                 doc->KeepPicture(pic);
             // The first call shows a 3 x 3 part enlarged ten times, and the second shows the
             // whole picture at its own size. In the PDF both come from the one kept picture.
             Stretch(dc, pic, 10, 5, 30, 30, 4, 1, 3, 3);
             Stretch(dc, pic, 45, 5, 10, 8, 0, 0, 10, 8);
         },
         0},
        {"pictures through DrawDib on a printer, clipped at the picture's edges", 80, 60, 96,
         [](Device& dc, PdfDocument*) {
             const TDib pic = Colourful(12, 9, 24);
             // The numbers after the picture (8, -3, 8, 6) lie partly outside its 12 x 9 pixels.
             // The case name says the drawing is clipped there.
             DrawDib(dc, 4, 4, 48, 36, pic, 8, -3, 8, 6, false, SRCCOPY, true, nullptr);
             const TDib pal = Colourful(12, 9, 8);
             // The same route is used with an 8-bit palette picture.
             DrawDib(dc, 50, 30, 24, 27, pal, 0, 0, 8, 9, false, SRCCOPY, true, nullptr);
         },
         0},
    };
    return cases;
}

} // namespace

// The test parameter is the index of the case in Cases().
class PdfDeviceDraws : public ::testing::TestWithParam<std::size_t> {};

TEST_P(PdfDeviceDraws, LikeTheSoftwareDevice)
{
    // The PDF can only be compared after pdftoppm has rendered it, so the test needs that tool.
    REQUIRE_TOOL("pdftoppm");
    const Case& c = Cases()[GetParam()];
    TempDir dir;
    const Drawn d = DrawBoth(dir, c.w, c.h, c.dpi, c.draw);
    ASSERT_TRUE(d.pdf.valid()) << c.name;
    ASSERT_EQ(d.pdf.width, d.soft.width);
    ASSERT_EQ(d.pdf.height, d.soft.height);
    // The renderers are compared with the value 2 passed to DifferentPixels, where the blank-page
    // check below passes 0.
    EXPECT_LE(DifferentPixels(d.pdf, d.soft, 2), c.allowed) << c.name;
    // Something was drawn at all (the page is not blank).
    EXPECT_GT(DifferentPixels(d.soft, WhiteRgb(c.w, c.h), 0), 0) << c.name;
}

// Test names may hold only letters, digits and underscores, so every other character becomes '_'.
// For example, "256-colour picture" becomes "256_colour_picture".
INSTANTIATE_TEST_SUITE_P(Cases, PdfDeviceDraws, ::testing::Range<std::size_t>(0, Cases().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& param) {
                             std::string name = Cases()[param.param].name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

// The expected numbers show that a cell height of 925 gives an em of 1000 units, so the widths
// come out unscaled. A height of 37 gives an em of 40, and 4112 x 40 / 1000 = 164.48 rounds to
// 164. A height of -40 names the em directly and gives the same cell of 37.
TEST(PdfDeviceText, ExtentsFollowHelveticasWidthsScaledToTheCell)
{
    TempDir dir;
    PdfDocument doc;
    ASSERT_EQ(doc.Open(dir / "t.pdf"), "");
    PdfDevice dc(doc, PageCaps(100, 100, 72));
    struct Row {
        int height;
        const char* text;
        Size extent;
    };
    // H 722, a 556, m 833, b 556, u 556, r 333, g 556 (sum 4112); f 278,
    // ü 556; € 556; '?' 556 for what code page 1252 lacks.
    const Row rows[] = {
        {925, "Hamburg", {4112, 925}}, {37, "Hamburg", {164, 37}}, {-40, "Hamburg", {164, 37}},
        {925, "für", {1167, 925}},     {925, "€", {556, 925}},    {925, "Ω", {556, 925}},
        {925, "", {0, 925}},
    };
    for (const Row& r : rows) {
        // The first field of the font is the height from the table. The extent is measured with
        // the font just selected.
        dc.SelectFont({r.height, false, {}});
        const Size s = dc.GetTextExtent(r.text);
        EXPECT_EQ(s.cx, r.extent.cx) << r.height << " " << r.text;
        EXPECT_EQ(s.cy, r.extent.cy) << r.height << " " << r.text;
    }
    // The default font of a 600-dpi page: 16 pixels at 96 dpi, scaled.
    PdfDevice fine(doc, PageCaps(100, 100, 600));
    // 16 pixels at 96 dpi is 16 x 600 / 96 = 100 pixels at 600 dpi.
    EXPECT_EQ(fine.GetTextExtent("x").cy, 100);
}

TEST(PdfDeviceText, UmlautsReachTheTextLayerAndTheCellStartsAtY)
{
    REQUIRE_TOOL("pdftotext");
    REQUIRE_TOOL("pdftoppm");
    TempDir dir;
    const std::string path = dir / "text.pdf";
    // The ü must survive the conversion for its text layer, and pdftotext must give it back.
    const std::string hint = "Rand für Klebstoff, NICHT abschneiden (Blatt: 0;0)";
    Size extent;
    const int x = 12, y = 30;
    {
        PdfDocument doc;
        ASSERT_EQ(doc.Open(path), "");
        PdfDevice dc(doc, PageCaps(600, 100, 72));
        // The extent is taken before TextOut, using the same font, so the rectangle checked below
        // is the one the device claims to fill.
        dc.SelectFont({20, false, {}});
        dc.SetBkMode(BkMode::Opaque);
        dc.SetBkColor(RGB(0, 0, 255));
        dc.SetTextColor(RGB(0, 0, 0));
        extent = dc.GetTextExtent(hint);
        dc.TextOut(x, y, hint);
        dc.FinishPage();
        ASSERT_EQ(doc.Close(), "");
    }
    // pdftotext writes UTF-8 text to standard output ("-"). The hint must appear in it whole.
    const std::string text = ToolOutput(dir, "pdftotext -enc UTF-8 " + Q(path) + " -");
    EXPECT_NE(text.find(hint), std::string::npos) << text;

    // The opaque background fills exactly the extent: inside, every pixel
    // is background or ink; outside, the paper stays white. So the text's
    // cell starts at y and is as wide as the extent says.
    const RgbImage page = RenderPdfPageSampled(dir, path, 1, 600, 100);
    ASSERT_TRUE(page.valid());
    int white = 0, blue = 0, outside = 0;
    for (int py = 0; py < page.height; ++py)
        for (int px = 0; px < page.width; ++px) {
            const std::uint8_t* p = page.at(px, py);
            // Near-white counts as paper, allowing for rendering that is not exact.
            const bool isWhite = p[0] > 250 && p[1] > 250 && p[2] > 250;
            if (px >= x && px < x + extent.cx && py >= y && py < y + extent.cy) {
                white += isWhite;
                // Pure blue is the opaque background. Pixels inside the box that are neither blue
                // nor white are glyph ink.
                blue += p[0] < 5 && p[1] < 5 && p[2] > 250;
            } else {
                // A few glyphs (f, parentheses) reach a little above the
                // ascender; a pixel of room for them.
                const bool near = px >= x - 1 && px <= x + extent.cx && py >= y - 1 && py <= y + extent.cy;
                outside += !isWhite && !near;
            }
        }
    // No paper shows inside the extent, more than half of it is background, and nothing is drawn
    // outside it beyond the one-pixel margin.
    EXPECT_EQ(white, 0);
    EXPECT_GT(blue, extent.cx * extent.cy / 2);
    EXPECT_EQ(outside, 0);
}
