// The line and shape tools: widths, the exclusive end point, squares and
// circles on the pointer's side, the colours of the two buttons, the undo
// step and rubber band, and drawing underneath a floating selection.
#include "shape_fixture.h"

#include "document/tools/line_tool.h"

#include <gtest/gtest.h>

using namespace tapetra;
using namespace tapetra::test;

namespace {

// Red is always the foreground and blue the background, so checking where one of these colours
// lies shows which button's colour a stroke used.
constexpr std::uint32_t kRed = RGB(255, 0, 0);
constexpr std::uint32_t kBlue = RGB(0, 0, 255);
constexpr std::uint32_t kWhite = RGB(255, 255, 255);

// Selects the tool first, then makes red col1 and blue col2. Returns the same fixture so a test
// can chain on it.
EditorFixture& Painting(EditorFixture& e, ToolButton tool)
{
    e.useTool(tool);
    e.frame.setcol1(static_cast<int>(kRed));
    e.frame.setcol2(static_cast<int>(kBlue));
    return e;
}

} // namespace

TEST(WideLine, WidthsAreParallelLinesAcrossTheDirection)
{
    struct Case {
        const char* what;
        int x1, y1, x2, y2, width;
        std::vector<std::pair<Point, Point>> lines; // the width's lines, one pixel apart
    };
    // Width 3 at y 6 covers rows 5, 6 and 7. Width 2 adds only the line below, giving rows 6 and
    // 7. A vertical width 3 at x 8 lies on columns 9, 8 and 7. A single point stays one pixel.
    const Case cases[] = {
        {"width 1", 3, 4, 17, 9, 1, {{{3, 4}, {17, 9}}}},
        {"horizontal width 3", 2, 6, 15, 6, 3, {{{2, 5}, {15, 5}}, {{2, 6}, {15, 6}}, {{2, 7}, {15, 7}}}},
        {"vertical width 3", 8, 1, 8, 12, 3, {{{9, 1}, {9, 12}}, {{8, 1}, {8, 12}}, {{7, 1}, {7, 12}}}},
        {"horizontal width 2", 2, 6, 15, 6, 2, {{{2, 6}, {15, 6}}, {{2, 7}, {15, 7}}}},
        {"single point width 1", 5, 5, 5, 5, 1, {{{5, 5}, {5, 5}}}},
    };
    for (const Case& c : cases) {
        TDib got = WhitePage(20, 14);
        WideLine(got, c.x1, c.y1, c.x2, c.y2, c.width, kRed);
        // The wanted mask comes from drawing each listed line with line() in red. It is compared
        // row by row with the '#' and '.' rows that Where gives for the real result.
        const auto want = Expected(20, 14, kRed, [&](const TDib& d) {
            for (const auto& [a, b] : c.lines)
                line(d, a.x, a.y, b.x, b.y, kRed);
        });
        EXPECT_EQ(Where(got, kRed), want) << c.what;
    }
}

TEST(WideLine, ASlantedWideLineLeavesNoGapsBetweenItsCopies)
{
    // Every row a slanted line crosses holds one unbroken run at least as
    // wide as the line.
    for (const auto& [x2, y2, width] : {std::tuple{35, 20, 3}, std::tuple{35, 12, 4}, std::tuple{12, 30, 5}}) {
        TDib dib = WhitePage(48, 40);
        WideLine(dib, 6, 6, x2, y2, width, kRed);
        const auto rows = Where(dib, kRed);
        // Rows 10 up to y2, and never past 29, lie inside the stroke, away from its start at row 6
        // and its far end.
        for (int y = 10; y < std::min(y2, 30); ++y) {
            const std::string& r = rows[static_cast<std::size_t>(y)];
            const std::size_t first = r.find('#'), last = r.rfind('#');
            ASSERT_NE(first, std::string::npos) << "row " << y;
            // The first '.' after the first '#' must sit right after the last '#', or be npos when
            // the run reaches the row's end. Any earlier '.' is a gap.
            EXPECT_EQ(r.find('.', first), last + 1 == r.size() ? std::string::npos : last + 1)
                << "a gap in row " << y << ": " << r;
            // Each run must span at least width − 1 columns. For width 4 that is 3.
            EXPECT_GE(last - first + 1, static_cast<std::size_t>(width) - 1) << "row " << y;
        }
    }
}

TEST(LineTool, DrawsAtTheReleaseToThePointLessOnePixel)
{
    EditorFixture e(WhitePage(40, 20));
    Painting(e, ToolButton::LineBtn);
    // The BreitEdit control holds the line width. SetControl must accept the value, or the test
    // stops.
    ASSERT_TRUE(e.shell.SetControl("BreitEdit", "3", nullptr));
    e.press(5, 10);
    e.move(20, 10);
    // Nothing is drawn before the release; a one-pixel rubber band shows.
    EXPECT_EQ(Where(e.frame.Dib, kRed), Where(WhitePage(40, 20), kRed));
    ASSERT_TRUE(e.frame.Band.has_value());
    EXPECT_EQ(e.frame.Band->kind, RubberBand::Kind::Line);
    // The band ends at the pointer itself, 20. Only the drawn line stops one pixel short.
    EXPECT_EQ(e.frame.Band->to.x, 20);
    e.move(30, 10);
    e.release(30, 10);
    EXPECT_FALSE(e.frame.Band.has_value());
    EXPECT_EQ(e.frame.DragMode, kDragNone);
    EXPECT_EQ(e.frame.UndoCount(), 1);
    // Released at 30, the width-3 line from (5, 10) ends at column 29. It covers rows 9 to 11 of
    // columns 5 to 29, exactly the rectangle recht_filled paints.
    EXPECT_EQ(Where(e.frame.Dib, kRed),
              Expected(40, 20, kRed, [](const TDib& d) { recht_filled(d, 5, 9, 29, 11, kRed); }));
    // Undoing the single step must leave the page all white again.
    e.shell.Rckgngig1Click();
    EXPECT_EQ(Where(e.frame.Dib, kWhite), Where(WhitePage(40, 20), kWhite));
}

TEST(LineTool, TheRightButtonDrawsInTheBackgroundColourAndZoomMapsToPicturePixels)
{
    EditorFixture e(WhitePage(20, 20));
    Painting(e, ToolButton::LineBtn);
    e.shell.SetZoom(4, 1);
    // Paint-box (8, 41) … (60, 41): picture (2, 10) … (59 / 4 = 14, 10).
    DragTo(e, {8, 41}, {60, 41}, MouseButton::Right);
    EXPECT_EQ(Where(e.frame.Dib, kBlue), Expected(20, 20, kBlue, [](const TDib& d) { line(d, 2, 10, 14, 10, kBlue); }));
}

TEST(ShapeTool, TypesAndStylesAreTheLibrarysShapesOfTheDraggedBox)
{
    struct Case {
        const char* type;
        const char* style;
        void (*draw)(const TDib&, int, int, int, int, std::uint32_t);
    };
    const Case cases[] = {
        {"Rechteck", "Umrissen", rechteck},
        {"Rechteck", "Gefüllt", recht_filled},
        {"Ellipse", "Umrissen", ellipse},
        {"Ellipse", "Gefüllt", FilledEllipse},
    };
    for (const Case& c : cases) {
        EditorFixture e(WhitePage(40, 30));
        Painting(e, ToolButton::ShapeBtn);
        ASSERT_TRUE(e.shell.SetControl("TypBox", c.type, nullptr));
        ASSERT_TRUE(e.shell.SetControl("StilBox", c.style, nullptr));
        DragTo(e, {4, 3}, {34, 25});
        // The drag from (4, 3) to (34, 25) yields the box (4, 3) to (33, 24). The release point is
        // exclusive, so both far corners of each shape are drawn one pixel in.
        EXPECT_EQ(Where(e.frame.Dib, kRed), Expected(40, 30, kRed, [&](const TDib& d) { c.draw(d, 4, 3, 33, 24, kRed); }))
            << c.type << " " << c.style;
        // Each drag adds exactly one undo step, whatever the shape.
        EXPECT_EQ(e.frame.UndoCount(), 1);
    }
}

TEST(ShapeTool, AClickWithoutMovingDrawsCornersOnePixelApart)
{
    EditorFixture e(WhitePage(20, 20));
    Painting(e, ToolButton::ShapeBtn);
    e.press(10, 10);
    e.release(10, 10);
    // The default type and style give a filled rectangle. A click at (10, 10) yields corners (9,
    // 9) and (10, 10), a 2 by 2 block rather than one point.
    EXPECT_EQ(Where(e.frame.Dib, kRed), Expected(20, 20, kRed, [](const TDib& d) { recht_filled(d, 9, 9, 10, 10, kRed); }));
}

TEST(ShapeTool, SquaresAndCirclesLieOnThePointersSideWithTheShorterExtent)
{
    struct Case {
        const char* type;
        Point pointer;
        int x1, y1, x2, y2; // the square's corners
    };
    // From (20, 20): the shorter extent is 6 in every case.
    const Case cases[] = {
        {"Quadrat", {26, 35}, 20, 20, 25, 25}, {"Quadrat", {14, 35}, 15, 20, 20, 25},
        {"Quadrat", {5, 14}, 15, 15, 20, 20},  {"Quadrat", {30, 14}, 20, 15, 25, 20},
        {"Kreis", {5, 14}, 15, 15, 20, 20},
    };
    for (const Case& c : cases) {
        EditorFixture e(WhitePage(40, 40));
        Painting(e, ToolButton::ShapeBtn);
        ASSERT_TRUE(e.shell.SetControl("TypBox", c.type, nullptr));
        // From (20, 20), pointer (26, 35) gives extents 6 and 15, and the shorter, 6, makes the
        // square (20, 20) to (25, 25). Pointer (14, 35) mirrors it to the left: (15, 20) to (20,
        // 25).
        DragTo(e, {20, 20}, c.pointer);
        // A Kreis is checked as an ellipse in the same square box.
        const bool circle = std::string(c.type) == "Kreis";
        EXPECT_EQ(Where(e.frame.Dib, kRed), Expected(40, 40, kRed, [&](const TDib& d) {
                      (circle ? ellipse : rechteck)(d, c.x1, c.y1, c.x2, c.y2, kRed);
                  }))
            << c.type << " to " << c.pointer.x << "," << c.pointer.y;
    }
}

TEST(ShapeTool, AFilledEllipseLiesUnderneathAFloatingSelection)
{
    // A red square selected, lifted and dropped 20 pixels to the right.
    EditorFixture e(WhitePage(60, 40));
    // The square is painted straight into Dib, so the selection tool lifts it as picture pixels.
    recht_filled(e.frame.Dib, 10, 10, 19, 19, kRed);
    e.frame.setcol2(static_cast<int>(kWhite));
    e.useTool(ToolButton::SelectBtn);
    // The first drag selects (10, 10) to (19, 19). The second grabs the selection at (15, 15) and
    // moves it 20 pixels to the right, so SelMinX becomes 30.
    DragTo(e, {10, 10}, {20, 20});
    DragTo(e, {15, 15}, {35, 15});
    ASSERT_TRUE(e.frame.Floating);
    ASSERT_EQ(e.frame.SelMinX, 30);

    e.useTool(ToolButton::ShapeBtn);
    // col1 is set after the tool change, so the ellipse is painted in blue.
    e.frame.setcol1(static_cast<int>(kBlue));
    ASSERT_TRUE(e.shell.SetControl("TypBox", "Ellipse", nullptr));
    ASSERT_TRUE(e.shell.SetControl("StilBox", "Gefüllt", nullptr));
    DragTo(e, {22, 2}, {58, 38});
    // The floating square stays on top; around it the ellipse shows.
    const auto ellipseRows = Expected(60, 40, kBlue, [](const TDib& d) { FilledEllipse(d, 22, 2, 57, 37, kBlue); });
    // BackDib holds the whole ellipse, including the part under the square.
    EXPECT_EQ(Where(e.frame.BackDib, kBlue), ellipseRows);
    auto shown = ellipseRows;
    // The shown picture is the ellipse with columns 30 to 39 of rows 10 to 19 blanked, because the
    // red square is drawn over that area.
    for (int y = 10; y <= 19; ++y)
        for (int x = 30; x <= 39; ++x)
            shown[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = '.';
    EXPECT_EQ(Where(e.frame.Dib, kBlue), shown);
    EXPECT_EQ(Where(e.frame.Dib, kRed),
              Expected(60, 40, kRed, [](const TDib& d) { recht_filled(d, 30, 10, 39, 19, kRed); }));
    // Drawing the shape neither drops nor deselects the floating selection.
    EXPECT_TRUE(e.frame.Floating);
    EXPECT_TRUE(e.frame.HasSelection);
}
