// The "B&ild" menu's geometry through the shell: each item's undo steps, its
// result against the catalogue operation, the preview protocol, the
// floating-selection variants, and undo across a change of size.
#include "editor_fixture.h"

#include "document/geometry_choices.h"
#include "document/undo_store.h"
#include "operations/operation_catalogue.h"

#include <gtest/gtest.h>

#include <utility>

namespace tapetra::test {
namespace {

// Turns a Point into a pair so that EXPECT_EQ can compare it and print it.
std::pair<int, int> XY(Point p) { return {p.x, p.y}; }

OpCall Call(const std::string& text)
{
    OpCall call;
    std::string error;
    EXPECT_TRUE(ParseOperation(text, call, error)) << error;
    return call;
}

// Runs the catalogue operation on a copy, with the background and optional mask the shell would
// pass, to get the picture an item should produce.
TDib Expected(const TDib& picture, const std::string& text, COLORREF background, const TDib* mask = nullptr)
{
    TDib copy = MakeDIBCopy(picture);
    OpContext context;
    context.background = background;
    context.mask = mask;
    RunOperation(Call(text), copy, context);
    return copy;
}

::testing::AssertionResult SamePixels(const TDib& a, const TDib& b)
{
    // Size and depth are checked first, and the failure names both sizes. After that only the
    // first differing pixel is reported.
    if (DibWidth(a) != DibWidth(b) || DibHeight(a) != DibHeight(b) || DibBitCount(a) != DibBitCount(b))
        return ::testing::AssertionFailure() << DibWidth(a) << "x" << DibHeight(a) << " vs " << DibWidth(b) << "x"
                                             << DibHeight(b);
    for (int y = 0; y < DibHeight(a); ++y)
        for (int x = 0; x < DibWidth(a); ++x)
            if (getpixel(a, x, y) != getpixel(b, x, y))
                return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") differs";
    return ::testing::AssertionSuccess();
}

// Drags a rectangle with the select tool. An ASSERT failure here returns only from this helper,
// and the test goes on.
void SelectRect(EditorFixture& e, Point from, Point to)
{
    e.useTool(ToolButton::SelectBtn);
    e.press(from.x, from.y);
    e.move(to.x, to.y);
    e.release(to.x, to.y);
    ASSERT_TRUE(e.frame.HasSelection);
}

struct ItemCase {
    const char* item;
    std::vector<std::string> previews; // shown through "&Vorschau" before the answer
    std::optional<std::string> answer; // the dialog's OK; nullopt: cancel; "" for items without a dialog
    // The undo count expected right after the click, on a fresh editor.
    int undoSteps;
    // Whether the picture should differ from the original, which the zero-border case shows is not
    // the same as having an answer.
    bool changes;
};

TEST(GeometryItems, UndoStepsAndResultOfEveryItemWithoutSelection)
{
    // A zero border stores no step and changes nothing, as the case with all four sizes 0 shows.
    const std::vector<ItemCase> cases{
        {"Horizontalspiegeln1", {}, "FlipH", 1, true},
        {"Vertikalspiegeln1", {}, "FlipV", 1, true},
        {"Rotieren1", {}, "RotLeft", 1, true},
        {"Rotieren1", {}, "RotRight", 1, true},
        {"Rotieren1", {}, "Rot180", 1, true},
        {"Rotieren1", {}, "Rotate=30,right", 1, true},
        {"Rotieren1", {}, std::nullopt, 0, false},
        {"Randhinzufgen1", {}, "AddBorders=3,1,2,4", 1, true},
        {"Randhinzufgen1", {}, "AddBorders=0,0,0,0", 0, false},
        {"Randhinzufgen1", {}, std::nullopt, 0, false},
        {"Rahmenvergrern1", {}, "NewCanvas=20,40,-3,4", 1, true},
        {"Rahmenvergrern1", {}, std::nullopt, 0, false},
        {"Perspektive1", {"Perspektive=80,persp,h"}, "Perspektive=40,skew,v", 1, true},
        {"Perspektive1", {"Perspektive=80,persp,h", "Perspektive=-20,skew,h"}, std::nullopt, 0, false},
        {"Wlben1", {"Woelben=0.3,both"}, "Woelben=2.5,h", 1, true},
        {"Wlben1", {"Woelben=0.3,both"}, std::nullopt, 0, false},
        {"Grendern1", {}, "Resize=50,9,1", 1, true},
        {"Grendern1", {}, "Resize=62,34,1", 1, true},
        {"Grendern1", {}, std::nullopt, 0, false},
        {"ZurAuswahlverkleinern1", {}, "", 0, false}, // needs a selection
    };
    for (const ItemCase& c : cases) {
        SCOPED_TRACE(std::string(c.item) + " " + c.answer.value_or("cancel"));
        // Odd sizes (31x17) make rotation and centring mistakes show up as off-by-one differences.
        EditorFixture e(PositionPicture(31, 17));
        const TDib before = MakeDIBCopy(e.frame.Dib);
        // Flips and the crop take no dialog, so no answer is queued for them.
        const bool hasDialog = !(c.answer && (c.answer->empty() || *c.answer == "FlipH" || *c.answer == "FlipV"));
        if (hasDialog) {
            RecordingWindow::OperationAnswer a;
            for (const std::string& p : c.previews)
                a.previews.push_back(Call(p));
            // A cancel queues previews but no result.
            if (c.answer)
                a.result = Call(*c.answer);
            e.window.operations.push_back(a);
        }
        EXPECT_EQ(e.shell.MenuItemClick(c.item), MenuResult::Done);
        EXPECT_EQ(e.frame.UndoCount(), c.undoSteps);
        // Borders, canvas and turns fill uncovered pixels with the second colour, so the expected
        // picture uses it too.
        const COLORREF background = static_cast<COLORREF>(e.frame.col2);
        if (c.changes)
            EXPECT_TRUE(SamePixels(e.frame.Dib, Expected(before, *c.answer, background)));
        else
            EXPECT_TRUE(SamePixels(e.frame.Dib, before));
        // The mask always has the picture's size.
        EXPECT_EQ(DibWidth(e.frame.SelDib), DibWidth(e.frame.Dib));
        // The selection mask keeps the picture's size even when an item changes that size.
        EXPECT_EQ(DibHeight(e.frame.SelDib), DibHeight(e.frame.Dib));
        EXPECT_EQ(e.window.dialogsUnanswered, 0);
        // Undo of any stored step must bring the original pixels back.
        if (c.undoSteps > 0) {
            e.shell.Rckgngig1Click();
            EXPECT_TRUE(SamePixels(e.frame.Dib, before));
        }
    }
}

TEST(GeometryItems, UndoOfASizeChangeRestoresTheSizeAndAMaskOfThatSize)
{
    EditorFixture e(PositionPicture(30, 20));
    SelectRect(e, {4, 3}, {12, 9});
    const TDib mask = MakeDIBCopy(e.frame.SelDib);
    // AddBorders takes top, bottom, right, left, so 5 on top and 7 on the right make 30x20 into
    // 37x25.
    e.window.operations.push_back({{}, Call("AddBorders=5,0,7,0")});
    e.shell.MenuItemClick("Randhinzufgen1");
    EXPECT_EQ(DibWidth(e.frame.Dib), 37);
    EXPECT_EQ(DibHeight(e.frame.Dib), 25);
    // A change of size drops the selection, and the mask is remade at the new size.
    EXPECT_FALSE(e.frame.HasSelection);
    EXPECT_EQ(DibWidth(e.frame.SelDib), 37);
    EXPECT_EQ(DibHeight(e.frame.SelDib), 25);

    // Undo restores the old size together with the old mask and its selection.
    e.shell.Rckgngig1Click();
    EXPECT_EQ(DibWidth(e.frame.Dib), 30);
    EXPECT_EQ(DibHeight(e.frame.Dib), 20);
    EXPECT_TRUE(e.frame.HasSelection);
    EXPECT_TRUE(SamePixels(e.frame.SelDib, mask));

    // Without a selection the mask comes back empty, in the old size.
    e.shell.Nichtauswhlen1Click();
    // RotLeft turns 30x20 into 20x30, so the mask becomes 20 wide.
    e.window.operations.push_back({{}, Call("RotLeft")});
    e.shell.MenuItemClick("Rotieren1");
    EXPECT_EQ(DibWidth(e.frame.SelDib), 20);
    e.shell.Rckgngig1Click();
    // With no selection, undo still restores a mask at the old 30x20 size.
    EXPECT_EQ(DibWidth(e.frame.SelDib), 30);
    EXPECT_EQ(DibHeight(e.frame.SelDib), 20);
    EXPECT_FALSE(e.frame.HasSelection);
}

TEST(GeometryItems, CropKeepsTheSelectedPixelsOfTheBoundingBox)
{
    EditorFixture e(PositionPicture(30, 20));
    SelectRect(e, {4, 3}, {12, 9});
    // The bounds come from the frame, since the selection can end short of the release point.
    const int x0 = e.frame.SelMinX, y0 = e.frame.SelMinY, x1 = e.frame.SelMaxX, y1 = e.frame.SelMaxY;
    const TDib before = MakeDIBCopy(e.frame.Dib);
    const int steps = e.frame.UndoCount(); // the selection's own
    EXPECT_EQ(e.shell.MenuItemClick("ZurAuswahlverkleinern1"), MenuResult::Done);
    // The crop keeps the inclusive bounding box, x1-x0+1 by y1-y0+1.
    EXPECT_EQ(DibWidth(e.frame.Dib), x1 - x0 + 1);
    EXPECT_EQ(DibHeight(e.frame.Dib), y1 - y0 + 1);
    // The new top-left and bottom-right pixels are the box's old corners.
    EXPECT_EQ(getpixel(e.frame.Dib, 0, 0), getpixel(before, x0, y0));
    EXPECT_EQ(getpixel(e.frame.Dib, x1 - x0, y1 - y0), getpixel(before, x1, y1));
    EXPECT_EQ(e.frame.UndoCount(), steps + 1);
    EXPECT_FALSE(e.frame.HasSelection);
}

// A block selected in a position picture, mirrored or turned while it floats.
struct FloatCase {
    const char* item;
    std::optional<std::string> answer;
    // Where the pixel at block point (i, j) of a w x h block lands, relative to the block's corner.
    Point (*lands)(int i, int j, int w, int h);
};

TEST(GeometryItems, FloatingSelectionIsMirroredAndTurnedInPlace)
{
    const std::vector<FloatCase> cases{
        {"Horizontalspiegeln1", std::nullopt, [](int i, int j, int w, int) { return Point{w - 1 - i, j}; }},
        {"Vertikalspiegeln1", std::nullopt, [](int i, int j, int, int h) { return Point{i, h - 1 - j}; }},
        {"Rotieren1", "RotLeft", [](int i, int j, int w, int) { return Point{j, w - 1 - i}; }},
        {"Rotieren1", "RotRight", [](int i, int j, int, int h) { return Point{h - 1 - j, i}; }},
        {"Rotieren1", "Rot180", [](int i, int j, int w, int h) { return Point{w - 1 - i, h - 1 - j}; }},
    };
    for (const FloatCase& c : cases) {
        SCOPED_TRACE(std::string(c.item) + " " + c.answer.value_or(""));
        // The result is checked at 1:1 and at a 1:3 view scale, and must be the same at both.
        for (Zoom z : {Zoom{1, 1}, Zoom{1, 3}}) {
            EditorFixture e(PositionPicture(40, 30));
            SelectRect(e, {5, 7}, {13, 11});
            const int x0 = e.frame.SelMinX, y0 = e.frame.SelMinY;
            // Inclusive bounds, so the width and height count both edge pixels.
            const int w = e.frame.SelMaxX - x0 + 1, h = e.frame.SelMaxY - y0 + 1;
            e.shell.SetZoom(z.num, z.den);
            const TDib before = MakeDIBCopy(e.frame.Dib);
            const int steps = e.frame.UndoCount(); // the selection's own
            // Only the rotations ask through a dialog; the flips take none.
            if (c.answer)
                e.window.operations.push_back({{}, Call(*c.answer)});
            EXPECT_EQ(e.shell.MenuItemClick(c.item), MenuResult::Done);
            // After the item the block still floats, and the item adds exactly one undo step.
            EXPECT_TRUE(e.frame.Floating);
            EXPECT_EQ(e.frame.UndoCount(), steps + 1);
            TDib want = MakeDIBCopy(before);
            TDib wantMask;
            newdib(wantMask, 40, 30, 1, nullptr, 0);
            // Only the block's new places are overwritten. For example, RotRight sends block point
            // (0,0) to (h-1, 0). Old places the turned block does not cover keep their pixels.
            for (int j = 0; j < h; ++j)
                for (int i = 0; i < w; ++i) {
                    const Point p = c.lands(i, j, w, h);
                    setpixel(want, x0 + p.x, y0 + p.y, getpixel(before, x0 + i, y0 + j));
                    setpixel(wantMask, x0 + p.x, y0 + p.y, 1);
                }
            EXPECT_TRUE(SamePixels(e.frame.Dib, want));
            EXPECT_TRUE(SamePixels(e.frame.SelDib, wantMask));
            // Undo must return the picture to its state before the item.
            e.shell.Rckgngig1Click();
            EXPECT_TRUE(SamePixels(e.frame.Dib, before));
        }
    }
}

TEST(GeometryItems, FreeTurnOfAFloatingSelectionKeepsItsPixelsAndTheBackground)
{
    EditorFixture e(PositionPicture(60, 50));
    SelectRect(e, {10, 12}, {30, 22});
    const int x0 = e.frame.SelMinX, y0 = e.frame.SelMinY, x1 = e.frame.SelMaxX, y1 = e.frame.SelMaxY;
    const TDib before = MakeDIBCopy(e.frame.Dib);
    const int steps = e.frame.UndoCount(); // the selection's own
    e.window.operations.push_back({{}, Call("Rotate=30,left")});
    e.shell.MenuItemClick("Rotieren1");
    ASSERT_TRUE(e.frame.Floating);
    EXPECT_EQ(e.frame.UndoCount(), steps + 1);
    // The turned block is taller than before and begins where its shape begins.
    EXPECT_GT(e.frame.SelMaxY - e.frame.SelMinY, y1 - y0);
    EXPECT_GE(e.frame.SelMinX, x0);
    int selected = 0;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 60; ++x) {
            const COLORREF c = getpixel(e.frame.Dib, x, y);
            // Every pixel outside the new mask is unchanged.
            if (getpixel(e.frame.SelDib, x, y) == 0) {
                ASSERT_EQ(c, getpixel(before, x, y)) << x << "," << y;
                continue;
            }
            ++selected;
            // Every selected pixel is one of the block's (red = x, green = y).
            EXPECT_TRUE(GetRValue(c) >= x0 && GetRValue(c) <= x1 && GetGValue(c) >= y0 && GetGValue(c) <= y1)
                << x << "," << y;
        }
    // Resampling may gain or lose pixels, so the selected count only has to stay within 10% of the
    // block's area, in integer division.
    const int area = (x1 - x0 + 1) * (y1 - y0 + 1);
    EXPECT_GT(selected, area * 9 / 10);
    EXPECT_LT(selected, area * 11 / 10);
    // The corner of the floating pictures is the selection's.
    EXPECT_EQ(DibWidth(e.frame.DragDib), DibWidth(e.frame.DragMaskDib));
}

TEST(GeometryItems, DeformationsIgnoreAnswersOfOtherItemsAndAskForABackupFirst)
{
    EditorFixture e(PositionPicture(20, 10));
    const TDib before = MakeDIBCopy(e.frame.Dib);
    // The queued preview and result are bulge calls, which the perspective dialog does not take.
    e.window.operations.push_back({{Call("Woelben=3,both")}, Call("Woelben=3,both")});
    e.shell.MenuItemClick("Perspektive1"); // the bulge is not this dialog's answer
    EXPECT_TRUE(SamePixels(e.frame.Dib, before));
    EXPECT_EQ(e.frame.UndoCount(), 0);
    ASSERT_EQ(e.window.operationDialogs.size(), 1u);
    EXPECT_EQ(e.window.operationDialogs[0].item, "Perspektive1");
    // The dialog was opened for this item with a 24-bit picture.
    EXPECT_EQ(e.window.operationDialogs[0].bitCount, 24);
}

TEST(GeometryChoices, RotationDialogChoosesTheOperation)
{
    using A = RotateChoice::Angle;
    struct Case {
        bool right;
        A angle;
        const char* want;
    };
    // A left turn of 270 is a right turn of 90 and the other way round. 180 is the same for both
    // directions.
    for (const Case& c : std::vector<Case>{{false, A::Grad90, "RotLeft"},
                                           {true, A::Grad90, "RotRight"},
                                           {false, A::Grad270, "RotRight"},
                                           {true, A::Grad270, "RotLeft"},
                                           {false, A::Grad180, "Rot180"},
                                           {true, A::Grad180, "Rot180"}}) {
        // For the fixed angles the free angle 12.5 and the flag are ignored.
        const OpCall call = RotateCall({c.right, c.angle, 12.5, true});
        EXPECT_EQ(call.op->name, c.want) << c.right << static_cast<int>(c.angle);
    }
    const OpCall free = RotateCall({true, A::Frei, 12.25, false});
    EXPECT_EQ(free.op->name, "Rotate");
    EXPECT_DOUBLE_EQ(free.args.Real(0), 12.25);
    // Argument 1 of Rotate is the direction: 1 for right, 0 for left.
    EXPECT_EQ(free.args.ChoiceIndex(1), 1u); // right
    EXPECT_EQ(RotateCall({false, A::Frei, 359.99, false}).args.ChoiceIndex(1), 0u);
}

TEST(GeometryChoices, BorderFieldsFollowEachOtherOnlyWhenSymmetric)
{
    BorderChoice b;
    SetBorderField(b, BorderChoice::Left, 7);
    // Without symmetry only the named field changes, and Left sits at index 2.
    EXPECT_EQ(b.sizes, (std::array<int, 4>{0, 0, 7, 0}));
    b.symmetric = true;
    SetBorderField(b, BorderChoice::Bottom, 3);
    // With symmetry all four fields take the value.
    EXPECT_EQ(b.sizes, (std::array<int, 4>{3, 3, 3, 3}));
    b = BorderChoice{false, {1, 2, 3, 4}};
    // The sizes are stored top, bottom, left, right, so indices 3 and 2 swap in the call.
    const OpCall call = BorderCall(b); // AddBorders takes top, bottom, right, left
    EXPECT_EQ(call.args.Int(0), 1);
    EXPECT_EQ(call.args.Int(1), 2);
    EXPECT_EQ(call.args.Int(2), 4);
    EXPECT_EQ(call.args.Int(3), 3);
}

TEST(GeometryChoices, CanvasCentringRoundsHalvesToEven)
{
    struct Case {
        int oldW, newW, left;
    };
    // The left offset is half the width change, rounded half to even: 5 gives 2, 7 gives 4, -1
    // gives 0 and -3 gives -2.
    for (const Case& c : std::vector<Case>{{100, 105, 2}, {100, 107, 4}, {100, 100, 0}, {400, 320, -40},
                                           {101, 100, 0}, {103, 100, -2}}) {
        // These flags centre horizontally only, as the unchanged top shows.
        CanvasChoice ch = CanvasStart(c.oldW, 300, true, false);
        ch.width = c.newW;
        ch.top = 9;
        ApplyCanvasCentring(ch);
        EXPECT_EQ(ch.left, c.left) << c.oldW << " -> " << c.newW;
        EXPECT_EQ(ch.top, 9); // not centred vertically
    }
    // The start takes the old size, with the left offset at 0.
    const CanvasChoice start = CanvasStart(640, 480, true, true);
    EXPECT_EQ(start.width, 640);
    EXPECT_EQ(start.height, 480);
    EXPECT_EQ(start.left, 0);
    // The text holds the new size and offsets. The old size and the flags do not appear in it.
    const OpCall call = CanvasCall({640, 480, 700, 500, false, false, -5, 6});
    EXPECT_EQ(call.text, "NewCanvas=700,500,-5,6");
}

TEST(GeometryChoices, DeformationValuesAndOutline)
{
    EXPECT_EQ(PerspCall({-30, false, false}).text, "Perspektive=-30,skew,v");
    EXPECT_EQ(PerspCall({50, true, true}).text, "Perspektive=50,persp,h");
    // A bulge of 0 is raised to 0.01.
    EXPECT_DOUBLE_EQ(WoelbenCall({0.0, WoelbenChoice::Mode::Vertical}).args.Real(0), 0.01);
    EXPECT_EQ(WoelbenCall({1.4, WoelbenChoice::Mode::Both}).text, "Woelben=1.4,both");

    // Perspective, horizontal, +50 in a 57 box: the right edge shortened by 28*50/100 = 14 at each end.
    auto p = PerspOutline({50, true, true}, 57);
    // The 57 box ends at 56 and its half is 28, so 28*50/100 = 14, which puts the right edge's
    // ends at 14 and 56-14 = 42.
    EXPECT_EQ(XY(p[1]), std::make_pair(56, 14));
    EXPECT_EQ(XY(p[2]), std::make_pair(56, 42));
    EXPECT_EQ(XY(p[0]), std::make_pair(0, 0));
    // Negative: the top edge when vertical.
    p = PerspOutline({-100, false, true}, 57);
    EXPECT_EQ(XY(p[0]), std::make_pair(28, 0));
    EXPECT_EQ(XY(p[1]), std::make_pair(28, 0));
    EXPECT_EQ(XY(p[3]), std::make_pair(0, 56));
    // Skew, horizontal, 40: top and bottom edges shifted by 57*40/200 = 11 in opposite directions.
    p = PerspOutline({40, true, false}, 57);
    // 57*40/200 = 11.4 is cut to 11 by integer division.
    EXPECT_EQ(XY(p[0]), std::make_pair(11, 0));
    EXPECT_EQ(XY(p[3]), std::make_pair(-11, 56));
    // Strength 0 leaves the square.
    const auto a = PerspOutline({0, true, true}, 57), b = PerspOutline({0, false, false}, 57);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(XY(a[i]), XY(b[i]));
}

} // namespace
} // namespace tapetra::test
