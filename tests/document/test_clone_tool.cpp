// The clone tool: the source point by Shift-click, the aligned and the
// non-aligned offsets across two strokes, a stroke that runs over its own
// source, the missing source, and the cross that shows where it reads.
#include "brush_fixture.h"

#include "document/tools/clone_tool.h"

#include <gtest/gtest.h>

using namespace tapetra;
using namespace tapetra::test;

namespace {

// Every pixel its own colour.
std::uint32_t Tag(int x, int y) { return RGB(x * 6, y * 20, 99); }

struct CloneFixture : BrushFixture {
    CloneFixture() : BrushFixture(MakePicture(40, 12, 24, Tag))
    {
        useTool(ToolButton::CloneBtn);
        set({{"SizeEdit", "1"}});
    }
};

} // namespace

TEST(CloneTool, WithoutASourceAStrokeIsRefused)
{
    CloneFixture e;
    const auto before = PixelBytes(e.frame.Dib);
    e.click(20, 5);
    ASSERT_EQ(e.messages.shown.size(), 1u);
    EXPECT_EQ(e.messages.shown[0].caption, "Fehler: kein Startpunkt!");
    EXPECT_EQ(e.messages.shown[0].text, kCloneNoSourceText);
    EXPECT_EQ(e.messages.shown[0].icon, MsgIcon::Error);
    EXPECT_EQ(e.frame.UndoCount(), 0);
    EXPECT_FALSE(e.frame.MouseIsDown);
    EXPECT_EQ(e.frame.DragMode, kDragNone);
    EXPECT_EQ(PixelBytes(e.frame.Dib), before);
}

TEST(CloneTool, AShiftClickSetsTheSourceAndPaintsNothing)
{
    CloneFixture e;
    const auto before = PixelBytes(e.frame.Dib);
    e.click(5, 5, MouseButton::Left, kShiftKey);
    EXPECT_TRUE(e.frame.CloneSourceSet);
    EXPECT_EQ(e.frame.CloneSource.x, 5);
    EXPECT_EQ(e.frame.CloneSource.y, 5);
    EXPECT_TRUE(e.messages.shown.empty());
    EXPECT_EQ(e.frame.UndoCount(), 0);
    EXPECT_EQ(PixelBytes(e.frame.Dib), before);
}

TEST(CloneTool, SecondStrokesFollowTheAlignedOrTheRestartedOffset)
{
    struct Case {
        const char* mode;
        Point secondReadsFrom; // where the second stroke's first pixel comes from
    };
    // Source (5,5); first stroke 20 → 23 on row 5 copies 5 → 8. The second
    // stroke at (30,7) keeps the offset (−15, 0) when aligned (reads (15,7)),
    // and starts at the source again when not (reads (5,5)).
    for (const Case c : {Case{"Ausgerichtet", {15, 7}}, Case{"Nicht ausgerichtet", {5, 5}}}) {
        CloneFixture e;
        e.set({{"CloneBox", c.mode}});
        e.click(5, 5, MouseButton::Left, kShiftKey);
        e.stroke({{20, 5}, {23, 5}});
        for (int x = 20; x <= 23; ++x)
            EXPECT_EQ(e.at(x, 5), Tag(x - 15, 5)) << c.mode << " first stroke " << x;
        EXPECT_EQ(e.at(24, 5), Tag(24, 5));
        e.stroke({{30, 7}, {32, 7}});
        for (int x = 30; x <= 32; ++x)
            EXPECT_EQ(e.at(x, 7), Tag(c.secondReadsFrom.x + x - 30, c.secondReadsFrom.y)) << c.mode << " second stroke " << x;
        EXPECT_EQ(e.frame.UndoCount(), 2);
    }
}

TEST(CloneTool, ANewSourceStartsANewAlignment)
{
    CloneFixture e;
    e.click(5, 5, MouseButton::Left, kShiftKey);
    e.click(20, 5);
    e.click(2, 2, MouseButton::Left, kShiftKey);
    e.click(30, 9); // the origin is taken again: reads the new source itself
    EXPECT_EQ(e.at(30, 9), Tag(2, 2));
}

TEST(CloneTool, AStrokeOverItsOwnSourceRepeatsWhatItJustPainted)
{
    CloneFixture e;
    // Source one pixel left of the stroke's start: every pixel copies its
    // left neighbour, which the stroke has just painted.
    e.click(5, 5, MouseButton::Left, kShiftKey);
    e.stroke({{6, 5}, {15, 5}});
    for (int x = 5; x <= 15; ++x)
        EXPECT_EQ(e.at(x, 5), Tag(5, 5)) << x;
    EXPECT_EQ(e.at(16, 5), Tag(16, 5));
}

TEST(CloneTool, SourcesBeyondThePictureAreSkipped)
{
    CloneFixture e;
    e.set({{"SizeEdit", "5"}, {"FormBox", "Quadrat"}, {"HardEdit", "100"}});
    // Offset (−10, −10): the tip at (11, 11) reads 0 … 3 for the rows and
    // columns 10 … 13; its row and column 9 would read -1 and stay (the
    // picture ends at row 11).
    e.click(1, 1, MouseButton::Left, kShiftKey);
    e.click(11, 11);
    for (int y = 9; y < 12; ++y)
        for (int x = 9; x <= 13; ++x)
            EXPECT_EQ(e.at(x, y), x == 9 || y == 9 ? Tag(x, y) : Tag(x - 10, y - 10)) << x << "," << y;
}

TEST(CloneTool, TheCrossMarksWhereTheCloneReads)
{
    CloneFixture e;
    e.shell.SetZoom(2, 1);
    e.click(10, 10, MouseButton::Left, kShiftKey); // picture (5,5)
    e.press(40, 10);                               // picture (20,5): the origin
    ASSERT_TRUE(e.frame.Band.has_value());
    EXPECT_EQ(e.frame.Band->kind, RubberBand::Kind::Cross);
    EXPECT_EQ(e.frame.Band->to.x, 10);
    EXPECT_EQ(e.frame.Band->to.y, 10);
    e.move(50, 16);
    EXPECT_EQ(e.frame.Band->to.x, 20);
    EXPECT_EQ(e.frame.Band->to.y, 16);
    e.release(50, 16);
    EXPECT_FALSE(e.frame.Band.has_value());
    EXPECT_FALSE(e.frame.CloneActive);
}
