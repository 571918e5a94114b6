// The fill tool: the region stays within the selection, the styles' inputs,
// the pattern's messages, and a pattern of another depth matched to the
// picture's colours.
#include "shape_fixture.h"

#include "document/pattern_match.h"
#include "raster/files/dibfile.h"
#include "support/files.h"

#include <gtest/gtest.h>

#include <climits>

using namespace tapetra;
using namespace tapetra::test;

namespace {

// RGB packs red into the low byte, the layout the channel masks in Nearest rely on.
constexpr std::uint32_t kRed = RGB(255, 0, 0);

// The palette entry nearest to `c` by the sum of squared channel differences
// (the lowest index of equally near ones), searched over every entry.
int Nearest(const TDib& dib, COLORREF c)
{
    // Starting from INT_MAX means the first entry is always taken. The strict comparison below
    // keeps the lowest index among equally near entries.
    int best = 0, bestDistance = INT_MAX;
    for (int i = 0; i < DibColors(dib); ++i) {
        const PALETTEENTRY& e = dib.LogPal.palPalEntry[i];
        // A COLORREF holds red in bits 0-7, green in bits 8-15 and blue in bits 16-23.
        const int dr = e.peRed - static_cast<int>(c & 0xFF), dg = e.peGreen - static_cast<int>((c >> 8) & 0xFF),
                  db = e.peBlue - static_cast<int>((c >> 16) & 0xFF);
        const int d = dr * dr + dg * dg + db * db;
        if (d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

// Turns a palette index into its RGB colour, so indexed pixels can be compared by colour.
COLORREF EntryColour(const TDib& dib, int i)
{
    const PALETTEENTRY& e = dib.LogPal.palPalEntry[i];
    return RGB(e.peRed, e.peGreen, e.peBlue);
}

} // namespace

TEST(FillTool, TheFillNeverLeavesTheSelectionAndWithoutOneCoversThePicture)
{
    EditorFixture e(WhitePage(30, 20));
    e.useTool(ToolButton::SelectBtn);
    // The fill below covers 5..14 on both axes, so the selection made by this drag stops one short
    // of the release point.
    DragTo(e, {5, 5}, {15, 15});
    ASSERT_TRUE(e.frame.HasSelection);
    e.useTool(ToolButton::FillBtn);
    e.frame.setcol1(static_cast<int>(kRed));
    e.press(10, 10);
    // The set of red pixels must be exactly the selected square, even though the whole white page
    // is connected.
    EXPECT_EQ(Where(e.frame.Dib, kRed), Expected(30, 20, kRed, [](const TDib& d) { recht_filled(d, 5, 5, 14, 14, kRed); }));
    // A press outside the selection fills nothing.
    e.frame.setcol1(static_cast<int>(RGB(0, 0, 255)));
    e.press(25, 3);
    // The expected set is the blue pixels of a blank white page, that is none at all.
    EXPECT_EQ(Where(e.frame.Dib, RGB(0, 0, 255)), Where(WhitePage(30, 20), 0));

    // With the selection gone, the fill from (25,3) spreads over all the white. The red square is
    // a different colour, so it stays red, which is why the expected picture draws it over the
    // blue page.
    e.shell.Nichtauswhlen1Click();
    e.press(25, 3);
    EXPECT_EQ(Where(e.frame.Dib, RGB(0, 0, 255)),
              Expected(30, 20, RGB(0, 0, 255), [](const TDib& d) {
                  recht_filled(d, 0, 0, 29, 19, RGB(0, 0, 255));
                  recht_filled(d, 5, 5, 14, 14, kRed);
              }));
}

TEST(FillTool, TheRightButtonFillsWithTheBackgroundColourAndAGradientRunsToTheOther)
{
    EditorFixture e(WhitePage(40, 10));
    e.useTool(ToolButton::FillBtn);
    e.frame.setcol1(static_cast<int>(RGB(0, 0, 0)));
    e.frame.setcol2(static_cast<int>(kRed));
    // The right button fills with the second colour, red, and covers the whole white page.
    e.press(3, 3, MouseButton::Right);
    EXPECT_EQ(getpixel(e.frame.Dib, 39, 9), kRed);
    // "W-O" from west to east: the right button starts with the background colour.
    ASSERT_TRUE(e.shell.SetControl("FillStyleBox", "Lineares Gefälle", nullptr));
    ASSERT_TRUE(e.shell.SetControl("DirectBox", "W-O", nullptr));
    // After the first fill the page is entirely red and connected, so the gradient covers all of
    // it.
    e.press(3, 3, MouseButton::Right);
    // From west to east with the right button, x=0 gets the second colour and x=39 the first.
    EXPECT_EQ(getpixel(e.frame.Dib, 0, 5), kRed);
    EXPECT_EQ(getpixel(e.frame.Dib, 39, 5), RGB(0, 0, 0));
    // Each fill stores one undo step, two in all.
    EXPECT_EQ(e.frame.UndoCount(), 2);
}

TEST(FillTool, PatternMessagesLeaveThePictureAndUndoAlone)
{
    TempDir dir;
    EditorFixture e(WhitePage(20, 20));
    e.useTool(ToolButton::FillBtn);
    ASSERT_TRUE(e.shell.SetControl("FillStyleBox", "Muster", nullptr));
    e.press(5, 5);
    // Filling with the pattern style while no pattern is loaded only shows the message: no undo
    // step, no change.
    ASSERT_EQ(e.messages.shown.size(), 1u);
    EXPECT_EQ(e.messages.shown[0].text, "Sie müssen zuerst ein Muster auswählen!");
    EXPECT_EQ(e.messages.shown[0].icon, MsgIcon::Error);
    EXPECT_EQ(e.frame.UndoCount(), 0);
    EXPECT_FALSE(e.frame.Modified);

    const std::string junk = dir / "kein_bild.bmp";
    // Four bytes that no picture reader accepts.
    WriteBytes(junk, {'n', 'o', 'p', 'e'});
    e.window.openFiles.push_back(junk);
    // The pattern button takes its file from the same open-files queue as the open command.
    e.shell.LoadPattBtnClick();
    ASSERT_EQ(e.messages.shown.size(), 2u);
    EXPECT_EQ(e.messages.shown[1].text, "Fehler beim Laden des Bildes!");
    // A failed load leaves the pattern without bits.
    EXPECT_EQ(e.shell.Pattern().Bits, nullptr);
}

TEST(FillTool, ATwentyFourBitPatternOnAnEightBitPictureTakesTheNearestEntries)
{
    TempDir dir;
    const COLORREF a = RGB(250, 12, 9), b = RGB(20, 30, 200), c = RGB(128, 128, 128);
    const std::string file = dir / "muster.bmp";
    // A one-row pattern with three columns of distinct 24-bit colours.
    ASSERT_EQ(SaveDib(MakePicture(3, 1, 24, [&](int x, int) { return x == 0 ? a : x == 1 ? b : c; }), file,
                      kFileTypeBmp),
              1);
    // Every pixel is index 0, so the fill at (2,2) covers the whole 7x4 page.
    EditorFixture e(MakePicture(7, 4, 8, [](int, int) { return 0u; }));
    e.window.openFiles.push_back(file);
    e.shell.LoadPattBtnClick();
    ASSERT_NE(e.shell.Pattern().Bits, nullptr);
    e.useTool(ToolButton::FillBtn);
    ASSERT_TRUE(e.shell.SetControl("FillStyleBox", "Muster", nullptr));
    e.press(2, 2);
    EXPECT_TRUE(e.messages.shown.empty());
    const TDib& d = e.frame.Dib;
    ASSERT_EQ(DibBitCount(d), 8);
    // Tiled from the picture's top-left corner.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 7; ++x) {
            // Tiling starts at column 0: x mod 3 picks the pattern column, and every row repeats
            // the single pattern row.
            const COLORREF want = x % 3 == 0 ? a : x % 3 == 1 ? b : c;
            // Each colour must become the document entry chosen by the same nearest-colour search.
            EXPECT_EQ(static_cast<int>(getpixel(d, x, y)), Nearest(d, want)) << x << "," << y;
        }
}

TEST(MatchPatternDib, DepthsAndPalettes)
{
    // An 8-bit document whose palette holds black, pure red and pure blue.
    TDib doc = MakePicture(2, 2, 8, [](int, int) { return 0u; });
    // All entries are set black first, then entries 1 and 2 become red and blue.
    for (int i = 0; i < DibColors(doc); ++i)
        doc.LogPal.palPalEntry[i] = {0, 0, 0, 0};
    doc.LogPal.palPalEntry[1] = {255, 0, 0, 0};
    doc.LogPal.palPalEntry[2] = {0, 0, 255, 0};
    // The DIB header's colour table is written in RGBQUAD order (blue, green, red), so it agrees
    // with the logical palette.
    for (int i = 0; i < DibColors(doc); ++i) {
        doc.Info->bmiColors[i] = {doc.LogPal.palPalEntry[i].peBlue, doc.LogPal.palPalEntry[i].peGreen,
                                  doc.LogPal.palPalEntry[i].peRed, 0};
    }
    // A 4-bit pattern: its entries 0 … 15 of the standard colours.
    const TDib pattern4 = MakePicture(4, 4, 4, [](int x, int y) { return static_cast<std::uint32_t>(y * 4 + x); });
    const TDib m8 = MatchPatternDib(doc, pattern4);
    ASSERT_EQ(DibBitCount(m8), 8);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            // Each pattern pixel must become the document entry nearest to that index's colour.
            const int want = Nearest(doc, EntryColour(pattern4, static_cast<int>(getpixel(pattern4, x, y))));
            EXPECT_EQ(static_cast<int>(getpixel(m8, x, y)), want) << x << "," << y;
        }
    // The result carries the document's palette, in which entry 1 is pure red.
    EXPECT_EQ(EntryColour(m8, 1), RGB(255, 0, 0)); // the document's palette

    // A 24-bit document takes the pattern entries' colours.
    const TDib doc24 = WhitePage(3, 3);
    // A 24-bit document turns each pattern index into its direct colour.
    const TDib m24 = MatchPatternDib(doc24, pattern4);
    ASSERT_EQ(DibBitCount(m24), 24);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(getpixel(m24, x, y), EntryColour(pattern4, static_cast<int>(getpixel(pattern4, x, y))));

    // Two 24-bit pictures: a copy with its own pixels.
    const TDib p24 = PositionPicture(5, 3);
    const TDib copy = MatchPatternDib(doc24, p24);
    // Even when both depths match, the result owns its own bit storage, while one sample colour
    // lands in the same place.
    ASSERT_NE(copy.Bits, p24.Bits);
    EXPECT_EQ(Where(copy, RGB(4, 2, 77)), Where(p24, RGB(4, 2, 77)));
}
