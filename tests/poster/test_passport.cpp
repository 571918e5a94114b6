// Passport photo pages: the layout of the cells, the tab's controls with the
// aspect coupling, the preview, printing and the page saved as a picture.
#include "poster/passport_page.h"
#include "poster/passport_preview.h"
#include "poster/passport_print.h"
#include "poster/passport_sheet.h"
#include "poster_fixture.h"
#include "raster/device/bitmap_device.h"
#include "raster/files/dibfile.h"
#include "support/files.h"
#include "support/recording_messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <ostream>
#include <tuple>
#include <vector>

using namespace tapetra;
using namespace tapetra::test;

namespace tapetra {
void PrintTo(const PassPageCount& c, std::ostream* os)
{
    *os << "{positions " << c.positions << ", drawn " << c.drawn << ", columns " << c.columns << ", rows " << c.rows
        << "}";
}
} // namespace tapetra

namespace {

const COLORREF kWhite = RGB(255, 255, 255);
// The 2 x 2 picture drawn into every cell: scaled, each colour fills a quarter of the cell.
const COLORREF kQuarter[2][2] = {{RGB(200, 0, 0), RGB(0, 160, 0)}, {RGB(0, 0, 220), RGB(230, 210, 0)}};

TDib Quarters() { return MakePicture(2, 2, 24, [](int x, int y) { return kQuarter[y][x]; }); }

struct Cell {
    int x, y;
};

// A white page with the quartered picture in each 100 x 150 cell given.
TDib ExpectedPage(int w, int h, const std::vector<Cell>& cells)
{
    return MakePicture(w, h, 24, [&](int x, int y) {
        for (const Cell& c : cells)
            if (x >= c.x && x < c.x + 100 && y >= c.y && y < c.y + 150)
                return kQuarter[(y - c.y) / 75][(x - c.x) / 50];
        return kWhite;
    });
}

bool SamePixels(const TDib& a, const TDib& b)
{
    return DibImageSize(a) == DibImageSize(b) && std::memcmp(a.Bits, b.Bits, DibImageSize(a)) == 0;
}

bool AllWhite(const TDib& page)
{
    for (int y = 0; y < DibHeight(page); ++y)
        for (int x = 0; x < DibWidth(page); ++x)
            if (getpixel(page, x, y) != kWhite)
                return false;
    return true;
}

// 100 x 150 pixel cells on a 1000 x 800 page, margin 50 | 40 (5 %), spacing 10 | 8 (1 %).
PassLayout SmallCells()
{
    PassLayout l;
    l.pw = 100;
    l.ph = 150;
    l.s = 0.01;
    l.r = 0.05;
    return l;
}

// Every cell of that page: columns while the cell ends at 950 or before,
// rows while it ends at 760 or before.
std::vector<Cell> AllSmallCells(int across = 8, int down = 4)
{
    const int xs[] = {50, 160, 270, 380, 490, 600, 710, 820};
    const int ys[] = {40, 198, 356, 514};
    std::vector<Cell> cells;
    for (int j = 0; j < down; ++j)
        for (int i = 0; i < across; ++i)
            cells.push_back({xs[i], ys[j]});
    return cells;
}

struct Drawn {
    TDib page;
    PassPageCount count;
};

Drawn Draw(const PassLayout& layout, PassMode mode = PassMode::Output, int total = 0, const ProgressFn& progress = {})
{
    Drawn d{WhitePage(1000, 800), {}};
    BitmapDevice dc(d.page);
    d.count = PrintPassPage(&dc, Quarters(), 0, 0, 1000, 800, layout, mode, total, progress);
    return d;
}

} // namespace

TEST(PassportPage, CellsGoRightWhileOutOfTheMarginThenDown)
{
    for (const PassMode mode : {PassMode::Output, PassMode::Preview}) {
        const Drawn d = Draw(SmallCells(), mode);
        EXPECT_EQ(d.count, (PassPageCount{32, 32, 8, 4}));
        EXPECT_TRUE(SamePixels(d.page, ExpectedPage(1000, 800, AllSmallCells())));
    }
    // Counting alone gives the same figures.
    EXPECT_EQ(PrintPassPage(nullptr, Quarters(), 0, 0, 1000, 800, SmallCells(), PassMode::Output),
              (PassPageCount{32, 32, 8, 4}));
}

TEST(PassportPage, TheRectangleIsMovedAndItsOwnSizeGivesMarginAndSpacing)
{
    TDib page = WhitePage(1040, 830);
    BitmapDevice dc(page);
    const PassPageCount c = PrintPassPage(&dc, Quarters(), 30, 20, 1030, 820, SmallCells(), PassMode::Output);
    EXPECT_EQ(c, (PassPageCount{32, 32, 8, 4}));
    std::vector<Cell> moved = AllSmallCells();
    for (Cell& cell : moved) {
        cell.x += 30;
        cell.y += 20;
    }
    EXPECT_TRUE(SamePixels(page, ExpectedPage(1040, 830, moved)));
}

TEST(PassportPage, CountLimitDrawsTheFirstCellsButCountsEveryPositionForTheProgress)
{
    PassLayout l = SmallCells();
    l.limited = true;
    l.across = 2;
    l.down = 2;
    std::vector<int> progress;
    const Drawn d = Draw(l, PassMode::Output, 32, [&](int p) { progress.push_back(p); });
    EXPECT_EQ(d.count, (PassPageCount{32, 4, 8, 4}));
    EXPECT_TRUE(SamePixels(d.page, ExpectedPage(1000, 800, AllSmallCells(2, 2))));
    // 0 first, then one step per used position, drawn or not.
    ASSERT_EQ(progress.size(), 33u);
    EXPECT_EQ(progress.front(), 0);
    EXPECT_EQ(progress[1], 3);   // 1 * 100 div 32
    EXPECT_EQ(progress[16], 50); // 16 * 100 div 32
    EXPECT_EQ(progress.back(), 100);

    // A limit beyond the page draws every cell; without a count from a
    // preview there are no steps, and a stale smaller count stops at 100.
    l.across = 100;
    l.down = 100;
    progress.clear();
    EXPECT_EQ(Draw(l, PassMode::Output, 0, [&](int p) { progress.push_back(p); }).count.drawn, 32);
    EXPECT_EQ(progress, std::vector<int>{0});
    progress.clear();
    Draw(l, PassMode::Output, 10, [&](int p) { progress.push_back(p); });
    EXPECT_EQ(progress.back(), 100);
    // The preview reports no progress.
    progress.clear();
    Draw(l, PassMode::Preview, 32, [&](int p) { progress.push_back(p); });
    EXPECT_TRUE(progress.empty());
}

// A picture that does not fit between the margins is placed nowhere: not at
// the start of every later row reaching into the right margin or past the
// page's edge.
TEST(PassportPage, PicturesLargerThanTheSpaceBetweenTheMarginsLeaveThePageWhite)
{
    struct Case {
        const char* what;
        double pw, ph;
        PassPageCount count;
    };
    const Case cases[] = {
        {"exactly between the margins", 900, 150, {4, 4, 1, 4}},
        {"into the right margin", 901, 150, {}},
        {"past the page's right edge", 980, 150, {}},
        {"wider than the page", 1500, 150, {}},
        {"exactly between top and bottom margin", 100, 720, {8, 8, 8, 1}},
        {"into the bottom margin", 100, 721, {}},
        {"both", 2000, 2000, {}},
    };
    for (const Case& c : cases) {
        PassLayout l = SmallCells();
        l.pw = c.pw;
        l.ph = c.ph;
        const Drawn d = Draw(l);
        EXPECT_EQ(d.count, c.count) << c.what;
        EXPECT_EQ(AllWhite(d.page), c.count.positions == 0) << c.what;
    }
}

TEST(PassportPage, UnusableValuesPlaceNothingAndTinyCellsGetAPixel)
{
    struct Case {
        const char* what;
        PassLayout layout;
        double right, bottom;
        int positions;
    };
    auto with = [](double pw, double ph, double s) {
        PassLayout l = SmallCells();
        l.pw = pw;
        l.ph = ph;
        l.s = s;
        return l;
    };
    const Case cases[] = {
        {"negative spacing", with(100, 150, -0.01), 1000, 800, 0},
        {"no width of the page", with(100, 150, 0.01), 0, 800, 0},
        {"a page turned inside out", with(100, 150, 0.01), -1000, -800, 0},
        {"width not a number", with(std::nan(""), 150, 0.01), 1000, 800, 0},
        {"infinite height", with(100, HUGE_VAL, 0.01), 1000, 800, 0},
        // Far below a pixel without spacing: too many positions to lay out.
        {"specks without spacing", with(1e-9, 1e-9, 0), 1000, 800, 0},
        // Cells of no size take a pixel each: 82 across (50 + 11 k + 1 <= 950), 80 down (40 + 9 k + 1 <= 760).
        {"cells of no size", with(0, 0, 0.01), 1000, 800, 82 * 80},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PrintPassPage(nullptr, Quarters(), 0, 0, c.right, c.bottom, c.layout, PassMode::Output).positions,
                  c.positions)
            << c.what;
}

// --- the tab's controls ---------------------------------------------------------------------------

TEST(PassportSheet, DefaultsAndRangesOfTheControls)
{
    const TDib picture = Quarters();
    PassportSheet s(picture);
    EXPECT_EQ(s.Breit3ED.Value(), 35);
    EXPECT_EQ(s.Hoch3Ed.Value(), 45);
    EXPECT_EQ(s.SpaceED.Value(), 0.005);
    EXPECT_EQ(s.Rand3ED.Value(), 0.05);
    EXPECT_EQ(s.Zoom3ED.Value(), 1);
    EXPECT_TRUE(s.PassSVherCheck.Checked());
    EXPECT_FALSE(s.PassCountCheck());
    EXPECT_EQ(s.HorzPassEd.Value(), 2);
    EXPECT_EQ(s.VertPassEd.Value(), 2);
    EXPECT_EQ(s.PassQualEd.Value(), 96);
    // Values beyond a range stop at its end.
    s.PassSVherCheck.SetChecked(false);
    for (auto [field, low, high] : {std::tuple{&s.Breit3ED, 1.0, 1000.0}, std::tuple{&s.SpaceED, 0.005, 0.1},
                                     std::tuple{&s.Rand3ED, 0.01, 0.2}, std::tuple{&s.Zoom3ED, 0.1, 10.0},
                                     std::tuple{&s.HorzPassEd, 1.0, 100.0}, std::tuple{&s.PassQualEd, 10.0, 2880.0}}) {
        field->SetValue(-5);
        EXPECT_EQ(field->Value(), low);
        field->SetValue(1e9);
        EXPECT_EQ(field->Value(), high);
    }
}

TEST(PassportSheet, WidthAndHeightFollowThePicturesAspectInWholeMillimetres)
{
    const TDib picture = MakePicture(400, 300, 24, [](int, int) { return 0; });
    PassportSheet s(picture);
    int repaints = 0;
    s.OnPreviewChanged = [&] { ++repaints; };

    s.Breit3ED.SetValue(35); // unchanged: no handler runs
    EXPECT_EQ(repaints, 0);
    s.Breit3ED.SetValue(37);
    EXPECT_EQ(s.Hoch3Ed.Value(), 27); // 300 * 37 / 400 = 27.75
    EXPECT_EQ(s.Breit3ED.Value(), 37); // the height written does not couple back (400 * 27 / 300 = 36)
    EXPECT_EQ(repaints, 1);
    s.Hoch3Ed.SetValue(45);
    EXPECT_EQ(s.Breit3ED.Value(), 60); // 400 * 45 / 300
    s.Breit3ED.SetValue(35.5);
    EXPECT_EQ(s.Hoch3Ed.Value(), 26); // 26.625

    // Unticked: both sizes stand alone, the preview still repaints.
    s.PassSVherCheck.SetChecked(false);
    repaints = 0;
    s.Breit3ED.SetValue(50);
    s.Hoch3Ed.SetValue(20);
    EXPECT_EQ(s.Breit3ED.Value(), 50);
    EXPECT_EQ(s.Hoch3Ed.Value(), 20);
    EXPECT_EQ(repaints, 2);

    // The label ticks the box and couples from the width at once; clicked
    // again it unticks it and changes no size.
    s.RxLabel40Click();
    EXPECT_TRUE(s.PassSVherCheck.Checked());
    EXPECT_EQ(s.Hoch3Ed.Value(), 37); // 300 * 50 / 400 = 37.5
    s.RxLabel40Click();
    EXPECT_FALSE(s.PassSVherCheck.Checked());
    EXPECT_EQ(s.Breit3ED.Value(), 50);
    EXPECT_EQ(s.Hoch3Ed.Value(), 37);
}

TEST(PassportSheet, CoupledSizeBelowOneMillimetreStopsAtTheRange)
{
    const TDib strip = MakePicture(1000, 1, 24, [](int, int) { return 0; });
    PassportSheet s(strip);
    s.Breit3ED.SetValue(36);
    EXPECT_EQ(s.Hoch3Ed.Value(), 1); // 1 * 36 / 1000 truncates to 0
    s.Hoch3Ed.SetValue(2);
    EXPECT_EQ(s.Breit3ED.Value(), 1000); // 1000 * 2 / 1 = 2000
}

TEST(PassportSheet, EveryLayoutControlRepaintsThePreviewAndTheQualityTheOtherView)
{
    const TDib picture = Quarters();
    PassportSheet s(picture);
    int repaints = 0, quality = 0;
    s.OnPreviewChanged = [&] { ++repaints; };
    s.OnQualityChanged = [&] { ++quality; };
    s.SpaceED.SetValue(0.01);
    s.Rand3ED.SetValue(0.1);
    s.HorzPassEd.SetValue(3);
    s.VertPassEd.SetValue(4);
    s.PassWhich.SetChecked(1, true);  // PassCountCheckClick
    s.PassWhich.SetChecked(1, true);  // no change, no click
    s.PassWhich.SetChecked(0, true);  // CompletePageCheckClick
    EXPECT_EQ(repaints, 6);
    EXPECT_EQ(quality, 0);
    s.PassQualEd.SetValue(300);
    EXPECT_EQ(quality, 1);
    EXPECT_EQ(repaints, 6);

    // The zoom sizes the preview from its scroll box, rounded.
    s.FormSizeChanged(601, 401);
    s.Zoom3ED.SetValue(1.5);
    EXPECT_EQ(s.PreviewWidth, 902); // 901.5, ties to even
    EXPECT_EQ(s.PreviewHeight, 602);
    EXPECT_EQ(repaints, 8);
}

// --- A4 with the defaults ------------------------------------------------------------------------

namespace {

// A4 at 600 dpi with 5 mm unprintable on every side: 200 x 287 mm printable.
PrinterQuantities A4() { return *NamedPaper("A4", 600, 5); }

} // namespace

// On 200 mm: 10 mm margins leave 180 mm, 35 mm cells with 1 mm spacing fit
// five times (5 * 35 + 4 = 179). On 287 mm: 14.35 mm margins leave 258.3 mm,
// 45 mm cells with 1.435 mm spacing fit five times (231.74), six would not.
TEST(PassportSheet, DefaultsOnA4FitFiveByFiveOnThePageAndInThePreview)
{
    const TDib picture = Quarters();
    PassportSheet s(picture);
    const PrinterQuantities q = A4();
    const PassportPlan plan = MakePassportPlan(s, false);
    const PassLayout l = plan.LayoutAt(q.dpiX, q.dpiY);
    EXPECT_EQ(PrintPassPage(nullptr, picture, 0, 0, q.PageWidth, q.PageHeight, l, PassMode::Output),
              (PassPageCount{25, 25, 5, 5}));

    // The preview counts the same on a page of a few hundred pixels.
    for (const auto& [w, h] : {std::pair{620, 900}, std::pair{300, 430}, std::pair{900, 400}}) {
        TDib box = WhitePage(w, h);
        BitmapDevice dc(box);
        PassPreviewBox preview{w, h, h, 1};
        EXPECT_EQ(PaintPassPreview(dc, plan, q, preview), (PassPageCount{25, 25, 5, 5})) << w << " x " << h;
    }
}

TEST(PassportPreview, PageFitsTheBoxByWidthUnlessItWouldBeTooHigh)
{
    PrinterQuantities q = Page(4000, 6000, 600);
    // Width 600 - 20 = 580; height (10 * 580 * 6000 div 4000) div 10 = 870.
    EXPECT_EQ(PassPreviewPageSize(q, {600, 900, 900, 1}).cx, 580);
    EXPECT_EQ(PassPreviewPageSize(q, {600, 900, 900, 1}).cy, 870);
    // 870 is more than 1.0 * 800: by height, 900 - 20 = 880 and (10 * 880 * 4000 div 6000) div 10 = 586.
    EXPECT_EQ(PassPreviewPageSize(q, {600, 900, 800, 1}).cx, 586);
    EXPECT_EQ(PassPreviewPageSize(q, {600, 900, 800, 1}).cy, 880);
    // The zoom scales the client height compared with.
    EXPECT_EQ(PassPreviewPageSize(q, {600, 900, 800, 1.1}).cx, 580);
    EXPECT_EQ(PassPreviewPageSize(Page(0, 0), {600, 900, 900, 1}).cx, 0);

    // The page is white at (10, 10), the rest stays as it was.
    const TDib picture = Quarters();
    PassportSheet s(picture);
    TDib box = MakePicture(600, 900, 24, [](int, int) { return RGB(90, 90, 90); });
    BitmapDevice dc(box);
    PaintPassPreview(dc, MakePassportPlan(s, false), q, {600, 900, 900, 1});
    EXPECT_EQ(getpixel(box, 9, 9), RGB(90, 90, 90));
    EXPECT_EQ(getpixel(box, 10, 10), kWhite);
    EXPECT_EQ(getpixel(box, 589, 879), kWhite);
    EXPECT_EQ(getpixel(box, 590, 500), RGB(90, 90, 90));
    EXPECT_EQ(getpixel(box, 300, 880), RGB(90, 90, 90));
    // Too small a box shows no page and counts nothing.
    TDib tiny = MakePicture(15, 15, 24, [](int, int) { return RGB(90, 90, 90); });
    BitmapDevice tinyDc(tiny);
    EXPECT_EQ(PaintPassPreview(tinyDc, MakePassportPlan(s, false), q, {15, 15, 15, 1}).positions, 0);
    EXPECT_EQ(getpixel(tiny, 12, 12), RGB(90, 90, 90));
}

// --- printing and the saved page -------------------------------------------------------------------

namespace {

// A printer of one kind of page pictures, recording the calls; it can refuse to begin.
class PagePrinter : public PrintTarget {
public:
    explicit PagePrinter(const PrinterQuantities& q) : q_(q) {}
    PrinterQuantities Quantities() const override { return q_; }
    void SetTitle(const std::string& title) override { calls.push_back("title " + title); }
    bool BeginDoc() override
    {
        calls.push_back("begin");
        if (refuseBegin)
            return false;
        // Pages beyond a picture's size are drawn on in part.
        page = MakePicture(std::min(q_.PageWidth, 4000), std::min(q_.PageHeight, 4000), 24,
                           [](int, int) { return RGB(10, 20, 30); });
        DeviceCaps caps = BitmapDevice::MemoryCaps(q_.dpiX);
        caps.technology = Technology::RasterPrinter;
        device = std::make_unique<BitmapDevice>(page, caps);
        return true;
    }
    bool NewPage() override
    {
        calls.push_back("page");
        return true;
    }
    bool EndDoc() override
    {
        calls.push_back("end");
        return true;
    }
    void AbortDoc() override { calls.push_back("abort"); }
    Device& PageDevice() override { return *device; }
    std::string LastError() const override { return refuseBegin ? "offline" : ""; }

    bool refuseBegin = false;
    std::vector<std::string> calls;
    TDib page;
    std::unique_ptr<BitmapDevice> device;

private:
    PrinterQuantities q_;
};

// 25.39995 mm to the inch: on 100 dpi pages 70 x 112.5 mm pictures make
// 275.59 x 442.91 pixel cells.
PassportPlan PlanOf(const TDib& picture)
{
    PassportPlan plan;
    plan.Picture = picture;
    plan.WidthMm = 70;
    plan.HeightMm = 112.5;
    plan.Spacing = 0.01;
    plan.Margin = 0.05;
    return plan;
}

} // namespace

TEST(PassportPrint, OnePageOnAWhitePageWithTheTitleAndProgress)
{
    const TDib picture = Quarters();
    PassportPlan plan = PlanOf(picture);
    PagePrinter printer(Page(1000, 1500, 100));
    plan.PreviewCount = 6;
    std::vector<int> progress;
    const PassPrintResult r = PrintPassport(plan, printer, [&](int p) { progress.push_back(p); });
    ASSERT_TRUE(r.job.ok);
    EXPECT_EQ(r.job.pages, 1);
    EXPECT_EQ(printer.calls, (std::vector<std::string>{"title Tapetra Passbilder", "begin", "end"}));
    // Three across (50 + 3 * 275.59 + 2 * 10 <= 950), two down (75 + 2 * 442.91 + 15 <= 1425).
    EXPECT_EQ(r.page, (PassPageCount{6, 6, 3, 2}));
    EXPECT_EQ(progress, (std::vector<int>{0, 16, 33, 50, 66, 83, 100, 100, 0}));
    // The whole page was made white first: the corners show no printer colour.
    EXPECT_EQ(getpixel(printer.page, 0, 0), kWhite);
    EXPECT_EQ(getpixel(printer.page, 999, 1499), kWhite);
    // The first cell from (50, 75), 275 x 442 pixels (truncated).
    EXPECT_EQ(getpixel(printer.page, 49, 100), kWhite);
    EXPECT_EQ(getpixel(printer.page, 50, 75), kQuarter[0][0]);
    EXPECT_EQ(getpixel(printer.page, 324, 516), kQuarter[1][1]);
    EXPECT_EQ(getpixel(printer.page, 325, 516), kWhite);
    EXPECT_EQ(getpixel(printer.page, 324, 517), kWhite);
}

TEST(PassportPrint, RenderedByTheProgramTheSamePageCoversThePrinterPage)
{
    const TDib picture = PositionPicture(37, 23);
    PassportPlan plan = PlanOf(picture);
    const PrinterQuantities q = Page(1000, 1500, 100);
    plan.RenderOwn = true;
    PagePrinter own(q);
    const PassPrintResult r = PrintPassport(plan, own, {});
    ASSERT_TRUE(r.job.ok);
    EXPECT_EQ(r.page.positions, 6);
    // Exactly the page picture at the printer's resolution.
    EXPECT_TRUE(SamePixels(own.page, RenderPassPageImage(plan, q, 100)));

    // Rendered by the driver the cells are in the same places.
    plan.RenderOwn = false;
    PagePrinter driver(q);
    ASSERT_TRUE(PrintPassport(plan, driver, {}).job.ok);
    int differing = 0;
    for (int y = 0; y < q.PageHeight; ++y)
        for (int x = 0; x < q.PageWidth; ++x)
            differing += (getpixel(own.page, x, y) == kWhite) != (getpixel(driver.page, x, y) == kWhite);
    EXPECT_EQ(differing, 0);
}

TEST(PassportPrint, FailuresEndTheJobWithTheirReason)
{
    const TDib picture = Quarters();
    PassportPlan plan = PlanOf(picture);
    {
        PagePrinter printer(Page(1000, 1500, 100));
        printer.refuseBegin = true;
        std::vector<int> progress;
        const PassPrintResult r = PrintPassport(plan, printer, [&](int p) { progress.push_back(p); });
        EXPECT_FALSE(r.job.ok);
        EXPECT_EQ(r.job.pages, 0);
        EXPECT_EQ(r.job.error, "Der Druckauftrag konnte nicht begonnen werden: offline");
        EXPECT_EQ(progress, std::vector<int>{0});
    }
    {
        // A page too large for the program's own rendering.
        plan.RenderOwn = true;
        plan.WidthMm = plan.HeightMm = 1000;
        PagePrinter printer(Page(40000, 2, 600));
        const PassPrintResult r = PrintPassport(plan, printer, {});
        EXPECT_FALSE(r.job.ok);
        EXPECT_EQ(r.job.error, "Konnte Bitmap nicht erstellen. Sie müssen eine niedrigere Qualität auswählen!");
        EXPECT_EQ(printer.calls.back(), "abort");
    }
}

TEST(PassportSave, PageIsThePrintablePageInInchesTimesTheResolution)
{
    // 4725 x 6780 printable pixels at 600 dpi: 7.875 x 11.3 inches.
    const PrinterQuantities q = A4();
    ASSERT_EQ(q.PageWidth, 4725);
    ASSERT_EQ(q.PageHeight, 6780);
    EXPECT_EQ(PassPageImageSize(q, 96).cx, 756);   // 756.0
    EXPECT_EQ(PassPageImageSize(q, 96).cy, 1084);  // 1084.8
    EXPECT_EQ(PassPageImageSize(q, 100).cx, 787);  // 787.5
    EXPECT_EQ(PassPageImageSize(q, 10).cx, 78);    // 78.75
    PrinterQuantities odd = q;
    odd.dpiY = 300; // the height counts by the vertical resolution
    EXPECT_EQ(PassPageImageSize(odd, 96).cy, 2169); // 2169.6

    RecordingMessages messages;
    TempDir dir;
    const TDib picture = Quarters();
    const TDib rendered = RenderPassPageImage(PlanOf(picture), q, 96);
    std::vector<int> progress;
    ASSERT_TRUE(SavePassPageImage(PlanOf(picture), q, 96, dir / "seite", [&](int p) { progress.push_back(p); }));
    EXPECT_EQ(progress.back(), 0);
    EXPECT_EQ(ReadBytes(dir / "seite")[0], 'B'); // BMP under exactly the name given
    TDib back;
    OpenDib(back, dir / "seite", kFileTypeAuto);
    ASSERT_NE(back.Bits, nullptr);
    EXPECT_EQ(DibWidth(back), 756);
    EXPECT_EQ(DibHeight(back), 1084);
    EXPECT_TRUE(SamePixels(back, rendered));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "Bild wurde erfolgreich gespeichert!");
    EXPECT_EQ(messages.shown[0].caption, "Ok");
    EXPECT_EQ(messages.shown[0].icon, MsgIcon::Information);
}

TEST(PassportSave, TooLargeOrUnwritableSaysSoAndWritesNothing)
{
    RecordingMessages messages;
    TempDir dir;
    const TDib picture = Quarters();
    EXPECT_FALSE(SavePassPageImage(PlanOf(picture), Page(40000, 40000, 10), 2880, dir / "riesig.bmp"));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "Konnte Bitmap nicht erstellen. Sie müssen eine niedrigere Qualität auswählen!");
    EXPECT_EQ(messages.shown[0].caption, "");
    EXPECT_EQ(messages.shown[0].icon, MsgIcon::Error);
    EXPECT_FALSE(SavePassPageImage(PlanOf(picture), Page(1000, 1500, 100), 96, dir / "no/such/folder.bmp"));
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[1].caption, "Fehler");
    EXPECT_TRUE(dir.Entries().empty());
}
