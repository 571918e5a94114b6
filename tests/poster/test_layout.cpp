/*
 * Tests of the poster layout's coupled size fields and of its preview grid. Each test builds a
 * PosterFixture from printer quantities, then sets controls such as BreitEd, HochEd, the
 * millimetre fields and the check boxes. Their change handlers recompute SheetsW, SheetsH, PagesX,
 * PagesY and the shown texts, which the test reads back. Every case gets a fresh fixture so that
 * WidthLast, the ticks and the picture of one case cannot leak into the next. Preview tests call
 * FormSizeChanged first, then derive cells from MakePosterPlan and PreviewBoxOf, and send clicks
 * through VorschauBoxMouseDown.
 */
#include "poster/preview.h"
#include "poster_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

using namespace tapetra;
using namespace tapetra::test;

// Pins the state of a fresh fixture before any picture is taken over. Later tests flip these
// defaults, so changing one here shifts their expected numbers.
TEST(PosterLayout, StartValues)
{
    PosterFixture f(Page(4800, 6800));
    const PosterLayout& l = f.layout;
    EXPECT_EQ(l.ImgW(), 320);
    EXPECT_EQ(l.ImgH(), 200);
    EXPECT_EQ(l.PagesX, 1);
    // The width field shows eight decimals, so one sheet reads as 1.00000000.
    EXPECT_EQ(l.BreitEd.Text(), "1.00000000");
    EXPECT_TRUE(l.WidthLast);
    EXPECT_FALSE(l.InUpdate);
    EXPECT_TRUE(l.Options.OptKlrand && l.Options.OptNoKlR && l.Options.OptNotVerz && l.Options.OptSchnitt);
    EXPECT_FALSE(l.Options.OptUseAll || l.Options.OptKlPrint || l.Options.OptZentr || l.Options.OptKrShow);
    EXPECT_EQ(l.Gx(), 5);
    EXPECT_TRUE(l.ZeilenWeise());
    EXPECT_FALSE(l.LeaveOutSkipped());
    EXPECT_FALSE(l.RenderOwn());
}

TEST(PosterLayout, ColumnsAreTheSmallestWholeNumberNotBelowTheSheets)
{
    // PagesX is the ceiling of the typed sheets: 1.00000001 already needs a second column, while
    // 0.1 still takes one.
    const std::pair<double, int> cases[] = {{1.0, 1}, {1.00000001, 2}, {2.5, 3}, {0.1, 1}, {3.49, 4}, {100, 100}};
    for (const auto& [sheets, columns] : cases) {
        PosterFixture f(Page(4800, 6800));
        f.layout.BreitEd.SetValue(sheets);
        EXPECT_EQ(f.layout.SheetsW, sheets);
        EXPECT_EQ(f.layout.PagesX, columns) << sheets;
    }
}

TEST(PosterLayout, WholeSheetsRoundTheTypedWidthTiesToEven)
{
    const std::pair<double, double> cases[] = {{2.4, 2}, {0.4, 1}, {2.5, 2}, {3.5, 4}, {1.6, 2}};
    for (const auto& [typed, shown] : cases) {
        PosterFixture f(Page(4800, 6800));
        // Ticking UseAllCheck disables IncEd and forces a step of 1. Typed widths are then rounded
        // half to even (2.5 gives 2, 3.5 gives 4), and 0.4 shows as 1 rather than 0.
        f.layout.UseAllCheck.SetChecked(true);
        EXPECT_FALSE(f.layout.IncEd.Enabled());
        EXPECT_EQ(f.layout.BreitEd.Step(), 1.0);
        f.layout.BreitEd.SetValue(typed);
        EXPECT_EQ(f.layout.BreitEd.Value(), shown) << typed;
        EXPECT_EQ(f.layout.SheetsW, shown) << typed;
        EXPECT_EQ(f.layout.PagesX, static_cast<int>(shown)) << typed;
    }
    PosterFixture f(Page(4800, 6800));
    // Without UseAllCheck the increment field stays enabled, and its value becomes BreitEd's step.
    f.layout.IncEd.SetValue(0.25);
    EXPECT_EQ(f.layout.BreitEd.Step(), 0.25);
    EXPECT_TRUE(f.layout.IncEd.Enabled());
}

TEST(PosterLayout, KeepingTheAspectGivesTheHeightInSheets)
{
    // Sheet area 4000 x 5700 (no glue margin), 400 x 300 picture, 2 sheets wide.
    PosterFixture f(Page(4000, 5700));
    PosterLayout& l = f.layout;
    l.TakeOverPicture(WhitePage(400, 300));
    // With both boxes off, no glue strip enters the aspect formula, so height = width * imgH /
    // imgW * sheetW / sheetH.
    l.KlrandCheck.SetChecked(false);
    l.NoKlRCheck.SetChecked(false);
    l.BreitEd.SetValue(2);
    EXPECT_EQ(l.HochEd.Text(), "1.05263158"); // 2 * 300 / 400 * 4000 / 5700
    EXPECT_DOUBLE_EQ(l.SheetsH, 1.05263158);
    // 1.05263158 sheets exceed one, so PagesY rounds up to 2.
    EXPECT_EQ(l.PagesY, 2);
    // Millimetres with 25.39995 per inch: 2 * 4000 / 600 in and 1.05263158 * 5700 / 600 in.
    EXPECT_EQ(l.BreitmmED.Value(), 339);
    EXPECT_EQ(l.HochmmED.Value(), 254);
    EXPECT_EQ(l.MMBar.Text(), "Größe ca: 339 mm x 254 mm");
    // And back from the height.
    l.HochEd.SetValue(3);
    // Typing the height makes it the side edited last, so WidthLast drops and the width is derived
    // from it. 5.7 sheets need 6 columns.
    EXPECT_FALSE(l.WidthLast);
    EXPECT_EQ(l.BreitEd.Text(), "5.70000000"); // 400 * 3 / 300 * 5700 / 4000
    EXPECT_EQ(l.PagesX, 6);
}

TEST(PosterLayout, MillimetresUse25Point39995PerInch)
{
    // A 1-inch sheet at 254 dpi: 2.5 sheets are 63.499875 mm -> 63 (25.4 would give 63.5 -> 64).
    PosterFixture f(Page(254, 254, 254));
    PosterLayout& l = f.layout;
    l.KlrandCheck.SetChecked(false);
    l.NoKlRCheck.SetChecked(false);
    // With these three boxes off, the millimetres are the sheets times the sheet width alone,
    // which the expected 63 assumes.
    l.NotVerzCheck.SetChecked(false);
    l.BreitEd.SetValue(2.5);
    EXPECT_EQ(l.BreitmmED.Value(), 63);
}

TEST(PosterLayout, PaperTextsUse297Over3510Per300Dots)
{
    PrinterQuantities q;
    // The margins come from the differences between the physical size, the printable size and the
    // offsets.
    q.PhysW = 2480, q.PhysH = 3508, q.PageWidth = 2400, q.PageHeight = 3400, q.OffX = 30, q.OffY = 60;
    q.dpiX = q.dpiY = 300;
    PosterFixture f(q);
    const PosterLayout& l = f.layout;
    EXPECT_EQ(l.Edit6.Text(), "209.85 x 296.83 mm"); // 2480 * 297 / 3510 and 3508 * 297 / 3510
    // Each text converts dots at 297 / 3510 mm per dot: 60 * 297 / 3510 = 5.077, shown as 5.08.
    EXPECT_EQ(l.Edit7.Text(), "5.08 mm");             // top: 60
    EXPECT_EQ(l.Edit8.Text(), "2.54 mm");             // left: 30
    EXPECT_EQ(l.Edit9.Text(), "4.23 mm");             // right: 2480 - 2400 - 30 = 50
    EXPECT_EQ(l.Edit10.Text(), "4.06 mm");            // bottom: 3508 - 3400 - 60 = 48
    EXPECT_EQ(l.Edit1.Text(), "10.15 mm");            // 5 % of 2400 = 120
    EXPECT_EQ(l.Edit2.Text(), "14.38 mm");            // 5 % of 3400 = 170
    // Raising the horizontal glue percent to 10 doubles the strip: 10 % of 2400 = 240 dots, and
    // 240 * 297 / 3510 = 20.31 mm.
    f.layout.KrandxlEd.SetValue(10);
    EXPECT_EQ(l.Edit1.Text(), "20.31 mm");
}

TEST(PosterLayout, GlueMarginOffKeepsTheEdgeAdjustment)
{
    PosterFixture f(Page(4000, 5700));
    PosterLayout& l = f.layout;
    l.TakeOverPicture(WhitePage(400, 300));
    l.KlrandCheck.SetChecked(false);
    // The dependent controls are disabled but keep their ticks.
    EXPECT_FALSE(l.NoKlRCheck.Enabled());
    EXPECT_TRUE(l.NoKlRCheck.Checked());
    EXPECT_FALSE(l.KlPrintCheck.Enabled() || l.CutHintsCheck.Enabled() || l.KrandxlEd.Enabled() ||
                 l.KrandylEd.Enabled() || l.Edit1.Enabled() || l.Edit2.Enabled());
    EXPECT_TRUE(l.KlebeCheck.Enabled());
    l.BreitEd.SetValue(2);
    // effW = 2 + 5 / 2 / 100; height minus 5 / PagesY / 100: with PagesY = 1
    // as before the step that gives 1.0158 sheets, two rows, and with two rows
    // 1.0408, which stays at two rows.
    const double expect = 300 * 2.025 / 400 * 4000 / 5700 - 5.0 / 2 / 100;
    EXPECT_NEAR(l.SheetsH, expect, 1e-8);
    // Millimetres add the edge strip: Round((2 * 4000 + 200) * 25.39995 / 600).
    EXPECT_EQ(l.BreitmmED.Value(), 347);
    l.KlrandCheck.SetChecked(true);
    // Ticking the glue margin again re-enables the dependent box.
    EXPECT_TRUE(l.NoKlRCheck.Enabled());
}

TEST(PosterLayout, TypingMillimetresNeverRewritesTheFieldBeingTyped)
{
    PosterFixture f(Page(4800, 6800));
    PosterLayout& l = f.layout;
    l.TakeOverPicture(WhitePage(400, 300));
    // A typed millimetre value stays exactly as typed. The sheets are derived from it, and the
    // other millimetre field is written back in whole millimetres.
    l.BreitmmED.SetValue(500.123);
    EXPECT_EQ(l.BreitmmED.Value(), 500.123);
    // MmWidthEditing reads false again once SetValue has returned.
    EXPECT_FALSE(l.MmWidthEditing);
    // BreitEd from millimetres: (500.123 * 600 / 25.39995 - 240) / 4560.
    EXPECT_NEAR(l.BreitEd.Value(), (500.123 * 600 / 25.39995 - 240) / 4560, 5e-9);
    EXPECT_GT(l.HochEd.Value(), 1.0); // followed the width
    const double heightMm = l.HochmmED.Value();
    EXPECT_EQ(heightMm, std::round(heightMm)); // written by the program: whole millimetres
    // The bar rounds the typed 500.123 to 500.
    EXPECT_EQ(l.MMBar.Text(), "Größe ca: 500 mm x " + std::to_string(static_cast<long long>(heightMm)) + " mm");

    l.HochmmED.SetValue(777.5);
    EXPECT_EQ(l.HochmmED.Value(), 777.5);
    EXPECT_FALSE(l.WidthLast);
    // Typing the height in millimetres turns WidthLast off. The width field is then written by the
    // program, so it holds whole millimetres.
    EXPECT_EQ(l.BreitmmED.Value(), std::round(l.BreitmmED.Value()));
}

TEST(PosterLayout, ValuesWrittenByTheProgramStayInTheirRanges)
{
    PosterFixture f(Page(4800, 6800));
    PosterLayout& l = f.layout;
    // At 50 sheets wide this picture would need about 14118 sheets high (50 * 4000 / 10 * 4800 /
    // 6800). HochEd clamps that to 100, and SheetsH and PagesY follow the clamped value.
    l.TakeOverPicture(WhitePage(10, 4000)); // very tall picture
    l.BreitEd.SetValue(50);
    EXPECT_EQ(l.HochEd.Value(), 100); // limited when written and read back
    EXPECT_EQ(l.SheetsH, 100);
    EXPECT_EQ(l.PagesY, 100);
    l.BreitEd.SetValue(-3);
    // A negative width is raised to the field's minimum of 0.1.
    EXPECT_EQ(l.BreitEd.Value(), 0.1);
}

TEST(PosterLayout, OrientationSwapsThePrinterQuantities)
{
    PrinterQuantities q = Page(4800, 6800, 600, 50);
    // A dpiY that differs from dpiX makes the swap of the resolutions visible.
    q.dpiY = 300;
    PosterFixture f(q);
    f.layout.HochQuerBtnClick();
    const PrinterQuantities r = f.layout.Quantities();
    EXPECT_EQ(r.PageWidth, 6800);
    EXPECT_EQ(r.PageHeight, 4800);
    EXPECT_EQ(r.dpiX, 300);
    EXPECT_EQ(r.dpiY, 600);
    // The paper text follows the swap, and each dimension is converted with its own resolution.
    EXPECT_EQ(f.layout.Edit6.Text(), PaperMm(6900, 300) + " x " + PaperMm(4900, 600) + " mm");
}

TEST(PosterLayout, NewPictureResetsTheWidthToOneSheet)
{
    PosterFixture f(Page(4800, 6800));
    PosterLayout& l = f.layout;
    l.BreitEd.SetValue(3);
    // Taking over a picture resets the width to one sheet and WidthLast to true, whatever was
    // typed before.
    l.TakeOverPicture(WhitePage(100, 100));
    EXPECT_EQ(l.BreitEd.Value(), 1.0);
    EXPECT_EQ(l.PagesX, 1);
    EXPECT_TRUE(l.WidthLast);
}

TEST(PosterLayout, QualityRating)
{
    // 1000 pixels over 3 sheets of 4800 pixels at 600 dpi: 1000 / 24 in = 41 DPI.
    PosterFixture f(Page(4800, 6800));
    f.layout.TakeOverPicture(WhitePage(1000, 500));
    f.layout.BreitEd.SetValue(3);
    // 1000 / 24 is 41.67 but shows as 41, so the rating is cut, not rounded.
    EXPECT_EQ(f.layout.WertungMemo(), "Die Qualität beträgt 41 DPI");
}

TEST(PosterLayout, ZweihochDoubles)
{
    EXPECT_EQ(zweihoch(0), 1);
    EXPECT_EQ(zweihoch(24), 16777216);
    // 2 to the 40th checks that the result does not overflow 32 bits.
    EXPECT_EQ(zweihoch(40), 1099511627776LL);
}

// --- the preview grid -----------------------------------------------------------

TEST(PosterPreview, CellsFitTheWidthOrElseTheHeight)
{
    PosterFixture f(Page(4000, 6000));
    PosterLayout& l = f.layout;
    l.TakeOverPicture(WhitePage(400, 300));
    // The box is 418 wide. The formulas below take 18 pixels off it first, leaving 400.
    l.FormSizeChanged(418, 1000);
    l.BreitEd.SetValue(2); // 2 x 1 sheets
    auto c = ComputePreviewCells(MakePosterPlan(l), PreviewBoxOf(l));
    ASSERT_TRUE(c);
    EXPECT_EQ(c->cellW, 198);                           // 400 div 2 - 2
    EXPECT_EQ(c->cellH, ((4000 / 2 - 20) * 6000 / 4000) / 10); // 297
    EXPECT_EQ(c->pictW, 188);                           // Round(95 * 198 / 100) = 188.1
    EXPECT_EQ(c->pictH, 282);                           // Round(95 * 297 / 100) = 282.15
    // The picture fills 95 % of a cell, and here the column step equals the picture width.
    EXPECT_EQ(c->stepW, c->pictW);
    // A short box: fit by height.
    l.FormSizeChanged(418, 200);
    c = ComputePreviewCells(MakePosterPlan(l), PreviewBoxOf(l));
    ASSERT_TRUE(c);
    EXPECT_EQ(c->cellH, (200 - 18) / l.PagesY - 2);
    EXPECT_EQ(c->cellW, (((200 - 18) * 10 / l.PagesY - 20) * 4000 / 6000) / 10);
}

TEST(PosterPreview, ClicksToggleTheHitSheetEdgesIncluded)
{
    PosterFixture f(Page(4000, 6000));
    PosterLayout& l = f.layout;
    l.TakeOverPicture(WhitePage(400, 300));
    l.FormSizeChanged(418, 1000);
    l.NotVerzCheck.SetChecked(false);
    l.BreitEd.SetValue(2);
    l.HochEd.SetValue(2);
    const auto c = *ComputePreviewCells(MakePosterPlan(l), PreviewBoxOf(l));
    const Rect second = PreviewCellFrame(MakePosterPlan(l), c, 1, 0);
    // Cells start 10 pixels into the box, and columns step by stepW plus a 2-pixel gap.
    EXPECT_EQ(second.left, 10 + c.stepW + 2);
    // The last column is as wide as a whole sheet (its glue strip shows picture).
    EXPECT_EQ(second.right - second.left, c.cellW);
    // The top-left corner and the bottom-right edge both hit the cell, so the frame's edges count
    // as inside. Each hit toggles skipping.
    EXPECT_TRUE(VorschauBoxMouseDown(l, second.left, second.top, true));
    EXPECT_TRUE(l.IsSkipped(1, 0));
    EXPECT_TRUE(VorschauBoxMouseDown(l, second.right, second.bottom - 1, true));
    EXPECT_FALSE(l.IsSkipped(1, 0));
    // Between the first and second column: no cell.
    EXPECT_FALSE(VorschauBoxMouseDown(l, 10 + c.stepW + 1, 20, true));
    // (5, 5) lies above and to the left of the first cell, which starts at 10.
    EXPECT_FALSE(PreviewHit(MakePosterPlan(l), PreviewBoxOf(l), 5, 5));
}

TEST(PosterPreview, ZoomClicksMultiplyAndDivideWithinRange)
{
    PosterFixture f(Page(4000, 6000));
    PosterLayout& l = f.layout;
    l.FormSizeChanged(418, 1000);
    // With PageBtn0Down false, clicks zoom instead of toggling sheets: true multiplies by 1.1,
    // false divides. The preview width is the box width times the zoom, rounded.
    l.PageBtn0Down = false;
    VorschauBoxMouseDown(l, 12, 12, true);
    EXPECT_DOUBLE_EQ(l.ZoomEd.Value(), 1.1);
    EXPECT_EQ(l.PreviewWidth, 460); // Round(418 * 1.1)
    VorschauBoxMouseDown(l, 12, 12, true);
    EXPECT_DOUBLE_EQ(l.ZoomEd.Value(), 1.21);
    VorschauBoxMouseDown(l, 12, 12, false);
    EXPECT_DOUBLE_EQ(l.ZoomEd.Value(), 1.1);
    for (int i = 0; i < 60; ++i)
        VorschauBoxMouseDown(l, 12, 12, true);
    // Sixty more steps would pass 10, so the zoom stops at its upper bound. No sheet was skipped
    // by these clicks.
    EXPECT_EQ(l.ZoomEd.Value(), 10);
    EXPECT_FALSE(l.IsSkipped(0, 0));
}

namespace {

// A snapshot of every field the size recomputation writes, compared as a whole so that any drift
// shows.
struct SizeFields {
    std::string breit, hoch, breitMm, hochMm, bar;
    int pagesX, pagesY;
    bool operator==(const SizeFields&) const = default;
};

SizeFields Fields(const PosterLayout& l)
{
    return {l.BreitEd.Text(), l.HochEd.Text(), l.BreitmmED.Text(), l.HochmmED.Text(), l.MMBar.Text(), l.PagesX, l.PagesY};
}

// Lets gtest print both snapshots when a comparison fails.
std::ostream& operator<<(std::ostream& out, const SizeFields& s)
{
    return out << s.breit << " x " << s.hoch << " sheets, " << s.breitMm << " x " << s.hochMm << " mm, " << s.pagesX
               << " x " << s.pagesY << ", \"" << s.bar << "\"";
}

// The returned optional is dereferenced without a check, so these tests rely on NamedPaper knowing
// A4.
PrinterQuantities A4() { return *NamedPaper("A4", 600, 5); }

} // namespace

// Without a glue margin at the poster's edge, the aspect lock subtracts a glue
// strip spread over the sheet count; recomputing must not move the size again.
TEST(PosterLayout, RecomputingTheSizeAgainChangesNothing)
{
    struct Case {
        int imgW, imgH;
        bool byWidth;
        double sheets;
        int glueX, glueY;
        bool klrand, noKlR, useAll;
    };
    const Case cases[] = {
        {3840, 2400, true, 3, 5, 5, true, true, false},  {1421, 2020, true, 1, 5, 5, true, true, false},
        {2020, 1421, false, 1, 5, 5, true, true, false}, {1000, 1000, true, 2.5, 10, 10, true, true, false},
        {1000, 1000, true, 2.5, 0, 0, true, true, false}, {3000, 2000, false, 1.99, 10, 3, true, true, false},
        {3000, 2000, true, 4, 7, 7, false, true, false},  {3000, 2000, true, 4, 7, 7, true, false, false},
        {500, 4000, true, 1, 10, 10, true, true, true},   {4000, 500, false, 1, 10, 10, true, true, true},
    };
    // The glue values and boxes are set before the picture, because taking over a picture resets
    // the width.
    for (const Case& c : cases) {
        PosterFixture f(A4());
        PosterLayout& l = f.layout;
        l.KrandxlEd.SetValue(c.glueX);
        l.KrandylEd.SetValue(c.glueY);
        l.KlrandCheck.SetChecked(c.klrand);
        l.NoKlRCheck.SetChecked(c.noKlR);
        l.UseAllCheck.SetChecked(c.useAll);
        l.TakeOverPicture(WhitePage(c.imgW, c.imgH));
        (c.byWidth ? l.BreitEd : l.HochEd).SetValue(c.sheets);
        const SizeFields first = Fields(l);
        // Recomputing from the current values must leave every field in place, and so must a round
        // trip of KrShowCheck.
        l.by_anpassen();
        EXPECT_EQ(Fields(l), first) << c.imgW << "x" << c.imgH << " at " << c.sheets;
        l.KrShowCheck.SetChecked(true);
        l.KrShowCheck.SetChecked(false);
        EXPECT_EQ(Fields(l), first) << "after showing the glue margin: " << c.imgW << "x" << c.imgH;
    }
}

// Two sizes can both be stable; which one is found depends on the count the
// step starts from, as with the window.
TEST(PosterLayout, SizeSettlesFromTheCountBeforeTheStep)
{
    PosterFixture f(A4());
    PosterLayout& l = f.layout;
    l.TakeOverPicture(WhitePage(3840, 2400));
    l.BreitEd.SetValue(3);
    // Kept to check that the height survives the KrShowCheck round trip below.
    const std::string height = l.HochmmED.Text();
    // 1.2637 sheets high from one row before the step make two rows; with two
    // rows the height is 1.2887 sheets, 366 mm, and stays there.
    EXPECT_TRUE(l.MMBar.Text().ends_with(" x 366 mm")) << l.MMBar.Text();
    l.KrShowCheck.SetChecked(true);
    l.KrShowCheck.SetChecked(false);
    EXPECT_EQ(l.HochmmED.Text(), height);

    PosterFixture g(A4());
    g.layout.TakeOverPicture(WhitePage(1421, 2020));
    g.layout.BreitEd.SetValue(1);
    EXPECT_EQ(g.layout.HochEd.Text(), "0.99026239");
    EXPECT_EQ(g.layout.PagesY, 1);
    // Stepping to 2 and back to 1 starts from two rows. The stable size found is then 1.01526239
    // with two rows instead of 0.99026239 with one; the 0.025 between them is 5 / 2 / 100.
    g.layout.BreitEd.SetValue(2);
    g.layout.BreitEd.SetValue(1);
    EXPECT_EQ(g.layout.HochEd.Text(), "1.01526239");
    EXPECT_EQ(g.layout.PagesY, 2);
    // by_anpassen keeps that second stable size rather than returning to the first.
    g.layout.by_anpassen();
    EXPECT_EQ(g.layout.HochEd.Text(), "1.01526239");
}
