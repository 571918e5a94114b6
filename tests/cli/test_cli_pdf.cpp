// tapetra-cli poster --pdf: the built-in PDF printer from the command line,
// with pictures made by ImageMagick and the PDF read by poppler.
#include "support/cli_run.h"
#include "support/pdf_tools.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace tapetra;
using namespace tapetra::test;

namespace {

const std::string kGeometry = "--paper A5 --dpi 150 --option NotVerzCheck=0 --width-sheets 3 --height-sheets 2";

std::string Summary(const std::string& pdf, int pages, int sheets)
{
    return "{\"pages\":" + std::to_string(pages) + ",\"sheets\":" + std::to_string(sheets) + ",\"output\":\"" + pdf +
           "\"}\n";
}

} // namespace

TEST(CliPdf, AJpegPictureGoesIntoThePdfUnchangedAndOnce)
{
    // Both tools are needed here: convert makes the JPEG, and pdftotext reads the page text back
    // out of the PDF.
    REQUIRE_TOOL("convert");
    REQUIRE_TOOL("pdftotext");
    TempDir dir;
    const std::string jpg = dir / "picture.jpg", pdf = dir / "poster.pdf";
    // A 300 x 200 gradient saved at quality 85 gives a real JPEG, and the PDF must carry its
    // bytes.
    ASSERT_EQ(Shell("convert -size 300x200 gradient:orange-navy -quality 85 " + Q(jpg)), 0);
    const CliRun r = Cli(dir, "poster " + Q(jpg) + " " + kGeometry + " --pdf " + Q(pdf));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, Summary(pdf, 6, 6));
    const auto bytes = ReadBytes(pdf);
    // Contains looks for the whole JPEG byte sequence, so any re-encoding or recompression of the
    // picture fails this check.
    EXPECT_TRUE(Contains(bytes, ReadBytes(jpg))) << "the JPEG file, byte for byte";
    // There is exactly one image object and one DCT stream across six pages, so the picture is
    // shared rather than stored once per sheet.
    EXPECT_EQ(CountOccurrences(bytes, "/Subtype /Image"), 1);
    EXPECT_EQ(CountOccurrences(bytes, "/DCTDecode"), 1);
    // Besides the picture, each page's lines and texts take a few kilobytes.
    EXPECT_LT(bytes.size(), ReadBytes(jpg).size() + 6 * 4096);
    // -f 1 -l 1 limits extraction to the first page, and the trailing - sends the text to stdout
    // for ToolOutput.
    const std::string text = ToolOutput(dir, "pdftotext -enc UTF-8 -f 1 -l 1 " + Q(pdf) + " -");
    // Sheet 0;0 is on the first page, and finding its glue-margin label shows the label is real
    // text, not pixels.
    EXPECT_NE(text.find("Rand für Klebstoff, NICHT abschneiden (Blatt: 0;0)"), std::string::npos) << text;
}

TEST(CliPdf, OtherPicturesGoInLosslessOnceAndPageImagesPerSheet)
{
    REQUIRE_TOOL("convert");
    REQUIRE_TOOL("pdfinfo");
    TempDir dir;
    const std::string png = dir / "picture.png";
    ASSERT_EQ(Shell("convert -size 300x200 gradient:orange-navy " + Q(png)), 0);
    const std::string driver = dir / "driver.pdf", own = dir / "own.pdf";
    // With the default rendering the PNG is embedded once, and the absence of DCTDecode shows it
    // was not turned into a JPEG.
    const CliRun d = Cli(dir, "poster " + Q(png) + " " + kGeometry + " --pdf " + Q(driver));
    ASSERT_EQ(d.status, 0) << d.err;
    const auto db = ReadBytes(driver);
    EXPECT_EQ(CountOccurrences(db, "/Subtype /Image"), 1);
    EXPECT_EQ(CountOccurrences(db, "/DCTDecode"), 0);

    // --skip 1,1 with --print-skipped 0 drops one of six sheets, and --render own gives each
    // printed sheet its own page image, so there are five images instead of one shared picture.
    const CliRun o = Cli(dir, "poster " + Q(png) + " " + kGeometry + " --skip 1,1 --print-skipped 0 --render own --pdf " +
                                  Q(own));
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out, Summary(own, 5, 6));
    const auto ob = ReadBytes(own);
    EXPECT_EQ(CountOccurrences(ob, "/Subtype /Image"), 5);
    // pdfinfo pads its labels with spaces up to a fixed column, so the search string must keep
    // them.
    EXPECT_NE(ToolOutput(dir, "pdfinfo " + Q(own)).find("Pages:           5"), std::string::npos);
}

TEST(CliPdf, AFailingWriteKeepsTheOldFileAndSaysWhy)
{
    REQUIRE_TOOL("convert");
    TempDir dir;
    const std::string png = dir / "picture.png", pdf = dir / "poster.pdf";
    // plasma:fractal is noisy, so the page images stay large, and the fixed seed makes every run
    // produce the same picture.
    ASSERT_EQ(Shell("convert -size 300x200 plasma:fractal -seed 7 " + Q(png)), 0);
    // This content must still be in place after the failed run.
    WriteText(pdf, "the old poster");
    // Files may grow to 64 KiB only; the page images need far more. The
    // signal for too large files is ignored, so the writes fail instead.
    const std::string out = dir / "out.txt", err = dir / "err.txt";
    // In sh, ulimit -f counts 512-byte blocks, so 128 gives 64 KiB. exec makes the CLI itself
    // inherit both the limit and the ignored XFSZ signal.
    const int status = Shell("sh -c \"trap '' XFSZ; ulimit -f 128; exec " + std::string(TAPETRA_CLI) + " poster " +
                             Q(png) + " " + kGeometry + " --render own --pdf " + Q(pdf) + "\" > " + Q(out) + " 2> " +
                             Q(err));
    // Status 1 marks a runtime failure, as opposed to the status 2 that bad arguments get in the
    // other tests.
    EXPECT_EQ(status, 1);
    EXPECT_NE(ReadText(err).find("Nicht genug Platz auf dem Datenträger"), std::string::npos) << ReadText(err);
    EXPECT_EQ(ReadText(pdf), "the old poster");
    // The folder holds only these four names, so no temporary or partial output is left behind
    // from the aborted write.
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"err.txt", "out.txt", "picture.png", "poster.pdf"}));

    // A PDF path inside a folder that does not exist fails as the job starts, before any page is
    // made.
    const CliRun missing = Cli(dir, "poster " + Q(png) + " " + kGeometry + " --pdf " + Q(dir / "no/such/folder.pdf"));
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("Der Druckauftrag konnte nicht begonnen werden: "), std::string::npos) << missing.err;
    // The CLI does not create missing folders on its way to the output path.
    EXPECT_FALSE(std::filesystem::exists(dir / "no"));
}

// Into a file the progress line is one line per step; on a terminal it
// rewrites itself and ends with a newline.
TEST(CliPdf, ProgressLineFitsWhereItGoes)
{
    REQUIRE_TOOL("convert");
    REQUIRE_TOOL("script");
    TempDir dir;
    const std::string png = dir / "picture.png", pdf = dir / "poster.pdf";
    ASSERT_EQ(Shell("convert -size 120x80 gradient:orange-navy " + Q(png)), 0);
    const CliRun r = Cli(dir, "poster " + Q(png) + " " + kGeometry + " --pdf " + Q(pdf));
    ASSERT_EQ(r.status, 0) << r.err;
    // When output goes into a file there are no carriage returns at all.
    EXPECT_EQ(r.err.find('\r'), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Drucke Poster: 100 %\n"), std::string::npos) << r.err;
    // Six sheets give at least six newline-ended progress lines.
    EXPECT_GE(std::count(r.err.begin(), r.err.end(), '\n'), 6) << r.err;

    // `script` gives the program a terminal; its output is what the terminal showed.
    const std::string typescript = dir / "terminal.txt";
    // -q suppresses script's own messages, -e passes on the child's exit status, and -c runs the
    // command. The CLI's stdout goes to /dev/null, so the typescript records what reached the
    // terminal on stderr.
    ASSERT_EQ(Shell("script -qec " +
                    Q(std::string(TAPETRA_CLI) + " poster " + Q(png) + " " + kGeometry + " --pdf " + Q(pdf) + " >/dev/null") +
                    " " + Q(typescript) + " </dev/null >/dev/null"),
              0);
    const std::string shown = ReadText(typescript);
    // On a terminal, each update starts with a carriage return so that it overwrites the previous
    // one.
    EXPECT_NE(shown.find("\rDrucke Poster: 100 %"), std::string::npos) << shown;
    // The terminal turns \n into \r\n. The first newline-ended 100 % line must also be the last
    // progress text written.
    EXPECT_EQ(shown.find("Drucke Poster: 100 %\r\n"), shown.rfind("Drucke Poster")) << "one newline at the end: " << shown;
}
