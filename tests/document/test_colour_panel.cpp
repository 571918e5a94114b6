// The colour panel: swatches of palette pictures, the colour field of 24-bit
// pictures, the two squares with the colour dialog and the swap button, and
// the labels that return to rest three seconds after the last hover.
#include "editor_fixture.h"

#include "document/colour_panel.h"
#include "operations/hsl.h"

#include <gtest/gtest.h>

using namespace tapetra;
using namespace tapetra::test;

namespace {

// A 4 × 4 picture whose pixels are all 0. Only its palette and depth matter to these tests.
TDib Palette(int bits) { return MakePicture(4, 4, bits, [](int, int) { return 0u; }); }

// Reads palette entry k as a COLORREF, for comparison with the colours the panel reports.
COLORREF Entry(const TDib& dib, int k)
{
    const PALETTEENTRY& e = dib.LogPal.palPalEntry[k];
    return RGB(e.peRed, e.peGreen, e.peBlue);
}

} // namespace

TEST(ColourPanel, SwatchBoxSizes)
{
    // The heights fit 5 + 12 × rows of two swatches: 1 row gives 17, 8 rows give 101, 128 rows
    // give 1541.
    EXPECT_EQ(ColourBoxSize(2).cy, 17);
    EXPECT_EQ(ColourBoxSize(16).cy, 101);
    EXPECT_EQ(ColourBoxSize(256).cy, 1541);
    EXPECT_EQ(ColourBoxSize(256).cx, 29);
    EXPECT_EQ(ColourBoxSize(16777216).cx, 52);
    EXPECT_EQ(ColourBoxSize(16777216).cy, 96);
    // Two swatches side by side for a 1-bit picture; 8 rows of two for 16 colours.
    EXPECT_EQ(SwatchRect(0), (Rect{5, 5, 15, 15}));
    // Swatches are 10 pixels wide with a 12-pixel pitch. Swatch 15, in row 7 and column 1, starts
    // at 5 + 7*12 = 89.
    EXPECT_EQ(SwatchRect(1), (Rect{17, 5, 27, 15}));
    EXPECT_EQ(SwatchRect(15), (Rect{17, 89, 27, 99}));
    // The right and bottom edges count as inside, so (15,15) still hits swatch 0.
    EXPECT_EQ(SwatchAt(15, 15, 2), 0);
    EXPECT_EQ(SwatchAt(17, 5, 2), 1);
    EXPECT_EQ(SwatchAt(16, 10, 2), std::nullopt); // between two swatches
    EXPECT_EQ(SwatchAt(10, 17, 2), std::nullopt); // below the only row
    // With 16 colours a second row exists, so (10,17) falls in swatch 2 instead of outside.
    EXPECT_EQ(SwatchAt(10, 17, 16), 2);
    EXPECT_EQ(SwatchAt(28, 10, 16), std::nullopt);
}

TEST(ColourPanel, ClicksOnSwatchesSetForegroundAndBackground)
{
    EditorFixture e(Palette(8));
    // An 8-bit picture starts with index 0 in front and the last index, 255, behind.
    EXPECT_EQ(e.frame.col1, 0);
    EXPECT_EQ(e.frame.col2, 255);
    const Rect five = SwatchRect(5);
    // The right button sets the background and the left button the foreground; the middle button
    // changes neither.
    e.shell.PalPaintBoxMouseDown(MouseButton::Right, five.left + 3, five.top + 3);
    EXPECT_EQ(e.frame.col2, 5);
    EXPECT_EQ(e.shell.Shape2Colour(), Entry(e.frame.Dib, 5));
    e.shell.PalPaintBoxMouseDown(MouseButton::Left, SwatchRect(9).right, SwatchRect(9).bottom);
    EXPECT_EQ(e.frame.col1, 9);
    e.shell.PalPaintBoxMouseDown(MouseButton::Middle, five.left, five.top);
    EXPECT_EQ(e.frame.col1, 9);
    EXPECT_EQ(e.frame.col2, 5);
}

TEST(ColourPanel, TheColourFieldOfTrueColourPictures)
{
    EditorFixture e(PositionPicture(4, 4));
    EXPECT_EQ(e.frame.col1, 0);                              // black
    EXPECT_EQ(e.frame.col2, static_cast<int>(0xFFFFFF));     // white
    // A click at panel x maps to field column x-2: (2,0) gives hue 0 and last component 0, and
    // (48,95) gives (255, 255, 46*255/47).
    e.shell.PalPaintBoxMouseDown(MouseButton::Left, 2, 0);
    const Rgb c = HSLtoRGB(0, 255, 0);
    EXPECT_EQ(e.frame.col1, static_cast<int>(RGB(c.r, c.g, c.b)));
    // Panel x 50 is field column 48, past the last column 47, so the colour stays.
    e.shell.PalPaintBoxMouseDown(MouseButton::Left, 50, 40); // beyond the field
    EXPECT_EQ(e.frame.col1, static_cast<int>(RGB(c.r, c.g, c.b)));
    e.shell.PalPaintBoxMouseDown(MouseButton::Right, 48, 95);
    const Rgb d = HSLtoRGB(255, 255, (48 - 2) * 255 / 47);
    EXPECT_EQ(e.frame.col2, static_cast<int>(RGB(d.r, d.g, d.b)));

    // The field picture: column x, row y from the top.
    const TDib& field = e.shell.ColourField();
    ASSERT_EQ(DibWidth(field), 48);
    ASSERT_EQ(DibHeight(field), 96);
    for (const Point p : {Point{0, 0}, Point{47, 95}, Point{20, 50}}) {
        const Rgb f = HSLtoRGB(p.y * 255 / 95, 255, p.x * 255 / 47);
        EXPECT_EQ(getpixel(field, p.x, p.y), RGB(f.r, f.g, f.b)) << p.x << "," << p.y;
    }
}

TEST(ColourPanel, TheColourDialogPicksTheNearestPaletteEntry)
{
    EditorFixture e(Palette(8));
    // Scripted dialog answers: the first picks red, and std::nullopt stands for a cancelled
    // dialog.
    e.window.colours = {RGB(255, 0, 0), std::nullopt};
    e.shell.ShapeMouseDown(1);
    EXPECT_EQ(e.window.colourStarts.back(), Entry(e.frame.Dib, 0)); // preset with the current colour
    // The chosen red is matched to a palette entry whose colour equals it, and col1 becomes that
    // index.
    EXPECT_EQ(Entry(e.frame.Dib, e.frame.col1), RGB(255, 0, 0));
    const int chosen = e.frame.col1;
    e.shell.ShapeMouseDown(1); // cancelled
    EXPECT_EQ(e.frame.col1, chosen);

    EditorFixture t(PositionPicture(3, 3));
    t.window.colours = {RGB(12, 34, 56)};
    // In a true-colour picture the dialog starts at the white background and stores the chosen RGB
    // directly.
    t.shell.ShapeMouseDown(2);
    EXPECT_EQ(t.window.colourStarts.back(), RGB(255, 255, 255));
    EXPECT_EQ(t.frame.col2, static_cast<int>(RGB(12, 34, 56)));
}

TEST(ColourPanel, SwapTwiceRestores)
{
    EditorFixture e(Palette(4));
    // This sets the foreground to 3. A 4-bit picture's background starts at 15, its last index.
    e.shell.PalPaintBoxMouseDown(MouseButton::Left, SwatchRect(3).left, SwatchRect(3).top);
    e.shell.ColorChangeBtnClick();
    EXPECT_EQ(e.frame.col1, 15);
    EXPECT_EQ(e.frame.col2, 3);
    e.shell.ColorChangeBtnClick();
    EXPECT_EQ(e.frame.col1, 3);
    EXPECT_EQ(e.frame.col2, 15);
}

TEST(ColourPanel, LabelsShowTheHoveredColourAndRestThreeSecondsLater)
{
    EditorFixture e(Palette(4));
    const ColourLabels& l = e.shell.Labels();
    EXPECT_EQ(l.index, "I  --");
    EXPECT_TRUE(l.sampleVisible);
    const Rect seven = SwatchRect(7);
    e.shell.PalPaintBoxMouseMove(seven.left + 1, seven.top + 1);
    const COLORREF c = Entry(e.frame.Dib, 7);
    EXPECT_EQ(l.red, "R " + std::to_string(GetRValue(c)));
    EXPECT_EQ(l.green, "G " + std::to_string(GetGValue(c)));
    EXPECT_EQ(l.blue, "B " + std::to_string(GetBValue(c)));
    EXPECT_EQ(l.index, "I  7");
    EXPECT_EQ(l.sample, c);
    // Hovering a swatch starts a 3000 ms timer. Firing it clears the labels and stops the timer.
    ASSERT_EQ(e.window.running.count(EditorTimer::AColTimer1), 1u);
    EXPECT_EQ(e.window.running[EditorTimer::AColTimer1], 3000);
    // Points between swatches change nothing.
    e.shell.PalPaintBoxMouseMove(16, 10);
    EXPECT_EQ(l.index, "I  7");

    e.shell.TimerFired(EditorTimer::AColTimer1);
    EXPECT_EQ(l.red, "R --");
    EXPECT_EQ(l.green, "G --");
    EXPECT_EQ(l.blue, "B --");
    EXPECT_EQ(l.index, "I   --");
    EXPECT_FALSE(l.sampleVisible);
    EXPECT_EQ(l.sample, RGB(128, 128, 128));
    EXPECT_EQ(e.window.running.count(EditorTimer::AColTimer1), 0u);

    // The squares show their own colour; the index only below 24 bits.
    e.shell.ShapeMouseMove(2);
    EXPECT_EQ(l.index, "I  15");
    EditorFixture t(PositionPicture(3, 3));
    t.shell.ShapeMouseMove(2);
    EXPECT_EQ(t.shell.Labels().red, "R 255");
    EXPECT_EQ(t.shell.Labels().index, "I  --");
    t.shell.PalPaintBoxMouseMove(2, 0);
    EXPECT_EQ(t.shell.Labels().index, "I  --");
}
