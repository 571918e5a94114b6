#include "poster/preview.h"
#include "poster/sheet_composition.h"
#include "poster_fixture.h"
#include "raster/device/bitmap_device.h"

#include <gtest/gtest.h>

using namespace tapetra;
using namespace tapetra::test;

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// A picture whose red channel counts the column (x div 2 for 300 wide) and green the row.
TDib ColumnPicture(int w, int h)
{
    return MakePicture(w, h, 24, [](int x, int y) { return RGB(x % 256, y % 256, 200 + x / 256); });
}

int ColumnAt(const BitmapDevice& dc, int x, int y)
{
    const COLORREF c = dc.GetPixel(x, y);
    return GetRValue(c) + 256 * (GetBValue(c) - 200);
}

// A page at 96 dpi: line patterns in steps of one pixel.
struct Sheet {
    Sheet(int w, int h) : page(WhitePage(w, h)), dc(page, BitmapDevice::MemoryCaps(96)) {}
    TDib page;
    BitmapDevice dc;
};

// A layout without lines and hints, so only the picture part shows.
void PictureOnly(PosterLayout& l)
{
    l.SchnittCheck.SetChecked(false);
    l.KlebeCheck.SetChecked(false);
    l.CutHintsCheck.SetChecked(false);
}

int CountColour(const BitmapDevice& dc, COLORREF c, int x0, int y0, int x1, int y1)
{
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            n += dc.GetPixel(x, y) == c;
    return n;
}

// Pixels of text: darker than the light grey picture and the white page.
int CountDark(const BitmapDevice& dc, int x0, int y0, int x1, int y1)
{
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            n += GetGValue(dc.GetPixel(x, y)) < 100;
    return n;
}

} // namespace

TEST(GetDrawDIBRect, FollowsTheClippingOfDrawDib)
{
    EXPECT_EQ(GetDrawDIBRect(300, 100, 0, 0, 400, 200, 200, 0, 200, 100), (Rect{0, 0, 200, 200}));
    EXPECT_EQ(GetDrawDIBRect(300, 100, 0, 0, 400, 200, -50, 0, 200, 100), (Rect{100, 0, 400, 200}));
    // Rows above the picture: the covered part moves down.
    EXPECT_EQ(GetDrawDIBRect(300, 100, 0, 0, 400, 200, 0, 50, 200, 100), (Rect{0, 100, 400, 200}));
}

TEST(SheetComposition, OneAndAHalfSheetsWithoutAndWithCentring)
{
    for (const bool centre : {false, true}) {
        PosterFixture f(Page(400, 200));
        PosterLayout& l = f.layout;
        l.TakeOverPicture(ColumnPicture(300, 100));
        PictureOnly(l);
        l.KlrandCheck.SetChecked(false);
        l.NotVerzCheck.SetChecked(false);
        l.ZentrCheck.SetChecked(centre);
        l.BreitEd.SetValue(1.5);
        l.HochEd.SetValue(1);
        ASSERT_EQ(l.PagesX, 2);
        Sheet left(400, 200), right(400, 200);
        ComposeSheet(left.dc, MakePosterPlan(l), 0, 0, 400, 200);
        ComposeSheet(right.dc, MakePosterPlan(l), 1, 0, 400, 200);
        if (!centre) {
            // Left sheet: columns 0..199 over the whole width; right sheet: 200..299 in its left half.
            EXPECT_EQ(ColumnAt(left.dc, 0, 10), 0);
            EXPECT_EQ(ColumnAt(left.dc, 399, 10), 199);
            EXPECT_EQ(ColumnAt(right.dc, 0, 10), 200);
            EXPECT_EQ(ColumnAt(right.dc, 199, 10), 299);
            EXPECT_EQ(right.dc.GetPixel(200, 10), kWhite);
            EXPECT_EQ(right.dc.GetPixel(399, 10), kWhite);
        } else {
            // Each sheet is blank on its outer quarter and carries half of the picture.
            EXPECT_EQ(left.dc.GetPixel(99, 10), kWhite);
            EXPECT_EQ(ColumnAt(left.dc, 100, 10), 0);
            EXPECT_EQ(ColumnAt(left.dc, 399, 10), 149);
            EXPECT_EQ(ColumnAt(right.dc, 0, 10), 150);
            EXPECT_EQ(ColumnAt(right.dc, 299, 10), 299);
            EXPECT_EQ(right.dc.GetPixel(300, 10), kWhite);
        }
    }
}

TEST(SheetComposition, PrintedGlueStripContinuesThePictureWhileLinesStayAtTheArea)
{
    PosterFixture f(Page(400, 400));
    PosterLayout& l = f.layout;
    l.TakeOverPicture(ColumnPicture(300, 300));
    l.NotVerzCheck.SetChecked(false);
    l.NoKlRCheck.SetChecked(false);
    l.CutHintsCheck.SetChecked(false);
    l.KrandxlEd.SetValue(10);
    l.KrandylEd.SetValue(10);
    l.BreitEd.SetValue(2);
    l.HochEd.SetValue(2);
    const int sheetW = 360; // 90 % of 400
    for (const bool printGlue : {false, true}) {
        l.KlPrintCheck.SetChecked(printGlue);
        Sheet s(400, 400);
        ComposeSheet(s.dc, MakePosterPlan(l), 0, 0, 400, 400);
        // Inside the glue strip, away from the lines.
        const COLORREF strip = s.dc.GetPixel(380, 100);
        if (printGlue)
            EXPECT_EQ(ColumnAt(s.dc, 380, 100), 380 * 150 / 360) << "picture under the glue strip";
        else
            EXPECT_EQ(strip, kWhite);
        // Glue line (dash-dot) at the right edge of the picture area: its first dash is black.
        EXPECT_EQ(s.dc.GetPixel(sheetW - 1, 0), kBlack);
        EXPECT_EQ(s.dc.GetPixel(sheetW - 2, 0), kBlack);
        EXPECT_NE(s.dc.GetPixel(sheetW - 3, 0), kBlack);
    }
}

TEST(SheetComposition, LineCountsAndEdges)
{
    PosterFixture f(Page(300, 300));
    PosterLayout& l = f.layout;
    l.TakeOverPicture(MakePicture(100, 100, 24, [](int, int) { return RGB(200, 200, 200); }));
    l.NotVerzCheck.SetChecked(false);
    l.CutHintsCheck.SetChecked(false);
    l.KlrandCheck.SetChecked(false); // the picture area is the whole page
    l.BreitEd.SetValue(3);
    l.HochEd.SetValue(3);
    // Black pixels in the first dot of each line position, counted across the edge.
    auto topLines = [](const BitmapDevice& dc) {
        int n = 0;
        for (int y = 0; y < 8; ++y)
            n += dc.GetPixel(8, y) == kBlack; // x = 8 lies in the second dot (6..8)
        return n;
    };
    auto leftLines = [](const BitmapDevice& dc) {
        int n = 0;
        for (int x = 0; x < 8; ++x)
            n += dc.GetPixel(x, 8) == kBlack;
        return n;
    };
    auto bottomLines = [](const BitmapDevice& dc) {
        int n = 0;
        for (int y = 292; y < 300; ++y)
            n += dc.GetPixel(5, y) == kBlack; // first dash (0..8), right of the left cut lines
        return n;
    };
    auto rightLines = [](const BitmapDevice& dc) {
        int n = 0;
        for (int x = 292; x < 300; ++x)
            n += dc.GetPixel(x, 5) == kBlack; // below the top cut lines
        return n;
    };
    struct Case {
        bool doubled, noEdgeLines;
        int column, row;
        int top, left, bottom, right;
    };
    const Case cases[] = {
        {false, true, 1, 1, 2, 2, 2, 2},  // middle sheet: all four edges, 2 lines each
        {true, true, 1, 1, 4, 4, 4, 4},   // doubled
        {false, true, 0, 0, 0, 0, 2, 2},  // top-left: no top cut line, no left cut line
        {false, true, 2, 2, 2, 2, 0, 0},  // bottom-right: no bottom and no right glue line
        {false, false, 0, 0, 2, 2, 2, 2}, // lines at the poster edge wanted
    };
    for (const Case& c : cases) {
        l.DoppeltCheck.SetChecked(c.doubled);
        l.NoRandLinesCheck.SetChecked(c.noEdgeLines);
        Sheet s(300, 300);
        ComposeSheet(s.dc, MakePosterPlan(l), c.column, c.row, 300, 300);
        EXPECT_EQ(topLines(s.dc), c.top) << c.column << "," << c.row << " doubled " << c.doubled;
        EXPECT_EQ(leftLines(s.dc), c.left) << c.column << "," << c.row;
        EXPECT_EQ(bottomLines(s.dc), c.bottom) << c.column << "," << c.row;
        EXPECT_EQ(rightLines(s.dc), c.right) << c.column << "," << c.row;
    }
}

TEST(SheetComposition, HintsOnTheGlueStripsOnlyWhereTheyBelong)
{
    PosterFixture f(Page(400, 500));
    PosterLayout& l = f.layout;
    l.TakeOverPicture(MakePicture(200, 200, 24, [](int, int) { return RGB(200, 200, 200); }));
    l.NotVerzCheck.SetChecked(false);
    l.SchnittCheck.SetChecked(false);
    l.KlebeCheck.SetChecked(false);
    l.KrandxlEd.SetValue(10);
    l.KrandylEd.SetValue(10);
    l.BreitEd.SetValue(2);
    l.HochEd.SetValue(2);
    const int sheetW = 360, sheetH = 450;
    auto bottomHint = [&](const BitmapDevice& dc) { return CountDark(dc, 0, sheetH, sheetW, 500) > 100; };
    auto rightHint = [&](const BitmapDevice& dc) { return CountDark(dc, sheetW, 0, 400, sheetH) > 100; };
    {
        Sheet s(400, 500);
        ComposeSheet(s.dc, MakePosterPlan(l), 0, 0, 400, 500);
        EXPECT_TRUE(bottomHint(s.dc));
        EXPECT_TRUE(rightHint(s.dc));
    }
    {
        // Last column and row without glue strip at the poster edge: the rest of
        // the picture fills the strips, no hints. The 10 remaining columns take
        // 106 source columns' room, of which 105 exist: 396 of 400 pixels.
        Sheet s(400, 500);
        ComposeSheet(s.dc, MakePosterPlan(l), 1, 1, 400, 500);
        EXPECT_FALSE(bottomHint(s.dc));
        EXPECT_FALSE(rightHint(s.dc));
        EXPECT_EQ(s.dc.GetPixel(395, 10), RGB(200, 200, 200));
        EXPECT_EQ(s.dc.GetPixel(396, 10), kWhite);
        EXPECT_EQ(s.dc.GetPixel(10, 494), RGB(200, 200, 200));
    }
    {
        // Top-right sheet: its right edge is the poster edge, its bottom strip is glued over.
        Sheet s(400, 500);
        ComposeSheet(s.dc, MakePosterPlan(l), 1, 0, 400, 500);
        EXPECT_TRUE(bottomHint(s.dc));
        EXPECT_FALSE(rightHint(s.dc));
    }
    {
        // With glue strips at the edge too, every sheet carries both hints.
        l.NoKlRCheck.SetChecked(false);
        Sheet s(400, 500);
        ComposeSheet(s.dc, MakePosterPlan(l), 1, 1, 400, 500);
        EXPECT_TRUE(bottomHint(s.dc));
        EXPECT_TRUE(rightHint(s.dc));
        EXPECT_EQ(s.dc.GetPixel(399, 10), kWhite);
    }
    EXPECT_EQ(GlueHint(0, 0), "Rand für Klebstoff, NICHT abschneiden (Blatt: 0;0)");
    EXPECT_EQ(GlueHint(3, 12), "Rand für Klebstoff, NICHT abschneiden (Blatt: 3;12)");
}

TEST(SheetComposition, ZeroGlueMarginShowsNoHints)
{
    PosterFixture f(Page(400, 500));
    PosterLayout& l = f.layout;
    l.TakeOverPicture(MakePicture(200, 200, 24, [](int, int) { return RGB(200, 200, 200); }));
    l.NotVerzCheck.SetChecked(false);
    l.KrandxlEd.SetValue(0);
    l.KrandylEd.SetValue(0);
    l.BreitEd.SetValue(2);
    l.HochEd.SetValue(2);
    Sheet withHints(400, 500), without(400, 500);
    ComposeSheet(withHints.dc, MakePosterPlan(l), 0, 0, 400, 500);
    l.CutHintsCheck.SetChecked(false);
    ComposeSheet(without.dc, MakePosterPlan(l), 0, 0, 400, 500);
    for (int y = 0; y < 500; ++y)
        for (int x = 0; x < 400; ++x)
            ASSERT_EQ(withHints.dc.GetPixel(x, y), without.dc.GetPixel(x, y)) << x << "," << y;
}

TEST(SheetComposition, PrintOrderNumbersSheets)
{
    PosterFixture f(Page(400, 400));
    PosterLayout& l = f.layout;
    l.NotVerzCheck.SetChecked(false);
    l.BreitEd.SetValue(3);
    l.HochEd.SetValue(2);
    using P = SheetPosition;
    const PosterPlan rowWise = MakePosterPlan(l);
    EXPECT_EQ(SheetsInPrintOrder(rowWise), (std::vector<P>{{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}}));
    l.PrintOrder.SetChecked(1, true);
    const PosterPlan columnWise = MakePosterPlan(l);
    EXPECT_EQ(SheetsInPrintOrder(columnWise), (std::vector<P>{{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}}));
    EXPECT_EQ(SheetInPrintOrder(columnWise, 3), P(1, 0));
    EXPECT_EQ(SheetInPrintOrder(rowWise, 4), P(0, 1));
    EXPECT_EQ(SheetInPrintOrder(columnWise, 6), P(2, 1));
    EXPECT_FALSE(SheetInPrintOrder(columnWise, 0));
    EXPECT_FALSE(SheetInPrintOrder(columnWise, 7));
}

// The plan is a copy: later changes of the window's controls do not reach a
// plan already made (a print job in progress keeps its poster).
TEST(PosterPlan, IsAValueTakenFromTheLayout)
{
    PosterFixture f(Page(400, 400));
    PosterLayout& l = f.layout;
    l.TakeOverPicture(WhitePage(40, 30));
    l.NotVerzCheck.SetChecked(false);
    l.BreitEd.SetValue(2.5);
    l.HochEd.SetValue(1.5);
    l.KrandxlEd.SetValue(7);
    l.ToggleSkipped(1, 1);
    l.PrintWhich.SetChecked(1, true);
    const PosterPlan plan = MakePosterPlan(l);
    EXPECT_EQ(plan.PagesX, 3);
    EXPECT_EQ(plan.PagesY, 2);
    EXPECT_EQ(plan.SheetsW, 2.5);
    EXPECT_EQ(plan.SheetsH, 1.5);
    EXPECT_EQ(plan.Gx, 7);
    EXPECT_TRUE(plan.IsSkipped(1, 1));
    EXPECT_FALSE(plan.IsSkipped(0, 1));
    EXPECT_TRUE(plan.LeaveOutSkipped);
    EXPECT_EQ(plan.Picture.Bits, l.Picture.Bits);
    l.ToggleSkipped(1, 1);
    l.BreitEd.SetValue(4);
    EXPECT_TRUE(plan.IsSkipped(1, 1));
    EXPECT_EQ(plan.PagesX, 3);
}

TEST(PosterPreview, SkippedSheetsGetARedCross)
{
    PosterFixture f(Page(4000, 6000));
    PosterLayout& l = f.layout;
    l.TakeOverPicture(MakePicture(200, 200, 24, [](int, int) { return RGB(0, 0, 255); }));
    l.FormSizeChanged(418, 1000);
    l.NotVerzCheck.SetChecked(false);
    l.BreitEd.SetValue(2);
    l.HochEd.SetValue(2);
    l.ToggleSkipped(0, 1);
    TDib box = MakePicture(l.PreviewWidth, l.PreviewHeight, 24, [](int, int) { return RGB(128, 128, 128); });
    BitmapDevice dc(box);
    PaintPreview(dc, MakePosterPlan(l), PreviewBoxOf(l));
    const auto c = *ComputePreviewCells(MakePosterPlan(l), PreviewBoxOf(l));
    const Rect kept = PreviewCellFrame(MakePosterPlan(l), c, 0, 0), skipped = PreviewCellFrame(MakePosterPlan(l), c, 0, 1);
    EXPECT_EQ(dc.GetPixel(kept.left + 5, kept.top + 20), RGB(0, 0, 255));
    // The switched-off cell: white frame, both diagonals red, no picture.
    EXPECT_EQ(dc.GetPixel(skipped.left, skipped.top), RGB(255, 0, 0));
    EXPECT_EQ(dc.GetPixel(skipped.right - 1, skipped.top), RGB(255, 0, 0));
    EXPECT_GT(CountColour(dc, RGB(255, 0, 0), skipped.left, skipped.top, skipped.right, skipped.bottom),
              skipped.bottom - skipped.top);
    EXPECT_EQ(CountColour(dc, RGB(0, 0, 255), skipped.left, skipped.top, skipped.right, skipped.bottom), 0);
    EXPECT_EQ(dc.GetPixel(skipped.left + 1, skipped.top + 10), kWhite);
    EXPECT_EQ(dc.GetPixel(5, 5), RGB(128, 128, 128)); // outside the cells
}
