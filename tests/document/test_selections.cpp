// Selections: select all, none and invert; the rectangle, ellipse,
// free-hand and wand tools with Shift and Ctrl; lifting, moving, placing,
// detaching and merging floating selections; transparent placement.
#include "editor_fixture.h"

#include "document/floating_selection.h"
#include "document/tools/selection_tools.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

using namespace tapetra;
using namespace tapetra::test;

namespace {

// The selection as text: '#' selected, '.' not.
std::vector<std::string> Selected(const TMDIChild& f)
{
    std::vector<std::string> rows;
    for (int y = 0; y < DibHeight(f.SelDib); ++y) {
        std::string s;
        for (int x = 0; x < DibWidth(f.SelDib); ++x)
            s += f.IsSelected({x, y}) ? '#' : '.';
        rows.push_back(s);
    }
    return rows;
}

std::vector<std::string> RectRows(int w, int h, int x0, int y0, int x1, int y1)
{
    std::vector<std::string> rows(static_cast<std::size_t>(h), std::string(static_cast<std::size_t>(w), '.'));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = '#';
    return rows;
}

void Drag(EditorFixture& e, Point from, Point to, int pressShift = 0, int releaseShift = 0,
          MouseButton b = MouseButton::Left)
{
    e.press(from.x, from.y, b, pressShift);
    e.move((from.x + to.x) / 2, (from.y + to.y) / 2, pressShift);
    e.move(to.x, to.y, releaseShift);
    e.release(to.x, to.y, b, releaseShift);
}

} // namespace

TEST(SelectMenu, AllNoneAndInvertWorkOnTheWholeMask)
{
    EditorFixture e(PositionPicture(13, 7));
    e.shell.Allesauswhlen1Click();
    EXPECT_TRUE(e.frame.HasSelection);
    EXPECT_EQ(e.frame.SelMinX, 0);
    EXPECT_EQ(e.frame.SelMinY, 0);
    EXPECT_EQ(e.frame.SelMaxX, 12);
    EXPECT_EQ(e.frame.SelMaxY, 6);
    std::set<std::pair<int, int>> outline;
    for (const Point& p : e.frame.SelPoints)
        outline.insert({p.x, p.y});
    EXPECT_EQ(outline.size(), 2u * 13 + 2u * 5); // every border pixel, nothing inside
    for (const auto& [x, y] : outline)
        EXPECT_TRUE(x == 0 || y == 0 || x == 12 || y == 6) << x << "," << y;

    e.shell.Auswahlumkeheren1Click(); // full → nothing
    EXPECT_FALSE(e.frame.HasSelection);
    EXPECT_FALSE(e.shell.Menus().Enabled("Nichtauswhlen1"));
    e.shell.Auswahlumkeheren1Click(); // empty → everything
    EXPECT_EQ(Selected(e.frame), RectRows(13, 7, 0, 0, 12, 6));
    e.shell.Nichtauswhlen1Click();
    EXPECT_FALSE(e.frame.HasSelection);
    EXPECT_EQ(e.frame.UndoCount(), 3);
}

TEST(SelectTool, RectanglesReplaceAddAndSubtractByTheKeysAtTheRelease)
{
    EditorFixture e(PositionPicture(20, 12));
    e.useTool(ToolButton::SelectBtn);
    // The end point is the pointer less one: (2,2)-(9,7) covers 2..8 × 2..6.
    Drag(e, {2, 2}, {9, 7});
    EXPECT_EQ(Selected(e.frame), RectRows(20, 12, 2, 2, 8, 6));
    EXPECT_EQ(e.frame.DragMode, kDragNone);

    // Shift held only at the release still adds.
    Drag(e, {12, 1}, {16, 4}, 0, kShiftKey);
    std::vector<std::string> want = RectRows(20, 12, 2, 2, 8, 6);
    for (int y = 1; y <= 3; ++y)
        for (int x = 12; x <= 15; ++x)
            want[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = '#';
    EXPECT_EQ(Selected(e.frame), want);

    // Ctrl takes away (pressed inside the selection: with a modifier that begins a shape).
    Drag(e, {4, 4}, {7, 6}, kCtrlKey, kCtrlKey);
    for (int y = 4; y <= 5; ++y)
        for (int x = 4; x <= 6; ++x)
            want[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = '.';
    EXPECT_EQ(Selected(e.frame), want);

    // Without keys a new shape replaces the selection.
    Drag(e, {0, 10}, {20, 12});
    EXPECT_EQ(Selected(e.frame), RectRows(20, 12, 0, 10, 19, 11));
    EXPECT_EQ(e.frame.UndoCount(), 3);
}

TEST(SelectTool, SquaresKeepTheShorterExtentOnThePointersSide)
{
    struct Case {
        Point start, pointer, want;
    };
    const Case cases[] = {
        {{10, 10}, {14, 20}, {14, 14}}, {{10, 10}, {30, 13}, {13, 13}}, {{10, 10}, {4, 2}, {4, 4}},
        {{10, 10}, {13, 0}, {13, 7}},   {{10, 10}, {10, 10}, {10, 10}},
    };
    for (const Case& c : cases) {
        const Point got = ConstrainToSquare(c.start, c.pointer);
        EXPECT_EQ(got.x, c.want.x) << c.pointer.x << "," << c.pointer.y;
        EXPECT_EQ(got.y, c.want.y) << c.pointer.x << "," << c.pointer.y;
    }
    EditorFixture e(PositionPicture(30, 30));
    e.useTool(ToolButton::SelectBtn);
    ASSERT_TRUE(e.shell.SetControl("TypBox", "Quadrat", nullptr));
    Drag(e, {5, 5}, {25, 11});
    EXPECT_EQ(Selected(e.frame), RectRows(30, 30, 5, 5, 10, 10));
    ASSERT_TRUE(e.frame.Band.has_value() == false);
}

TEST(SelectTool, EllipsesAreTheLibrarysFilledEllipseOfTheBox)
{
    EditorFixture e(PositionPicture(24, 16));
    e.useTool(ToolButton::SelectBtn);
    ASSERT_TRUE(e.shell.SetControl("TypBox", "Ellipse", nullptr));
    Drag(e, {3, 2}, {21, 14});
    TDib expected;
    newdib(expected, 24, 16, 1, nullptr, 0);
    FilledEllipse(expected, 3, 2, 20, 13, 1);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 24; ++x)
            EXPECT_EQ(e.frame.IsSelected({x, y}), getpixel(expected, x, y) == 1) << x << "," << y;
    EXPECT_FALSE(e.frame.IsSelected({3, 2})); // the box's corner lies outside the ellipse
}

TEST(FreeSelectTool, TheOutlineIsFilledByTheEvenOddRuleWithItsOwnPixels)
{
    EditorFixture e(PositionPicture(40, 40));
    e.useTool(ToolButton::FreeSelBtn);
    // A five-pointed star drawn in one stroke: its middle is crossed twice.
    const std::vector<Point> star{{20, 2}, {31, 36}, {2, 14}, {38, 14}, {9, 36}};
    e.press(star[0].x, star[0].y);
    for (std::size_t i = 1; i < star.size(); ++i)
        e.move(star[i].x, star[i].y);
    e.release(9, 36);
    EXPECT_FALSE(e.frame.IsSelected({20, 20})); // the middle pentagon lies outside by the even-odd rule
    EXPECT_TRUE(e.frame.IsSelected({20, 8}));   // the upper tip
    EXPECT_TRUE(e.frame.IsSelected({6, 15}));   // the left tip
    for (const Point& p : star)
        EXPECT_TRUE(e.frame.IsSelected(p)) << p.x << "," << p.y; // outline pixels are in
    EXPECT_FALSE(e.frame.IsSelected({2, 30}));
    EXPECT_TRUE(e.frame.FreePoly.empty());

    // Ctrl takes a triangle away.
    e.press(0, 0, MouseButton::Left, kCtrlKey);
    e.move(39, 0);
    e.move(20, 20);
    e.release(20, 20, MouseButton::Left, kCtrlKey);
    EXPECT_FALSE(e.frame.IsSelected({20, 8}));
    EXPECT_TRUE(e.frame.IsSelected({6, 15}));
}

TEST(MagicWand, SelectsTheRegionAndFollowsTheKeysOfThePress)
{
    // Left half near-black with a pure black stripe, right half white.
    EditorFixture e(MakePicture(20, 10, 24, [](int x, int y) {
        return x >= 10 ? RGB(255, 255, 255) : y == 5 ? RGB(0, 0, 0) : RGB(8, 8, 8);
    }));
    e.useTool(ToolButton::MagicBtn);
    e.press(2, 2);
    e.release(2, 2);
    // Every pixel of the region, the black stripe within the tolerance too.
    EXPECT_EQ(Selected(e.frame), RectRows(20, 10, 0, 0, 9, 9));
    // Ctrl on an unselected area: nothing visible changes, an undo step is stored.
    const int undo = e.frame.UndoCount();
    e.press(15, 5, MouseButton::Left, kCtrlKey);
    EXPECT_EQ(Selected(e.frame), RectRows(20, 10, 0, 0, 9, 9));
    EXPECT_EQ(e.frame.UndoCount(), undo + 1);
    // Shift adds the white half.
    e.press(15, 5, MouseButton::Left, kShiftKey);
    EXPECT_EQ(Selected(e.frame), RectRows(20, 10, 0, 0, 19, 9));
    // Ctrl inside takes the left half away again.
    e.press(3, 3, MouseButton::Left, kCtrlKey);
    EXPECT_EQ(Selected(e.frame), RectRows(20, 10, 10, 0, 19, 9));
}

TEST(FloatingSelection, LiftingLeavesAHoleAndPlacingMovesTheShape)
{
    EditorFixture e(PositionPicture(30, 20));
    const TDib before = MakeDIBCopy(e.frame.Dib);
    e.frame.setcol2(static_cast<int>(RGB(1, 2, 3)));
    e.useTool(ToolButton::SelectBtn);
    Drag(e, {2, 3}, {7, 8}); // 2..6 × 3..7
    e.press(4, 5);           // inside, no key: lift
    EXPECT_EQ(e.frame.DragMode, kDragMoveSelection);
    EXPECT_FALSE(e.frame.HasSelection);
    e.move(10, 6);
    e.move(14, 7);
    e.release(14, 7); // moved by (10, 2)
    EXPECT_TRUE(e.frame.Floating);
    EXPECT_EQ(Selected(e.frame), RectRows(30, 20, 12, 5, 16, 9));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x) {
            std::uint32_t want = getpixel(before, x, y);
            if (x >= 12 && x <= 16 && y >= 5 && y <= 9)
                want = getpixel(before, x - 10, y - 2);
            else if (x >= 2 && x <= 6 && y >= 3 && y <= 7)
                want = RGB(1, 2, 3); // the hole
            EXPECT_EQ(getpixel(e.frame.Dib, x, y), want) << x << "," << y;
        }
    // Merged, the picture stays and the selection too.
    e.shell.MitUntergrundverschmelzen1Click();
    EXPECT_FALSE(e.frame.Floating);
    EXPECT_EQ(Selected(e.frame), RectRows(30, 20, 12, 5, 16, 9));
}

TEST(FloatingSelection, ADetachedCopyLeavesThePixelsInPlace)
{
    EditorFixture e(PositionPicture(30, 20));
    const TDib before = MakeDIBCopy(e.frame.Dib);
    e.useTool(ToolButton::SelectBtn);
    Drag(e, {2, 3}, {7, 8});
    e.shell.VomUntergrundlsen1Click();
    EXPECT_TRUE(e.frame.Floating);
    EXPECT_FALSE(e.shell.Menus().Enabled("VomUntergrundlsen1"));
    EXPECT_TRUE(e.shell.Menus().Enabled("MitUntergrundverschmelzen1"));
    e.press(3, 4);
    e.move(23, 14);
    e.release(23, 14); // moved by (20, 10)
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x) {
            const bool moved = x >= 22 && x <= 26 && y >= 13 && y <= 17;
            EXPECT_EQ(getpixel(e.frame.Dib, x, y), getpixel(before, moved ? x - 20 : x, moved ? y - 10 : y))
                << x << "," << y;
        }
}

TEST(FloatingSelection, RightClickInsideDeselectsWithSelectionToolsAndMovesWithTheHand)
{
    for (const ToolButton tool : {ToolButton::SelectBtn, ToolButton::FreeSelBtn, ToolButton::MagicBtn}) {
        EditorFixture e(PositionPicture(20, 20));
        e.shell.Allesauswhlen1Click();
        e.useTool(tool);
        e.press(5, 5, MouseButton::Right);
        EXPECT_FALSE(e.frame.HasSelection) << InfoOf(tool).script;
        EXPECT_EQ(e.frame.DragMode, kDragNone) << InfoOf(tool).script;
    }
    EditorFixture e(PositionPicture(20, 20));
    e.shell.Allesauswhlen1Click();
    e.useTool(ToolButton::HandBtn);
    e.press(5, 5, MouseButton::Right);
    EXPECT_EQ(e.frame.DragMode, kDragMoveSelection);
    EXPECT_TRUE(e.frame.MouseIsDown);
}

// Moves repaint only the damaged rectangles; the picture must be the one a
// whole copy of the background plus the selection at its place gives.
TEST(FloatingSelection, EveryMoveGivesThePixelsOfAWholeCopy)
{
    for (const int bits : {24, 8, 4, 1}) {
        EditorFixture e(MakePicture(40, 30, bits, [&](int x, int y) {
            return bits == 24 ? RGB(x * 5, y * 7, 99) : static_cast<std::uint32_t>((x + 3 * y) % (bits == 1 ? 2 : bits == 4 ? 16 : 256));
        }));
        e.useTool(ToolButton::SelectBtn);
        ASSERT_TRUE(e.shell.SetControl("TypBox", "Ellipse", nullptr));
        Drag(e, {5, 5}, {17, 14});
        e.press(10, 9);
        const Point path[] = {{12, 9}, {30, 25}, {-5, -3}, {45, 2}, {20, 18}};
        for (const Point p : path) {
            e.move(p.x, p.y);
            TDib expected = MakeDIBCopy(e.frame.BackDib);
            const int px = p.x + e.frame.DragOffset.x, py = p.y + e.frame.DragOffset.y;
            for (int j = 0; j < DibHeight(e.frame.DragDib); ++j)
                for (int i = 0; i < DibWidth(e.frame.DragDib); ++i)
                    if (getpixel(e.frame.DragMaskDib, i, j) == 1)
                        setpixel(expected, px + i, py + j, getpixel(e.frame.DragDib, i, j));
            ASSERT_EQ(std::memcmp(expected.Bits, e.frame.Dib.Bits, DibImageSize(expected)), 0)
                << bits << " bits at " << p.x << "," << p.y;
        }
        e.release(20, 18);
        // Pixels moved out of the picture and back are all there again.
        const TDib placed = MakeDIBCopy(e.frame.Dib);
        e.press(16, 16);
        e.move(-30, -30);
        e.move(16, 16);
        e.release(16, 16);
        EXPECT_EQ(std::memcmp(placed.Bits, e.frame.Dib.Bits, DibImageSize(placed)), 0) << bits;
    }
}

TEST(FloatingSelection, ATransparentPlacementDropsTheBackgroundColourFromTheShape)
{
    EditorFixture e(MakePicture(20, 10, 24, [](int, int) { return RGB(200, 200, 200); }));
    e.frame.setcol2(static_cast<int>(RGB(255, 255, 255)));
    // A 4 x 3 picture whose first row and first column are background-coloured.
    TDib pasted = MakePicture(4, 3, 24, [](int x, int y) { return x == 0 || y == 0 ? RGB(255, 255, 255) : RGB(9, 9, 9); });
    ASSERT_TRUE(InitDraging(e.frame, pasted, TDib{}, false, true, kDragPlace, true));
    e.move(5, 5);
    e.press(5, 5); // placed with its corner at (5, 5)
    EXPECT_TRUE(e.frame.Floating);
    EXPECT_EQ(Selected(e.frame), RectRows(20, 10, 6, 6, 8, 7));
    EXPECT_EQ(getpixel(e.frame.Dib, 5, 5), RGB(200, 200, 200)); // not drawn
    // Moved again, only the opaque pixels move.
    e.useTool(ToolButton::SelectBtn);
    e.press(6, 6);
    e.move(16, 6);
    e.release(16, 6);
    EXPECT_EQ(Selected(e.frame), RectRows(20, 10, 16, 6, 18, 7));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) {
            const bool dark = x >= 16 && x <= 18 && y >= 6 && y <= 7;
            EXPECT_EQ(getpixel(e.frame.Dib, x, y), dark ? RGB(9, 9, 9) : RGB(200, 200, 200)) << x << "," << y;
        }
}

// A selection placed partly beyond the left and top edges keeps its hidden
// pixels: grabbed there again and moved back, it is whole.
TEST(FloatingSelection, PlacedPartlyOffThePictureItComesBackWhole)
{
    EditorFixture e(PositionPicture(30, 20));
    const TDib before = MakeDIBCopy(e.frame.Dib);
    e.useTool(ToolButton::SelectBtn);
    Drag(e, {10, 8}, {16, 13}); // 10..15 × 8..12
    e.press(12, 10);
    e.move(5, 5);
    e.release(5, 5); // moved by (-7, -5): columns 3..8, rows 3..7
    e.press(5, 5);
    e.move(-2, 0);
    e.release(-2, 0); // by (-7, -5) again: its first 4 columns and 2 rows lie outside
    EXPECT_EQ(e.frame.SelMinX, 0);
    EXPECT_EQ(e.frame.SelMinY, 0);
    e.press(0, 1);
    e.move(14, 11);
    e.release(14, 11); // by (14, 10): back to 10..15 × 8..12
    EXPECT_EQ(Selected(e.frame), RectRows(30, 20, 10, 8, 15, 12));
    for (int y = 8; y <= 12; ++y)
        for (int x = 10; x <= 15; ++x)
            EXPECT_EQ(getpixel(e.frame.Dib, x, y), getpixel(before, x, y)) << x << "," << y;
}
