#include "poster/print_job.h"
#include "poster/sheet_composition.h"
#include "poster_fixture.h"
#include "raster/device/bitmap_device.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

using namespace tapetra;
using namespace tapetra::test;

namespace {

// A printer whose pages are pictures, recording the calls it receives.
class PagePrinter : public PrintTarget {
public:
    // q_ is handed back by Quantities, so the layout and the printer work from the same paper.
    explicit PagePrinter(const PrinterQuantities& q) : q_(q) {}
    PrinterQuantities Quantities() const override { return q_; }
    void SetTitle(const std::string& title) override { calls.push_back("title " + title); }
    // BeginDoc opens the first page itself. That makes PageDevice usable at once, and a job of N
    // pages leaves exactly N entries in pages after one BeginDoc and N-1 NewPage calls, as the
    // six-page assertions rely on.
    bool BeginDoc() override
    {
        calls.push_back("begin");
        addPage();
        return true;
    }
    bool NewPage() override
    {
        calls.push_back("page");
        addPage();
        return true;
    }
    bool EndDoc() override
    {
        calls.push_back("end");
        return true;
    }
    // Returns the device of the newest page, so it may only be called after BeginDoc; before that,
    // devices is empty.
    Device& PageDevice() override { return *devices.back(); }

    std::vector<std::string> calls;
    // pages[i] is the image drawn through devices[i]; the tests read the finished pages from here.
    std::vector<TDib> pages;
    std::vector<std::unique_ptr<BitmapDevice>> devices;

private:
    void addPage()
    {
        pages.push_back(WhitePage(q_.PageWidth, q_.PageHeight));
        // The caps start as memory-bitmap caps at the printer's horizontal dpi and are then marked
        // RasterPrinter, so the device reports itself as a printer.
        DeviceCaps caps = BitmapDevice::MemoryCaps(q_.dpiX);
        caps.technology = Technology::RasterPrinter;
        devices.push_back(std::make_unique<BitmapDevice>(pages.back(), caps));
    }
    PrinterQuantities q_;
};

bool SamePixels(const TDib& a, const TDib& b)
{
    // The sizes are compared first, so memcmp only runs over two buffers of the same length.
    return DibImageSize(a) == DibImageSize(b) && std::memcmp(a.Bits, b.Bits, DibImageSize(a)) == 0;
}

struct Poster3x2 : PosterFixture {
    // Page is given no margin here, so the whole page is printable.
    Poster3x2() : PosterFixture(Page(150, 210, 96))
    {
        layout.TakeOverPicture(MakePicture(90, 60, 24, [](int x, int y) { return RGB(3 * x, 4 * y, 60); }));
        layout.NotVerzCheck.SetChecked(false);
        layout.BreitEd.SetValue(3);
        layout.HochEd.SetValue(2);
    }
};

} // namespace

TEST(PrintJob, RowsOuterOrColumnsOuter)
{
    // Each print order gets a fresh fixture and printer, so no state from the first pass leaks
    // into the second.
    for (const bool columns : {false, true}) {
        Poster3x2 f;
        f.layout.PrintOrder.SetChecked(columns ? 1 : 0, true);
        PagePrinter printer(f.layout.Quantities());
        const PrintResult r = PrintPoster(f.layout, printer, {});
        ASSERT_TRUE(r.ok);
        ASSERT_EQ(r.pages, 6);
        EXPECT_EQ(printer.calls.front(), "title Tapetra Poster");
        EXPECT_EQ(printer.calls[1], "begin");
        EXPECT_EQ(printer.calls.back(), "end");
        // The pairs are (column, row). Column-wise printing walks both rows of a column before
        // moving on; row-wise printing walks the three columns of a row.
        const std::vector<std::pair<int, int>> order =
            columns ? std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}}
                    : std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}};
        for (std::size_t i = 0; i < order.size(); ++i)
            EXPECT_TRUE(SamePixels(printer.pages[i], ComposedSheet(f.layout, order[i].first, order[i].second)))
                << "page " << i << (columns ? " column-wise" : " row-wise");
    }
}

TEST(PrintJob, LeftOutSheetsAndProgress)
{
    Poster3x2 f;
    // Sheets (1, 0) and (2, 1) are switched off. PrintWhich button 0 still prints them, while
    // button 1 leaves them out.
    f.layout.ToggleSkipped(1, 0);
    f.layout.ToggleSkipped(2, 1);
    {
        // "Alle Seiten drucken": switched-off sheets are printed as well.
        PagePrinter printer(f.layout.Quantities());
        EXPECT_EQ(PrintPoster(f.layout, printer, {}).pages, 6);
    }
    f.layout.PrintWhich.SetChecked(1, true);
    PagePrinter printer(f.layout.Quantities());
    std::vector<int> progress;
    const PrintResult r = PrintPoster(f.layout, printer, [&](int p) { progress.push_back(p); });
    EXPECT_EQ(r.pages, 4);
    EXPECT_TRUE(SamePixels(printer.pages[1], ComposedSheet(f.layout, 2, 0))); // (1, 0) left out
    EXPECT_TRUE(SamePixels(printer.pages[3], ComposedSheet(f.layout, 1, 1))); // the last page: (2, 1) left out
    // Progress counts all six sheets, left-out ones included, as 100 * k / 6 truncated (1 -> 16, 4
    // -> 66). It opens with 0 and falls back to 0 at the end.
    EXPECT_EQ(progress, (std::vector<int>{0, 16, 33, 50, 66, 83, 100, 0}));
}

TEST(PrintJob, NothingReachesThePrinterWhenEverySheetIsLeftOut)
{
    Poster3x2 f;
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 2; ++r)
            f.layout.ToggleSkipped(c, r);
    f.layout.PrintWhich.SetChecked(1, true);
    PagePrinter printer(f.layout.Quantities());
    std::vector<int> progress;
    const PrintResult r = PrintPoster(f.layout, printer, [&](int p) { progress.push_back(p); });
    EXPECT_EQ(r.pages, 0);
    // With nothing to print, only SetTitle is called; BeginDoc and EndDoc never are, yet progress
    // still runs to 100 and then to 0.
    EXPECT_EQ(printer.calls, (std::vector<std::string>{"title Tapetra Poster"}));
    EXPECT_EQ(progress.back(), 0);
    EXPECT_EQ(progress[progress.size() - 2], 100);
}

TEST(PrintJob, RenderedByTheProgramGivesTheSamePages)
{
    Poster3x2 f;
    f.layout.DoppeltCheck.SetChecked(true);
    PagePrinter driver(f.layout.Quantities()), own(f.layout.Quantities());
    PrintPoster(f.layout, driver, {});
    // RenderMode button 0 switches on rendering by the program, as the assertion after it
    // confirms; the first job above used the default mode.
    f.layout.RenderMode.SetChecked(0, true);
    ASSERT_TRUE(f.layout.RenderOwn());
    PrintPoster(f.layout, own, {});
    ASSERT_EQ(driver.pages.size(), 6u);
    ASSERT_EQ(own.pages.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_TRUE(SamePixels(driver.pages[i], own.pages[i])) << "page " << i;
}
