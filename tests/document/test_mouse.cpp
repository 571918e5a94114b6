// The mouse state machine every tool shares: the press, the moves and the
// release of a drag, the mouse capture, the drop of a pasted selection, the
// cursor choice and the status texts; the hand tool on top of it.
#include "editor_fixture.h"

#include <gtest/gtest.h>

using namespace tapetra;
using namespace tapetra::test;

TEST(HandTool, TheGrabbedPointStaysUnderThePointer)
{
    EditorFixture e(PositionPicture(1000, 1000), 200, 200);
    e.useTool(ToolButton::HandBtn);
    ScrollBox& box = e.frame.ScrollBox1;
    box.SetPosX(100);
    box.SetPosY(100);
    // The window gives paint-box points: the view point plus the scroll position.
    auto at = [&](int viewX, int viewY) { return Point{viewX + box.posX, viewY + box.posY}; };
    Point p = at(50, 50);
    e.press(p.x, p.y);
    EXPECT_EQ(e.frame.DragMode, kDragHand);
    EXPECT_TRUE(e.frame.MouseIsDown);
    EXPECT_TRUE(e.frame.MouseCaptured);
    for (const Point view : {Point{20, 30}, Point{0, 0}, Point{120, 90}}) {
        p = at(view.x, view.y);
        e.move(p.x, p.y);
        EXPECT_EQ(view.x + box.posX, 150) << view.x;
        EXPECT_EQ(view.y + box.posY, 150) << view.y;
    }
    p = at(40, 40);
    e.release(p.x, p.y);
    EXPECT_EQ(40 + box.posX, 150);
    EXPECT_FALSE(e.frame.MouseIsDown);
    EXPECT_FALSE(e.frame.MouseCaptured);
    EXPECT_EQ(e.window.releaseCount, 1);
    EXPECT_EQ(e.frame.DragMode, kDragHand); // the drag ended, its mode stays
    // Moves no longer scroll.
    const int x = box.posX;
    e.move(5, 5);
    EXPECT_EQ(box.posX, x);
    // Looking around is no change of the document.
    EXPECT_EQ(e.frame.UndoCount(), 0);
    EXPECT_FALSE(e.frame.Modified);
}

TEST(HandTool, ScrollingStopsAtTheEdges)
{
    EditorFixture e(PositionPicture(300, 250), 200, 200);
    e.useTool(ToolButton::HandBtn);
    e.press(100, 100);
    e.move(-500, -500); // dragged far to the left and up: the view goes to the far corner
    EXPECT_EQ(e.frame.ScrollBox1.posX, 100);
    EXPECT_EQ(e.frame.ScrollBox1.posY, 50);
    e.release(900, 900);
    EXPECT_EQ(e.frame.ScrollBox1.posX, 0);
    EXPECT_EQ(e.frame.ScrollBox1.posY, 0);
}

TEST(MouseStateMachine, APressWhileAPastedSelectionFollowsTheMouseDropsItAndDoesNothingElse)
{
    EditorFixture e(PositionPicture(100, 100));
    e.frame.DragMode = kDragPlace; // as a paste leaves it
    e.frame.MouseIsDown = true;
    e.move(10, 10);
    // A release does not end it: only the next press places it.
    e.release(10, 10);
    EXPECT_EQ(e.frame.DragMode, kDragPlace);
    EXPECT_TRUE(e.frame.MouseIsDown);
    e.press(20, 20, MouseButton::Right);
    EXPECT_EQ(e.frame.DragMode, kDragNone);
    EXPECT_FALSE(e.frame.MouseIsDown);
    EXPECT_EQ(e.frame.CurrentZoom(), (Zoom{1, 1})); // the zoom tool did not run
    EXPECT_EQ(e.frame.ShiftState, 0);
    EXPECT_EQ(e.frame.PaintColor, e.frame.col2); // a right press paints with the background colour
    EXPECT_EQ(e.frame.OtherColor, e.frame.col1);
}

TEST(MouseStateMachine, ThePressTakesTheModifiersAndTheStrokeColours)
{
    EditorFixture e(PositionPicture(100, 100));
    e.frame.setcol1(RGB(1, 2, 3));
    e.frame.setcol2(RGB(4, 5, 6));
    e.useTool(ToolButton::HandBtn);
    e.press(5, 5, MouseButton::Left, kShiftKey | kCtrlKey);
    EXPECT_EQ(e.frame.ShiftState, kShiftKey | kCtrlKey);
    EXPECT_EQ(e.frame.PaintColor, static_cast<int>(RGB(1, 2, 3)));
    EXPECT_EQ(e.frame.OtherColor, static_cast<int>(RGB(4, 5, 6)));
    EXPECT_EQ(e.frame.StartPt.x, 5);
    EXPECT_EQ(e.frame.LastPt.y, 5);
    e.release(5, 5);
    e.press(5, 5, MouseButton::Middle);
    EXPECT_EQ(e.frame.PaintColor, static_cast<int>(RGB(4, 5, 6)));
    e.release(5, 5, MouseButton::Middle);
    // A release without a press does nothing.
    const int releases = e.window.releaseCount;
    e.release(5, 5);
    EXPECT_EQ(e.window.releaseCount, releases);
}

TEST(Cursor, EachToolChoosesItsCursorWhileNoDragRuns)
{
    struct Case {
        ToolButton tool;
        int plain, shift, ctrl;
    };
    // The cursor numbers of the tool table: MYSB_LUPE 2, MYSB_DRAGC 1, LINECURS 5, ...
    const Case cases[] = {
        {ToolButton::ZoomBtn, 2, 2, 2},     {ToolButton::HandBtn, 1, 1, 1},
        {ToolButton::LineBtn, 5, 5, 5},     {ToolButton::ShapeBtn, 6, 6, 6},
        {ToolButton::SelectBtn, 7, 15, 16}, {ToolButton::FreeSelBtn, 8, 17, 18},
        {ToolButton::FillBtn, 12, 12, 12},  {ToolButton::MagicBtn, 11, 13, 14},
        {ToolButton::DropBtn, 9, 9, 9},     {ToolButton::TxtBtn, 10, 10, 10},
        {ToolButton::BrushBtn, 3, 3, 3},    {ToolButton::RetouchBtn, 3, 3, 3},
        {ToolButton::CloneBtn, 3, 3, 3},    {ToolButton::ReplaceBtn, 3, 3, 3},
    };
    EditorFixture e(PositionPicture(50, 50));
    for (const Case& c : cases) {
        e.useTool(c.tool);
        e.move(1, 1);
        EXPECT_EQ(e.window.cursor, c.plain) << InfoOf(c.tool).name;
        e.move(1, 1, kShiftKey);
        EXPECT_EQ(e.window.cursor, c.shift) << InfoOf(c.tool).name;
        e.move(1, 1, kCtrlKey);
        EXPECT_EQ(e.window.cursor, c.ctrl) << InfoOf(c.tool).name;
        e.move(1, 1, kShiftKey | kCtrlKey); // Shift wins
        EXPECT_EQ(e.window.cursor, c.shift) << InfoOf(c.tool).name;
    }
}

TEST(Cursor, OverASelectedPixelTheSelectionToolsShowTheMoveCursor)
{
    EditorFixture e(PositionPicture(50, 50));
    setpixel(e.frame.SelDib, 10, 10, 1);
    e.frame.UpdateSelddib();
    e.shell.SetZoom(2, 1);
    for (ToolButton t : {ToolButton::SelectBtn, ToolButton::FreeSelBtn, ToolButton::MagicBtn}) {
        e.useTool(t);
        e.move(21, 21); // picture point (10, 10)
        EXPECT_EQ(e.window.cursor, 1) << InfoOf(t).name;
        e.move(21, 21, kShiftKey);
        EXPECT_EQ(e.window.cursor, InfoOf(t).shiftCursor);
        e.move(23, 21); // (11, 10) is not selected
        EXPECT_EQ(e.window.cursor, InfoOf(t).cursor);
    }
    e.useTool(ToolButton::LineBtn);
    e.move(21, 21);
    EXPECT_EQ(e.window.cursor, 5);
}

TEST(StatusTexts, PictureInformationAndCoordinates)
{
    EditorFixture e(MakePicture(1000, 1000, 24, [](int, int) { return 0u; }));
    ASSERT_EQ(DibImageSize(e.frame.Dib), 3000000u);
    e.frame.ScrollBox1MouseMove();
    EXPECT_EQ(e.shell.StatusText(1), "Bild: 1000 x 1000 x 16777216 - 2929 KByte");
    e.shell.SetZoom(2, 1);
    e.move(5, 7);
    EXPECT_EQ(e.shell.StatusText(1), "Bild: 1000 x 1000 x 16777216 - 2929 KByte   ");
    EXPECT_EQ(e.shell.StatusText(0), "( 2 , 3 )");
    // During a line, shape or rectangle drag: start, pointer and size.
    e.frame.DragMode = kDragLine;
    e.frame.MouseIsDown = true;
    e.frame.StartPt = {10, 20};
    e.move(31, 4);
    EXPECT_EQ(e.shell.StatusText(0), "( 5 , 10 ) ->( 15 , 2 ) = ( 11 x 9 )");
    e.frame.DragMode = kDragHand;
    e.move(31, 4);
    EXPECT_EQ(e.shell.StatusText(0), "( 15 , 2 )");
    // Outside the document frame.
    e.shell.FormMouseMove();
    EXPECT_EQ(e.shell.StatusText(1), "Bild: keins");
}
