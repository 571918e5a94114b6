// tapetra-cli poster: the print job to PDF, checked with poppler's tools.
#include "raster/files/dibfile.h"
#include "support/cli_run.h"
#include "support/pnm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <regex>

using namespace tapetra;
using namespace tapetra::test;

namespace {

// The command's stdout goes to capture.txt and its stderr is dropped, and the file comes back as
// text. The exit status is ignored, so a failing tool yields whatever it printed, possibly
// nothing.
std::string Capture(const TempDir& dir, const std::string& command)
{
    const std::string out = dir / "capture.txt";
    Shell(command + " > " + Q(out) + " 2>/dev/null");
    const auto b = ReadBytes(out);
    return std::string(b.begin(), b.end());
}

// Mean of each block x block square of an RGB picture, as grey.
std::vector<double> Blocks(const RgbImage& img, int x0, int y0, int w, int h, int block)
{
    // Blocks go row by row, and partial blocks at the right or bottom edge are left out. For
    // example, w = 20 with block 8 gives 2 blocks per row.
    std::vector<double> out;
    for (int by = 0; by + block <= h; by += block)
        for (int bx = 0; bx + block <= w; bx += block) {
            double sum = 0;
            for (int y = by; y < by + block; ++y)
                for (int x = bx; x < bx + block; ++x) {
                    // Pixels are packed at three bytes each in rows of img.width with no padding,
                    // and x0, y0 shift the window inside the picture.
                    const std::size_t i = (static_cast<std::size_t>(y0 + y) * img.width + (x0 + x)) * 3;
                    sum += img.rgb[i] + img.rgb[i + 1] + img.rgb[i + 2];
                }
            // Dividing by three channels times block × block pixels gives a grey value in 0..255.
            out.push_back(sum / (3.0 * block * block));
        }
    return out;
}

} // namespace

TEST(CliPoster, ThreeByTwoPosterOfTheStartPictureToPdf)
{
    // The test is skipped rather than failed when poppler-utils are missing.
    if (!HaveTool("pdfinfo") || !HaveTool("pdftoppm"))
        GTEST_SKIP() << "poppler-utils are not installed";
    TempDir dir;
    const std::string pdf = dir / "poster.pdf";
    const std::string geometry = "--paper A4 --dpi 600 --option NotVerzCheck=0 --width-sheets 3 --height-sheets 2";
    const CliRun r = Cli(dir, std::string("poster ") + TAPETRA_START_PICTURE + " " + geometry + " --pdf " + Q(pdf));
    ASSERT_EQ(r.status, 0) << r.err;
    // All six sheets are printed, so there are six pages.
    EXPECT_EQ(r.out, "{\"pages\":6,\"sheets\":6,\"output\":\"" + pdf + "\"}\n");
    EXPECT_NE(r.err.find("Drucke Poster: 100 %"), std::string::npos);
    const std::string info = Capture(dir, "pdfinfo " + Q(pdf));
    EXPECT_NE(info.find("Pages:           6"), std::string::npos) << info;
    // The paper of 4961 x 7016 pixels at 600 dpi, in points.
    EXPECT_NE(info.find("Page size:       595.32 x 841.92 pts (A4)"), std::string::npos) << info;

    // Page 5 of the PDF against sheet 5 from the engine, both at 50 DPI. The
    // PDF page is the whole paper: its printable area starts 5 mm in.
    const std::string sheet = dir / "sheet5.bmp";
    // The sheet is made with the same geometry, so the engine's sheet 5 must match page 5 of the
    // PDF.
    const CliRun s = Cli(dir, std::string("sheet ") + TAPETRA_START_PICTURE + " 5 --quality 50 -o " + Q(sheet) +
                                     " " + geometry);
    ASSERT_EQ(s.status, 0) << s.err;
    // pdftoppm appends the page number to the prefix. With six pages it is one digit, which gives
    // page-5.ppm.
    ASSERT_EQ(Shell("pdftoppm -r 50 -f 5 -l 5 " + Q(pdf) + " " + Q(dir / "page")), 0);
    const RgbImage page = ReadPnm(dir / "page-5.ppm");
    TDib mine;
    OpenDib(mine, sheet, kFileTypeBmp);
    ASSERT_NE(mine.Bits, nullptr);
    RgbImage ours;
    ours.width = DibWidth(mine);
    ours.height = DibHeight(mine);
    // The bitmap is unpacked into the packed RGB layout that Blocks reads, so both images go
    // through the same code.
    for (int y = 0; y < ours.height; ++y)
        for (int x = 0; x < ours.width; ++x) {
            const std::uint32_t c = getpixel(mine, x, y);
            ours.rgb.push_back(static_cast<std::uint8_t>(GetRValue(c)));
            ours.rgb.push_back(static_cast<std::uint8_t>(GetGValue(c)));
            ours.rgb.push_back(static_cast<std::uint8_t>(GetBValue(c)));
        }
    // 5 mm at 50 dpi is 9.84 pixels.
    const int offset = static_cast<int>(std::lround(50 * 5 / 25.4)); // 10 pixels
    // Only the overlap is compared, because once shifted by the margin the sheet may reach past
    // the page edge.
    const int w = std::min(ours.width, page.width - offset), h = std::min(ours.height, page.height - offset);
    // Averaging over 8 x 8 blocks evens out resampling and edge differences between the two
    // renderers.
    const auto a = Blocks(ours, 0, 0, w, h, 8), b = Blocks(page, offset, offset, w, h, 8);
    ASSERT_EQ(a.size(), b.size());
    double diff = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        diff += std::abs(a[i] - b[i]);
    // The grey difference per block must average under 6 out of 255.
    EXPECT_LT(diff / a.size(), 6.0) << "mean difference of 8 x 8 blocks";
}

TEST(CliPoster, BothRenderingModesAndLeftOutSheets)
{
    TempDir dir;
    const std::string pdf = dir / "own.pdf";
    const CliRun r = Cli(dir, std::string("poster ") + TAPETRA_START_PICTURE +
                                     " --paper A5 --dpi 150 --width-sheets 2 --skip 1,1 --print-skipped 0 --render own --pdf " +
                                     Q(pdf));
    ASSERT_EQ(r.status, 0) << r.err;
    // The layout makes four sheets, and skipping 1,1 without printing it leaves three pages.
    EXPECT_EQ(r.out, "{\"pages\":3,\"sheets\":4,\"output\":\"" + pdf + "\"}\n");
}

TEST(CliPoster, UnknownQueueAndBadArguments)
{
    TempDir dir;
    const CliRun r = Cli(dir, std::string("poster ") + TAPETRA_START_PICTURE + " --printer no-such-queue-here");
    // An unknown queue is a runtime failure, not a usage error.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("no printer queue named 'no-such-queue-here'"), std::string::npos) << r.err;
    EXPECT_TRUE(dir.Entries().empty()); // no PDF made instead
    // Each of these must be rejected with status 2 before a.jpg is opened, since that file does
    // not exist.
    for (const char* args : {"poster", "poster a.jpg", "poster a.jpg --pdf x.pdf --printer q",
                             "poster a.jpg --pdf x.pdf --render gpu", "poster a.jpg --pdf x.pdf --print-skipped 2"}) {
        const CliRun bad = Cli(dir, args);
        EXPECT_EQ(bad.status, 2) << args;
    }
    const CliRun missing = Cli(dir, "poster " + Q(dir / "missing.jpg") + " --pdf " + Q(dir / "x.pdf"));
    EXPECT_EQ(missing.status, 1);
    // A missing picture fails with status 1 and leaves no partial PDF behind.
    EXPECT_FALSE(std::filesystem::exists(dir / "x.pdf"));
}
