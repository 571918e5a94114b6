// tapetra-cli passport: passport photo pages as PDF files and BMP pictures,
// with pictures made by ImageMagick, the PDF rendered by poppler and the BMP
// read by ImageMagick.
#include "support/cli_run.h"
#include "support/pdf_tools.h"
#include "support/pnm.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace tapetra;
using namespace tapetra::test;

namespace {

std::string Summary(int positions, int drawn, int columns, int rows, int cellW, int cellH, int pageW, int pageH)
{
    auto n = [](int v) { return std::to_string(v); };
    return "{\"positions\":" + n(positions) + ",\"drawn\":" + n(drawn) + ",\"columns\":" + n(columns) +
           ",\"rows\":" + n(rows) + ",\"cell_px\":[" + n(cellW) + "," + n(cellH) + "],\"page_px\":[" + n(pageW) +
           "," + n(pageH) + "]}\n";
}

// A 600 x 800 picture (3 : 4) made by ImageMagick.
std::string Picture(const TempDir& dir, const std::string& kind = "png")
{
    const std::string path = dir / ("portrait." + kind);
    EXPECT_EQ(Shell("convert -size 600x800 gradient:orange-navy -fill white -draw 'circle 300,300 300,420' " + Q(path)),
              0);
    return path;
}

// A BMP read by ImageMagick.
RgbImage ReadBmp(const TempDir& dir, const std::string& bmp)
{
    const std::string ppm = dir / "bmp.ppm";
    if (Shell("convert " + Q(bmp) + " " + Q(ppm)) != 0)
        return {};
    RgbImage img = ReadPnm(ppm);
    std::filesystem::remove(ppm);
    return img;
}

bool AllWhite(const RgbImage& img)
{
    for (const std::uint8_t v : img.rgb)
        if (v != 255)
            return false;
    return true;
}

} // namespace

// A4 at 600 dpi with 5 mm unprintable: 4725 x 6780 pixels; 35 x 45 mm are
// 826.77 x 1062.99 pixels at 25.39995 mm per inch; five by five fit.
TEST(CliPassport, DefaultsFillAnA4PageAndTheCountLimitDrawsTheFirstCells)
{
    REQUIRE_TOOL("convert");
    REQUIRE_TOOL("pdfinfo");
    TempDir dir;
    const std::string pic = Picture(dir), pdf = dir / "seite.pdf";
    const CliRun r = Cli(dir, "passport " + Q(pic) + " --pdf " + Q(pdf));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, Summary(25, 25, 5, 5, 826, 1062, 4725, 6780));
    const std::string info = ToolOutput(dir, "pdfinfo " + Q(pdf));
    EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
    EXPECT_NE(info.find("Page size:       595.32 x 841.92 pts (A4)"), std::string::npos) << info;
    EXPECT_NE(info.find("Title:           Tapetra Passbilder"), std::string::npos) << info;
    // The picture is in the file once, however often the page shows it.
    EXPECT_EQ(CountOccurrences(ReadBytes(pdf), "/Subtype /Image"), 1);
    EXPECT_NE(r.err.find("Drucke Passbilder: 100 %"), std::string::npos) << r.err;

    const CliRun limited = Cli(dir, "passport " + Q(pic) + " --count 2,2 --render own --pdf " + Q(pdf));
    ASSERT_EQ(limited.status, 0) << limited.err;
    EXPECT_EQ(limited.out, Summary(25, 4, 5, 5, 826, 1062, 4725, 6780));
    const CliRun turned = Cli(dir, "passport " + Q(pic) + " --landscape -o " + Q(dir / "quer.bmp") + " --quality 96");
    ASSERT_EQ(turned.status, 0) << turned.err;
    // 11.3 x 7.875 inches at 96 dpi; 7 across, 3 down.
    EXPECT_EQ(turned.out, Summary(21, 21, 7, 3, 132, 170, 1084, 756));
}

TEST(CliPassport, AutoSizeFollowsThePicturesAspectInWholeMillimetres)
{
    REQUIRE_TOOL("convert");
    TempDir dir;
    const std::string pic = Picture(dir), bmp = dir / "seite.bmp";
    struct Case {
        const char* photo;
        int cellW, cellH; // at 600 dpi
    };
    const Case cases[] = {
        {"30,auto", 708, 944},  // 40 mm high: 800 * 30 / 600
        {"auto,50", 874, 1181}, // 37 mm wide: 600 * 50 / 800 = 37.5
        {"30,50", 708, 1181},   // both as given
        {"172,45", 4063, 1062}, // 4063.0001 pixels at 25.39995 mm per inch (4062.99 at 25.4)
    };
    for (const Case& c : cases) {
        const CliRun r = Cli(dir, "passport " + Q(pic) + " --photo-mm " + c.photo + " -o " + Q(bmp) +
                                      " --quality 600");
        ASSERT_EQ(r.status, 0) << c.photo << ": " << r.err;
        const auto at = r.out.find("\"cell_px\":[");
        ASSERT_NE(at, std::string::npos) << r.out;
        EXPECT_EQ(r.out.substr(at, r.out.find(']', at) - at + 1),
                  "\"cell_px\":[" + std::to_string(c.cellW) + "," + std::to_string(c.cellH) + "]")
            << c.photo;
    }
}

// Too wide by a millimetre, past the page's edge, or too high: no picture,
// and a white page rather than pictures reaching into the margin.
TEST(CliPassport, PicturesLargerThanTheSpaceBetweenTheMarginsLeaveTheSheetWhite)
{
    REQUIRE_TOOL("convert");
    TempDir dir;
    const std::string pic = Picture(dir), bmp = dir / "seite.bmp";
    // A5 without an unprintable margin: 148 x 210 mm; 5 % margins leave 133.2 x 189 mm.
    const std::string page = " --paper A5 --margin-mm 0 --dpi 100 -o " + Q(bmp) + " --quality 100";
    const CliRun fits = Cli(dir, "passport " + Q(pic) + " --photo-mm 133,189" + page);
    ASSERT_EQ(fits.status, 0) << fits.err;
    EXPECT_EQ(fits.out.rfind("{\"positions\":1,\"drawn\":1,\"columns\":1,\"rows\":1,", 0), 0u) << fits.out;
    EXPECT_FALSE(AllWhite(ReadBmp(dir, bmp)));
    for (const char* photo : {"134,40", "145,40", "40,190"}) {
        const CliRun r = Cli(dir, "passport " + Q(pic) + " --photo-mm " + photo + page);
        ASSERT_EQ(r.status, 0) << photo << ": " << r.err;
        EXPECT_EQ(r.out.rfind("{\"positions\":0,\"drawn\":0,\"columns\":0,\"rows\":0,", 0), 0u) << photo << ": " << r.out;
        const RgbImage img = ReadBmp(dir, bmp);
        ASSERT_TRUE(img.valid());
        EXPECT_EQ(img.width, 583);
        EXPECT_EQ(img.height, 827);
        EXPECT_TRUE(AllWhite(img)) << photo;
    }
}

// The PDF page rendered by poppler shows the cells where the BMP of the same
// layout has them.
TEST(CliPassport, PdfPageAndSavedPictureShowTheSameCells)
{
    REQUIRE_TOOL("convert");
    REQUIRE_TOOL("pdftoppm");
    TempDir dir;
    const std::string pic = Picture(dir), pdf = dir / "seite.pdf", bmp = dir / "seite.bmp";
    // The whole A5 paper printable at 100 dpi: the picture at 100 DPI is the PDF page.
    const std::string layout = " --photo-mm 30,40 --spacing 0.02 --margin-frac 0.04 --paper A5 --margin-mm 0 --dpi 100";
    const CliRun p = Cli(dir, "passport " + Q(pic) + layout + " --pdf " + Q(pdf));
    ASSERT_EQ(p.status, 0) << p.err;
    const CliRun b = Cli(dir, "passport " + Q(pic) + layout + " -o " + Q(bmp) + " --quality 100");
    ASSERT_EQ(b.status, 0) << b.err;
    EXPECT_EQ(p.out, b.out);
    EXPECT_EQ(p.out, Summary(16, 16, 4, 4, 118, 157, 583, 827));

    const RgbImage saved = ReadBmp(dir, bmp);
    const RgbImage printed = RenderPdfPageSampled(dir, pdf, 1, 583, 827);
    ASSERT_TRUE(saved.valid());
    ASSERT_TRUE(printed.valid());
    // The first cell starts at (23, 33) (4 % of 583 and 827): white before it, the picture from there.
    for (const RgbImage* img : {&saved, &printed}) {
        EXPECT_EQ(img->at(22, 40)[0], 255);
        EXPECT_NE(img->at(23, 40)[2], 255);
        EXPECT_NE(img->at(60, 33)[2], 255);
        EXPECT_EQ(img->at(60, 32)[0], 255);
    }
    // Both scale by nearest neighbour; a pixel's sample may fall a row or
    // column apart where the picture changes.
    EXPECT_LT(DifferentPixels(saved, printed, 24), saved.width * saved.height / 100);
    EXPECT_LE(MeanDifference(saved, printed), 1.0);
}

TEST(CliPassport, BadValuesNameTheOptionAndItsRange)
{
    REQUIRE_TOOL("convert");
    TempDir dir;
    const std::string pic = Q(Picture(dir)), out = " -o " + Q(dir / "x.bmp") + " --quality 100";
    struct Case {
        std::string args, says;
    };
    const Case cases[] = {
        {pic + " --spacing 0.2" + out, "--spacing wants a fraction of the page 0.005 ... 0.1"},
        {pic + " --spacing 0.001" + out, "--spacing wants a fraction of the page 0.005 ... 0.1"},
        {pic + " --margin-frac 0.3" + out, "--margin-frac wants a fraction of the page 0.01 ... 0.2"},
        {pic + " --photo-mm 0,45" + out, "--photo-mm wants W,H in millimetres, each 1 ... 1000"},
        {pic + " --photo-mm 35" + out, "--photo-mm wants W,H in millimetres, each 1 ... 1000"},
        {pic + " --photo-mm auto,auto" + out, "one of them may be auto"},
        {pic + " --count 0,2" + out, "--count wants NX,NY, whole numbers 1 ... 100"},
        {pic + " --count 2.5,2" + out, "--count wants NX,NY, whole numbers 1 ... 100"},
        {pic + " -o " + Q(dir / "x.bmp") + " --quality 5", "--quality wants the resolution of the picture in DPI, a whole number 10 ... 2880"},
        {pic + " -o " + Q(dir / "x.bmp"), "-o OUT.bmp needs --quality DPI"},
        {pic + " --pdf a.pdf --quality 100", "--quality goes with -o OUT.bmp"},
        {pic + out + " --render own", "--render goes with --pdf or --printer"},
        {pic + " --pdf a.pdf --render both", "--render wants driver or own"},
        {pic, "give one of --pdf OUT.pdf, --printer QUEUE or -o OUT.bmp"},
        {pic + " --pdf a.pdf" + out, "give one of --pdf OUT.pdf, --printer QUEUE or -o OUT.bmp"},
        {"--pdf a.pdf", "one PICTURE is needed"},
        {pic + " --width-sheets 2 --pdf a.pdf", "unknown option --width-sheets"},
        {pic + " --paper B7 --pdf a.pdf", "unknown paper 'B7'"},
    };
    for (const Case& c : cases) {
        const CliRun r = Cli(dir, "passport " + c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << ": " << r.err;
        EXPECT_NE(r.err.find("Usage: tapetra-cli passport PICTURE"), std::string::npos) << c.args;
    }
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"portrait.png"});

    const CliRun help = Cli(dir, "passport --help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--margin-frac R"), std::string::npos) << help.out;
}

TEST(CliPassport, APageTooLargeToMakeOrAPictureUnreadableWritesNothing)
{
    REQUIRE_TOOL("convert");
    TempDir dir;
    const std::string pic = Picture(dir), bmp = dir / "riesig.bmp";
    const CliRun big = Cli(dir, "passport " + Q(pic) +
                                    " --page-px 30000,30000 --phys-px 30000,30000 --offset-px 0,0 --dpi 10 -o " +
                                    Q(bmp) + " --quality 2880");
    EXPECT_EQ(big.status, 1);
    EXPECT_NE(big.err.find("Konnte Bitmap nicht erstellen. Sie müssen eine niedrigere Qualität auswählen!"),
              std::string::npos)
        << big.err;
    EXPECT_TRUE(big.out.empty());
    EXPECT_FALSE(std::filesystem::exists(bmp));

    WriteText(dir / "kaputt.jpg", "not a picture");
    const CliRun broken = Cli(dir, "passport " + Q(dir / "kaputt.jpg") + " --pdf " + Q(dir / "x.pdf"));
    EXPECT_EQ(broken.status, 1);
    EXPECT_NE(broken.err.find("kaputt.jpg: "), std::string::npos) << broken.err;
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"kaputt.jpg", "portrait.png"}));
}
