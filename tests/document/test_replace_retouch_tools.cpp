// The replace tool (only pixels near the other button's colour) and the
// retouch tool (lighten, darken, smear, mix; true-colour pictures only).
#include "brush_fixture.h"

#include "document/tools/retouch_tool.h"

#include <gtest/gtest.h>

#include <set>

using namespace tapetra;
using namespace tapetra::test;

namespace {

constexpr std::uint32_t kTarget = RGB(10, 20, 30);
constexpr std::uint32_t kPaint = RGB(250, 0, 0);

} // namespace

TEST(ReplaceTool, PaintsOnlyPixelsWithinTheToleranceOfTheOtherColour)
{
    // Row 0: the colour itself, then each channel one off, then two off.
    const std::uint32_t row[] = {kTarget,          RGB(11, 20, 30), RGB(10, 19, 30), RGB(10, 20, 31),
                                 RGB(12, 20, 30),  RGB(10, 22, 28), RGB(200, 20, 30), kTarget};
    struct Case {
        int tolerance;
        const char* painted;
    };
    for (const Case c : {Case{0, "#......#"}, Case{1, "####...#"}, Case{2, "######.#"}}) {
        BrushFixture e(MakePicture(8, 1, 24, [&](int x, int) { return row[x]; }));
        e.useTool(ToolButton::ReplaceBtn);
        e.set({{"FormBox", "Quadrat"}, {"SizeEdit", "3"}, {"TolEdit", std::to_string(c.tolerance).c_str()}});
        e.frame.setcol1(static_cast<int>(kPaint));
        e.frame.setcol2(static_cast<int>(kTarget));
        e.stroke({{0, 0}, {7, 0}});
        EXPECT_EQ(RowsOf(e.frame.Dib, kPaint)[0], c.painted) << c.tolerance;
        EXPECT_TRUE(e.frame.ReplaceMode == false);
        EXPECT_EQ(e.frame.UndoCount(), 1);
    }
}

TEST(ReplaceTool, TheRightButtonReplacesTheForegroundColourWithTheBackground)
{
    BrushFixture e(MakePicture(6, 1, 24, [](int x, int) { return x % 2 ? kTarget : kPaint; }));
    e.useTool(ToolButton::ReplaceBtn);
    e.set({{"SizeEdit", "3"}, {"TolEdit", "0"}});
    e.frame.setcol1(static_cast<int>(kTarget));
    e.frame.setcol2(static_cast<int>(RGB(1, 2, 3)));
    e.stroke({{0, 0}, {5, 0}}, MouseButton::Right);
    EXPECT_EQ(RowsOf(e.frame.Dib, RGB(1, 2, 3))[0], ".#.#.#");
}

TEST(ReplaceTool, PalettePicturesCompareThePaletteColours)
{
    // Entries 3 and 7 hold the same colour: both are replaced by index 5.
    TDib dib = MakePicture(8, 1, 8, [](int x, int) { return static_cast<std::uint32_t>(x); });
    for (const int k : {3, 7}) {
        dib.LogPal.palPalEntry[k] = PALETTEENTRY{40, 50, 60, 0};
    }
    SyncPaletteFromLogPal(dib);
    BrushFixture e(std::move(dib));
    e.useTool(ToolButton::ReplaceBtn);
    e.set({{"FormBox", "Quadrat"}, {"SizeEdit", "3"}, {"TolEdit", "0"}});
    e.frame.setcol1(5);
    e.frame.setcol2(3);
    e.stroke({{0, 0}, {7, 0}});
    EXPECT_EQ(RowsOf(e.frame.Dib, 5)[0], "...#.#.#");
}

TEST(RetouchTool, OnPalettePicturesItSaysSoAndChangesNothing)
{
    BrushFixture e(Solid(10, 10, 8, 3));
    const auto before = PixelBytes(e.frame.Dib);
    e.useTool(ToolButton::RetouchBtn);
    e.stroke({{2, 2}, {8, 8}});
    ASSERT_EQ(e.messages.shown.size(), 1u);
    EXPECT_EQ(e.messages.shown[0].text, kRetouchOnlyTrueColourText);
    EXPECT_EQ(e.messages.shown[0].caption, "Achtung!");
    EXPECT_EQ(e.messages.shown[0].icon, MsgIcon::Information);
    EXPECT_EQ(PixelBytes(e.frame.Dib), before);
    EXPECT_EQ(e.frame.UndoCount(), 0);
    EXPECT_FALSE(e.frame.Modified);
    EXPECT_FALSE(e.frame.MouseIsDown);
}

TEST(RetouchTool, LightenAndDarkenMoveEachChannelByEightPerStamp)
{
    struct Case {
        const char* mode;
        std::uint32_t before, after; // after a click: two stamps
    };
    const Case cases[] = {
        {"Aufhellen", RGB(250, 100, 5), RGB(255, 116, 21)},
        {"Abdunkeln", RGB(3, 100, 250), RGB(0, 84, 234)},
    };
    for (const Case& c : cases) {
        BrushFixture e(Solid(9, 9, 24, c.before));
        e.useTool(ToolButton::RetouchBtn);
        e.set({{"RetouchBox", c.mode}, {"FormBox", "Quadrat"}, {"SizeEdit", "3"}});
        e.click(4, 4);
        EXPECT_EQ(RowsOf(e.frame.Dib, c.after), BoxRows(9, 9, 3, 3, 5, 5)) << c.mode;
        EXPECT_EQ(e.frame.UndoCount(), 1);
        EXPECT_FALSE(e.frame.RetouchMode);
    }
}

TEST(RetouchTool, SmearingDragsTheColourAtTheSegmentsStartAlong)
{
    // Red left of column 10, blue from it. Size 5: samples of a segment come
    // from columns x1 − 4 … x1 and rows y1 − 4 … y1 of its start (x1, y1).
    constexpr std::uint32_t red = RGB(255, 0, 0), blue = RGB(0, 0, 255);
    BrushFixture e(MakePicture(30, 20, 24, [](int x, int) { return x < 10 ? red : blue; }));
    e.useTool(ToolButton::RetouchBtn);
    e.set({{"RetouchBox", "Verschmieren"}, {"FormBox", "Quadrat"}, {"SizeEdit", "5"}, {"HardEdit", "100"}});
    e.frame.Random.seed(7);
    e.press(5, 10);
    e.move(20, 10); // the segment from (5,10): red laid up to column 22
    for (int y = 8; y <= 12; ++y)
        for (int x = 3; x <= 22; ++x)
            EXPECT_EQ(e.at(x, y), red) << x << "," << y;
    EXPECT_EQ(e.at(23, 10), blue);
    // The release stamps (20,10) once more, sampling columns 16 … 20 of rows
    // 6 … 10: red where the move painted, blue in rows 6 and 7.
    e.release(20, 10);
    int blues = 0;
    for (int y = 8; y <= 12; ++y)
        for (int x = 18; x <= 22; ++x) {
            const std::uint32_t v = e.at(x, y);
            EXPECT_TRUE(v == red || v == blue) << x << "," << y;
            blues += v == blue;
        }
    EXPECT_GT(blues, 0);
    EXPECT_LT(blues, 25);
    EXPECT_EQ(e.at(17, 10), red);
}

TEST(RetouchTool, MixingScattersColoursFromWithinReachAndStaysInsideThePicture)
{
    // A checkerboard of two colours: mixing at the corner, where samples
    // fall beyond the picture, leaves only those two colours.
    constexpr std::uint32_t a = RGB(10, 200, 30), b = RGB(220, 40, 90);
    BrushFixture e(MakePicture(12, 12, 24, [](int x, int y) { return (x + y) % 2 ? a : b; }));
    e.useTool(ToolButton::RetouchBtn);
    e.set({{"RetouchBox", "Mixen"}, {"FormBox", "Quadrat"}, {"SizeEdit", "9"}, {"HardEdit", "100"}});
    e.frame.Random.seed(3);
    const auto before = PixelBytes(e.frame.Dib);
    e.stroke({{0, 0}, {3, 1}, {0, 11}});
    std::set<std::uint32_t> colours;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            colours.insert(e.at(x, y));
    EXPECT_EQ(colours, (std::set<std::uint32_t>{a, b}));
    EXPECT_NE(PixelBytes(e.frame.Dib), before); // the board is no longer intact
}
