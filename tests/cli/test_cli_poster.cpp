// tapetra-cli layout and sheet: the poster engine driven as a script would.
#include "poster/sheet_composition.h"
#include "raster/device/bitmap_device.h"
#include "raster/files/dibfile.h"
#include "support/cli_run.h"
#include "support/pictures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

using namespace tapetra;
using namespace tapetra::test;

namespace {

// Page and physical page are both 4000 x 5700 pixels with no offset, so no unprintable border
// enters the computed numbers.
const char* kExactPage = "--page-px 4000,5700 --phys-px 4000,5700 --offset-px 0,0 --dpi 600";

} // namespace

TEST(CliLayout, ReportsTheWindowsFieldsForTypedSizes)
{
    TempDir dir;
    // The picture is 400 x 300 and two sheets wide with the given checks off, so the height in
    // sheets is left for the engine to derive.
    const CliRun r = Cli(dir, std::string("layout --picture-size 400x300 --option KlrandCheck=0 "
                                             "--option NoKlRCheck=0 --width-sheets 2 ") +
                                     kExactPage);
    ASSERT_EQ(r.status, 0) << r.err;
    // Worked numbers: two sheets of 4000 px scale 400 px by 20, so 300 px become 6000 px. 6000 /
    // 5700 gives HochEd 1.05263158 and therefore two sheets down. 8000 px at 600 dpi is 338.7 mm
    // and 6000 px is 254 mm. 400 px spread over 13.33 inches is 30 DPI.
    for (const char* part : {"\"PagesX\":2,", "\"PagesY\":2,", "\"HochEd\":\"1.05263158\"", "\"BreitEd\":\"2.00000000\"",
                             "\"MMBar\":\"Größe ca: 339 mm x 254 mm\"", "\"sheetW\":4000", "\"KlPrintCheck\":false",
                             "\"IncEd\":true", "\"WertungMemo\":\"Die Qualität beträgt 30 DPI\""})
        EXPECT_NE(r.out.find(part), std::string::npos) << part << " in " << r.out;
}

TEST(CliLayout, OptionsAndSizesApplyInCommandLineOrder)
{
    TempDir dir;
    // Whole sheets switched on before typing 2.4: the width becomes 2; typed before, it stays 2.4 until rounding.
    const CliRun whole = Cli(dir, "layout --option UseAllCheck=1 --width-sheets 2.4");
    ASSERT_EQ(whole.status, 0) << whole.err;
    EXPECT_NE(whole.out.find("\"BreitEd\":\"2.00000000\""), std::string::npos) << whole.out;
    EXPECT_NE(whole.out.find("\"IncEd\":false"), std::string::npos);
    const CliRun later = Cli(dir, "layout --width-sheets 2.6 --option UseAllCheck=1");
    // Switching the option on after typing 2.6 gives 3, so rounding goes to the nearest whole
    // sheet rather than down.
    EXPECT_NE(later.out.find("\"BreitEd\":\"3.00000000\""), std::string::npos) << later.out;
    const CliRun paper = Cli(dir, "layout --paper A4 --dpi 300 --margin-mm 5 --landscape");
    // Landscape makes the paper 297 mm wide: 287 mm / 25.4 × 300 = 3389.8, which rounds to 3390.
    EXPECT_NE(paper.out.find("\"PageWidth\":3390"), std::string::npos) << paper.out; // 297 mm - 10 mm at 300 dpi
}

TEST(CliLayout, BadArgumentsAndUnreadablePictures)
{
    TempDir dir;
    // Every entry must be rejected during parsing, before any file is read. pic.bmp does not
    // exist, yet the expected status is 2, not the 1 that a missing file gives below.
    const char* bad[] = {"layout --paper B7", "layout --option NoSuchCheck=1", "layout --option ZentrCheck=2",
                         "layout --width-sheets many", "layout --skip 1", "layout --page-px 10,10",
                         "layout stray", "layout --order diagonal", "layout --glue-x 11",
                         "sheet", "sheet pic.bmp 0 --quality 100 -o x.bmp", "sheet pic.bmp 1 -o x.bmp"};
    for (const char* args : bad) {
        const CliRun r = Cli(dir, args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_NE(r.err.find("Usage"), std::string::npos) << args;
    }
    // The file starts with the BM signature but holds no valid header, so it is found and then
    // fails to read.
    WriteText(dir / "broken.bmp", "BM this is not a bitmap");
    const CliRun r = Cli(dir, "layout --picture " + Q(dir / "broken.bmp"));
    EXPECT_EQ(r.status, 1);
    // The error message starts with the file name.
    EXPECT_NE(r.err.find("broken.bmp: "), std::string::npos) << r.err;
    const CliRun missing = Cli(dir, "sheet " + Q(dir / "missing.png") + " 1 --quality 50 -o " + Q(dir / "o.bmp"));
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("Datei nicht gefunden"), std::string::npos) << missing.err;
}

TEST(CliSheet, WritesThePageImageTheEngineComposes)
{
    TempDir dir;
    // Red grows with x, green with y, and blue is fixed at 90, so a pixel's colour shows which
    // part of the picture a sheet holds.
    const TDib picture = MakePicture(120, 80, 24, [](int x, int y) { return RGB(2 * x, 3 * y, 90); });
    const std::string in = dir / "picture.png";
    ASSERT_EQ(SaveDib(picture, in, kFileTypePng), 1);
    const std::string out = dir / "sheet.bmp";
    // This asks for sheet 3 of a 2 x 2 poster in column order at 60 DPI, with DoppeltCheck passed
    // as given.
    const CliRun r = Cli(dir, "sheet " + Q(in) + " 3 --quality 60 -o " + Q(out) +
                                     " --paper A5 --dpi 300 --option NotVerzCheck=0 --width-sheets 2 --height-sheets 2 --order columns"
                                     " --option DoppeltCheck=1");
    ASSERT_EQ(r.status, 0) << r.err;
    // A5 at 300 dpi with 5 mm margins: 1630 x 2362 pixels; at 60 DPI 326 x 472.
    EXPECT_EQ(r.out, "{\"sheet\":3,\"sheets\":4,\"width\":326,\"height\":472,\"output\":\"" + out + "\"}\n");
    // Keep the sheet to look at when the test run collects artefacts.
    if (const char* artefacts = std::getenv("TAPETRA_ARTIFACTS")) {
        std::filesystem::create_directories(artefacts);
        std::filesystem::copy_file(out, std::string(artefacts) + "/cli-sheet-3-of-4.bmp",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    TDib written;
    // OpenDib leaves Bits null on failure, and DibErrorText then gives the reason.
    OpenDib(written, out, kFileTypeBmp);
    ASSERT_NE(written.Bits, nullptr) << DibErrorText(written);

    // The same sheet composed in this process.
    FixedPrinter printer(*NamedPaper("A5", 300, 5));
    PosterLayout layout(printer);
    layout.StartUp();
    layout.TakeOverPicture(picture);
    layout.NotVerzCheck.SetChecked(false);
    layout.BreitEd.SetValue(2);
    layout.HochEd.SetValue(2);
    layout.PrintOrder.SetChecked(1, true);
    layout.DoppeltCheck.SetChecked(true);
    // MemoryCaps(60) gives the device 60 DPI, which matches --quality 60 and the 326 x 472 page.
    TDib page = WhitePage(326, 472);
    BitmapDevice dc(page, BitmapDevice::MemoryCaps(60));
    PrintPageScreen(dc, layout, 326, 472, 3);
    ASSERT_EQ(DibWidth(written), 326);
    ASSERT_EQ(DibHeight(written), 472);
    // The whole pixel buffer must be equal byte for byte, so the CLI adds nothing of its own to
    // the composed page.
    EXPECT_EQ(0, std::memcmp(written.Bits, page.Bits, DibImageSize(page)));
    // Sheet 3 column-wise is column 1, row 0: it carries the right half of the picture.
    EXPECT_EQ(GetBValue(getpixel(written, 5, 5)), 90);
    // Red is 2x, so the left half would give about 10 at x = 5. At least 116 means the sheet
    // starts near picture x = 60, the middle of 120, with 4 allowed for scaling.
    EXPECT_GE(GetRValue(getpixel(written, 5, 5)), 2 * 60 - 4);

    // Sheet 5 of a four-sheet poster is out of range and is reported as a usage error naming the
    // sheet count.
    const CliRun beyond = Cli(dir, "sheet " + Q(in) + " 5 --quality 60 -o " + Q(out) +
                                          " --option NotVerzCheck=0 --width-sheets 2 --height-sheets 2");
    EXPECT_EQ(beyond.status, 2);
    EXPECT_NE(beyond.err.find("the poster has 4 sheets"), std::string::npos) << beyond.err;
}
