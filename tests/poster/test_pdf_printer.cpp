// The built-in PDF printer under the print job: the pages poppler renders
// against the software composition of the same sheets, in both rendering
// modes; one picture object for the whole poster; failures leave no file.
#include "poster/pdf_printer.h"
#include "poster/print_job.h"
#include "poster/sheet_composition.h"
#include "poster_fixture.h"
#include "raster/device/bitmap_device.h"
#include "raster/files/dibfile.h"
#include "support/pdf_tools.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>

using namespace tapetra;
using namespace tapetra::test;

namespace {

// A paper of 150 x 210 printable pixels at 96 dpi with a 6-pixel margin.
PrinterQuantities Paper() { return Page(150, 210, 96, 6); }

TDib TestPicture()
{
    return MakePicture(90, 60, 24, [](int x, int y) { return RGB(2 * x + 40, 4 * y, 200 - 2 * x); });
}

void SetUp3x2(PosterLayout& layout, const TDib& picture)
{
    layout.StartUp();
    layout.TakeOverPicture(picture);
    layout.NotVerzCheck.SetChecked(false);
    layout.BreitEd.SetValue(3);
    layout.HochEd.SetValue(2);
}

// Mean of the per-block mean differences (block x block squares).
double BlockDifference(const RgbImage& a, const RgbImage& b, int ax, int ay, int w, int h, int block)
{
    double total = 0;
    int blocks = 0;
    for (int by = 0; by + block <= h; by += block)
        for (int bx = 0; bx + block <= w; bx += block) {
            double sa = 0, sb = 0;
            for (int y = by; y < by + block; ++y)
                for (int x = bx; x < bx + block; ++x)
                    for (int c = 0; c < 3; ++c) {
                        sa += a.at(ax + x, ay + y)[c];
                        sb += b.at(x, y)[c];
                    }
            total += std::abs(sa - sb) / (3.0 * block * block);
            ++blocks;
        }
    return total / blocks;
}

std::string ReadText(const std::string& path)
{
    const auto b = ReadBytes(path);
    return std::string(b.begin(), b.end());
}

} // namespace

class PdfPrinterModes : public ::testing::TestWithParam<bool> {};

TEST_P(PdfPrinterModes, PagesLikeTheSoftwareSheets)
{
    REQUIRE_TOOL("pdftoppm");
    REQUIRE_TOOL("pdfinfo");
    const bool own = GetParam();
    TempDir dir;
    const std::string path = dir / "poster.pdf";
    PdfPrinter printer(path, Paper());
    PosterLayout layout(printer);
    SetUp3x2(layout, TestPicture());
    layout.RenderMode.SetChecked(own ? 0 : 1, true);
    const PrintResult r = PrintPoster(layout, printer, {});
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.pages, 6);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"poster.pdf"});

    const std::string info = ToolOutput(dir, "pdfinfo " + Q(path));
    EXPECT_NE(info.find("Pages:           6"), std::string::npos) << info;
    // 162 x 222 pixels of paper at 96 dpi.
    EXPECT_NE(info.find("Page size:       121.5 x 166.5 pts"), std::string::npos) << info;
    const auto bytes = ReadBytes(path);
    // Driven by the printer: the picture once for all sheets. Rendered by
    // the program: one page image per sheet.
    EXPECT_EQ(CountOccurrences(bytes, "/Subtype /Image"), own ? 6 : 1);

    const PrinterQuantities q = Paper();
    for (int n = 1; n <= 6; ++n) {
        const int column = (n - 1) % 3, row = (n - 1) / 3;
        const RgbImage page = RenderPdfPageSampled(dir, path, n, q.PhysW, q.PhysH);
        ASSERT_TRUE(page.valid());
        const RgbImage soft = ToRgb(ComposedSheet(layout, column, row));
        // The printable area starts at the offsets; the margin stays white.
        EXPECT_LT(BlockDifference(page, soft, q.OffX, q.OffY, q.PageWidth, q.PageHeight, 6), 2.5) << "sheet " << n;
        int inkInMargin = 0;
        for (int y = 0; y < q.PhysH; ++y)
            for (int x = 0; x < q.OffX; ++x)
                inkInMargin += page.at(x, y)[0] < 250;
        EXPECT_EQ(inkInMargin, 0) << "sheet " << n;
        if (!own) {
            // The picture area (without the hint strips' text, whose font
            // differs) nearly pixel for pixel. A picture pixel's edge may
            // fall one printer pixel apart: the software device takes the
            // source pixel under a printer pixel's left edge, PDF renderers
            // the one under its middle; so one step of the picture's
            // gradient (4) is tolerated.
            const int gx = layout.Options.OptKlrand ? layout.Gx() : 0, gy = layout.Options.OptKlrand ? layout.Gy() : 0;
            const int sheetW = (100 - gx) * q.PageWidth / 100, sheetH = (100 - gy) * q.PageHeight / 100;
            const int differing = DifferentPixels(soft, page, 4, 0, 0, sheetW, sheetH, q.OffX, q.OffY);
            EXPECT_LT(differing, sheetW * sheetH / 50) << "sheet " << n;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(RenderedBy, PdfPrinterModes, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "program" : "driver"; });

TEST(PdfPrinter, LandscapeTurnsThePaper)
{
    REQUIRE_TOOL("pdfinfo");
    TempDir dir;
    const std::string path = dir / "wide.pdf";
    PdfPrinter printer(path, Paper());
    printer.SetLandscape(true);
    const PrinterQuantities q = printer.Quantities();
    EXPECT_EQ(q.PageWidth, 210);
    EXPECT_EQ(q.PhysH, 162);
    PosterLayout layout(printer);
    SetUp3x2(layout, TestPicture());
    ASSERT_TRUE(PrintPoster(layout, printer, {}).ok);
    const std::string info = ToolOutput(dir, "pdfinfo " + Q(path));
    EXPECT_NE(info.find("Page size:       166.5 x 121.5 pts"), std::string::npos) << info;
}

TEST(PdfPrinter, TheJpegFileOfThePictureGoesInOnce)
{
    TempDir dir;
    const std::string jpg = dir / "picture.jpg";
    SetJPEGQual(80);
    ASSERT_EQ(SaveDib(TestPicture(), jpg, kFileTypeJpg), 1);
    const auto bytes = ReadBytes(jpg);
    TDib picture;
    OpenDib(picture, jpg, kFileTypeAuto);
    ASSERT_NE(picture.Bits, nullptr);

    const std::string path = dir / "poster.pdf";
    PdfPrinter printer(path, Paper());
    EXPECT_FALSE(printer.EmbedOriginalJpeg(MakePicture(91, 60, 24, [](int, int) { return 0u; }), bytes))
        << "a picture of another size cannot come from this file";
    PosterLayout layout(printer);
    SetUp3x2(layout, picture);
    EXPECT_TRUE(printer.EmbedOriginalJpeg(layout.Picture, bytes));
    ASSERT_TRUE(PrintPoster(layout, printer, {}).ok);
    const auto pdf = ReadBytes(path);
    EXPECT_TRUE(Contains(pdf, bytes));
    EXPECT_EQ(CountOccurrences(pdf, "/Subtype /Image"), 1);
    EXPECT_EQ(CountOccurrences(pdf, "/DCTDecode"), 1);
}

TEST(PdfPrinter, AFolderThatIsNotThereMakesNoFile)
{
    TempDir dir;
    PdfPrinter printer(dir / "missing/poster.pdf", Paper());
    PosterLayout layout(printer);
    SetUp3x2(layout, TestPicture());
    const PrintResult r = PrintPoster(layout, printer, {});
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.pages, 0);
    EXPECT_EQ(r.error.rfind("Der Druckauftrag konnte nicht begonnen werden: ", 0), 0u) << r.error;
    EXPECT_GT(r.error.size(), std::string("Der Druckauftrag konnte nicht begonnen werden: ").size());
    EXPECT_TRUE(dir.Entries().empty());
}

TEST(PdfPrinter, AnExistingFileSurvivesAFailedOrAbandonedJob)
{
    TempDir dir;
    const std::string path = dir / "poster.pdf";
    WriteText(path, "the old poster");

    // A job that fails after its first page: the page image of a paper this
    // large cannot be made.
    {
        PdfPrinter printer(path, Page(40000, 40000, 600));
        PosterLayout layout(printer);
        SetUp3x2(layout, TestPicture());
        layout.RenderMode.SetChecked(0, true);
        const PrintResult r = PrintPoster(layout, printer, {});
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error, "Konnte Bitmap nicht erstellen. Sie müssen eine niedrigere Qualität auswählen!");
    }
    EXPECT_EQ(ReadText(path), "the old poster");
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"poster.pdf"}); // no temporary file left

    // A document begun and drawn on, then dropped without its end.
    {
        PdfPrinter printer(path, Paper());
        ASSERT_TRUE(printer.BeginDoc());
        printer.PageDevice().FillRect({0, 0, 50, 50}, Brush::Solid(RGB(255, 0, 0)));
        ASSERT_TRUE(printer.NewPage());
    }
    EXPECT_EQ(ReadText(path), "the old poster");
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"poster.pdf"});

    // A job that ends replaces the file, keeping its permissions.
    chmod(path.c_str(), 0640);
    {
        PdfPrinter printer(path, Paper());
        PosterLayout layout(printer);
        SetUp3x2(layout, TestPicture());
        ASSERT_TRUE(PrintPoster(layout, printer, {}).ok);
    }
    EXPECT_EQ(ReadText(path).rfind("%PDF-1.4", 0), 0u);
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"poster.pdf"});
}
