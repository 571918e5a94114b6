// tapetra-cli thumbs: the browser's scan without a window, run as the program.
#include "raster/files/dibfile.h"
#include "support/cli_run.h"
#include "support/codec_pictures.h"
#include "support/files.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace tapetra;
using namespace tapetra::test;

namespace {

// Splits the text at '\n' and drops the newlines. A trailing newline adds no empty line, because
// the loop ends once start reaches the size, and empty text gives no lines. For example "a\nb\n"
// gives "a" and "b".
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        // On the last line end is npos, so end - start wraps around and substr takes the rest of
        // the text.
        lines.push_back(text.substr(start, end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return lines;
}

} // namespace

TEST(CliThumbs, JsonLinesOnStdoutAndTheLogOnStderr)
{
    TempDir out, pics;
    // The folder holds a 1000 x 500 BMP and a 50 x 100 GIF, both valid. It also holds a 1 x 1 PNG
    // that fails to load, and a PDF holding only its header, which shows up in neither the JSON
    // nor the log.
    ASSERT_EQ(SaveDib(Photo(1000, 500), pics / "b.bmp", kFileTypeBmp), 1);
    ASSERT_EQ(SaveDib(PalettePicture(50, 100, 8), pics / "a.gif", kFileTypeGif), 1);
    ASSERT_EQ(SaveDib(Photo(1, 1), pics / "c.png", kFileTypePng), 1);
    WriteText(pics / "d.pdf", "%PDF");

    const CliRun first = Cli(out, "thumbs " + Q(pics.path()) + " --json");
    EXPECT_EQ(first.status, 0) << first.err;
    const auto json = Lines(first.out);
    ASSERT_EQ(json.size(), 2u) << first.out;
    // rfind(prefix, 0) == 0 tests that the line starts with the prefix. The thumb keeps the aspect
    // with 80 on the longer side, so 50 x 100 gives 40 x 80 and 1000 x 500 gives 80 x 40. The
    // check value is not pinned.
    EXPECT_EQ(json[0].rfind(R"({"name":"a.gif","bits":8,"thumb":[40,80],"size":[50,100],"colors":256,"kb":5,"check":)", 0),
              0u)
        << json[0];
    // The first scan reports each entry with cached false.
    EXPECT_NE(json[0].find(R"(,"cached":false})"), std::string::npos) << json[0];
    EXPECT_EQ(json[1].rfind(R"({"name":"b.bmp","bits":24,"thumb":[80,40],"size":[1000,500],"colors":16777216,"kb":1464,)",
                            0),
              0u)
        << json[1];
    // On stderr the log gives the folder, then the failure for c.png with its reason, then the
    // written information and the end of the folder.
    EXPECT_EQ(Lines(first.err),
              (std::vector<std::string>{"Bearbeite Verzeichnis: " + pics.path(),
                                        "Fehler beim Laden von c.png [Bild ist kleiner als 2 x 2 Pixel]",
                                        "Browser-Informationen geschrieben.",
                                        "Bearbeitung von Verzeichnis " + pics.path() + " abgeschloßen."}));
    // The scan leaves kolbrwse.tcf in the picture folder, and the second run below reads it.
    EXPECT_TRUE(std::filesystem::exists(pics / "kolbrwse.tcf"));

    const CliRun second = Cli(out, "thumbs " + Q(pics.path()) + " --json");
    const auto again = Lines(second.out);
    ASSERT_EQ(again.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_NE(again[i].find(R"(,"cached":true})"), std::string::npos) << again[i];
        // Everything but the cached mark as on the first visit.
        EXPECT_EQ(again[i].substr(0, again[i].find(",\"cached\"")), json[i].substr(0, json[i].find(",\"cached\"")));
    }
    // at(1) throws when the log has fewer than two lines, which fails the test. The second log
    // line says the information was loaded, where the first run wrote it.
    EXPECT_EQ(Lines(second.err).at(1), "Browser-Informationen geladen.");
}

TEST(CliThumbs, WithoutJsonTheLogGoesToStdout)
{
    TempDir out, pics;
    ASSERT_EQ(SaveDib(Photo(30, 20), pics / "a.tga", kFileTypeTga), 1);
    // Without --json, stderr must stay empty and stdout carries the three log lines: the folder,
    // the written information and the end.
    const CliRun r = Cli(out, "thumbs " + Q(pics.path()));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(Lines(r.out).size(), 3u) << r.out;
    EXPECT_EQ(Lines(r.out).at(1), "Browser-Informationen geschrieben.");
}

TEST(CliThumbs, BadFolderOrArguments)
{
    TempDir out;
    // A folder that does not exist gives status 1, names the path on stderr and writes nothing to
    // stdout.
    const CliRun missing = Cli(out, "thumbs " + Q(out / "nowhere"));
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("nowhere"), std::string::npos) << missing.err;
    EXPECT_EQ(missing.out, "");
    WriteText(out / "file.jpg", "x");
    // A path to a file rather than a folder also gives status 1.
    EXPECT_EQ(Cli(out, "thumbs " + Q(out / "file.jpg")).status, 1);
    // A missing folder argument, an extra argument or an unknown option gives status 2.
    EXPECT_EQ(Cli(out, "thumbs").status, 2);
    EXPECT_EQ(Cli(out, "thumbs a b").status, 2);
    EXPECT_EQ(Cli(out, "thumbs --xml " + Q(out.path())).status, 2);
}
