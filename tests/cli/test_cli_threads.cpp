// Work split over the core's threads gives the same files as work on one
// thread: the program run with TAPETRA_THREADS=1 and with several threads.
#include "operations/filter_record.h"
#include "raster/files/dibfile.h"
#include "support/cli_run.h"
#include "support/codec_pictures.h"
#include "support/files.h"

#include <gtest/gtest.h>

using namespace tapetra;
using namespace tapetra::test;

namespace {

// Runs the CLI binary through the shell with TAPETRA_THREADS set for that one process only, and
// throws away its standard output and errors; the test reads the returned status as 0 for success.
int CliWithThreads(int threads, const std::string& args)
{
    return Shell("TAPETRA_THREADS=" + std::to_string(threads) + " " + std::string(TAPETRA_CLI) + " " + args +
                 " >/dev/null 2>&1");
}

} // namespace

TEST(CliThreads, OneThreadWritesTheSameBytesAsSeveral)
{
    TempDir dir;
    // Large enough that every codec and filter splits its work.
    ASSERT_EQ(SaveDib(Noise24(2100, 2003), dir / "noise.bmp", kFileTypeBmp), 1);
    // Every picture is saved as BMP, so each case starts from the same input file whatever the
    // thread count.
    ASSERT_EQ(SaveDib(Photo(1500, 1000), dir / "photo.bmp", kFileTypeBmp), 1);
    ASSERT_EQ(SaveDib(PalettePicture(4001, 3200, 8), dir / "palette.bmp", kFileTypeBmp), 1);
    // A user filter with a 5 x 5 kernel, saved to UserFilt.dat; the last case names it as
    // "@path:Schwer".
    TFilterRecord heavy;
    SetFilterName(heavy, "Schwer");
    heavy.Divisor = 3000000;
    // A cell whose index i·5 + j is a multiple of 3 gets -40000 and any other cell gets 90000 +
    // i·1000 + j. For example (0,3) has index 3 and gets -40000, and (1,1) has index 6 and gets
    // -40000 too, while (0,1) gets 90001.
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j)
            heavy.SetWeight(i, j, (i * 5 + j) % 3 == 0 ? -40000 : 90000 + i * 1000 + j);
    ASSERT_TRUE(WriteUserFilters(dir / "UserFilt.dat", {heavy}));

    struct Case {
        std::string in, out, command;
    };
    // Each case gives the input file, the output extension and a command. The command's first word
    // is the verb, and any words after it are options placed after the output path.
    const Case cases[] = {
        {"noise.bmp", "png", "convert"},
        {"photo.bmp", "png", "convert"},
        {"palette.bmp", "png", "convert"},
        {"noise.bmp", "tif", "convert --tiff-compression lzw"},
        {"noise.bmp", "tif", "convert --tiff-compression none"},
        {"photo.bmp", "tif", "convert --tiff-compression lzw"},
        {"noise.bmp", "bmp", "apply DibFilter=Stark\\ Weichzeichnen"},
        {"noise.bmp", "bmp", "apply DibFilter=Stark\\ Schärfen"},
        {"noise.bmp", "bmp", "apply DibErodeFilter DibDilateFilter"},
        {"noise.bmp", "bmp", "apply " + Q("DibFilter=@" + (dir / "UserFilt.dat") + ":Schwer")},
    };
    for (const Case& c : cases) {
        const std::string one = dir / ("one." + c.out), many = dir / ("many." + c.out);
        // When the command has no space, find returns npos and substr(0, npos) keeps the whole
        // command as the verb.
        const std::string verb = c.command.substr(0, c.command.find(' '));
        // The rest keeps its leading space. For example "convert --tiff-compression lzw" splits
        // into "convert" and " --tiff-compression lzw", and "convert" alone leaves an empty rest.
        const std::string rest = c.command.size() > verb.size() ? c.command.substr(verb.size()) : "";
        // The same command runs first with one thread and then with three threads, and each run
        // must exit with 0.
        ASSERT_EQ(CliWithThreads(1, verb + " " + Q(dir / c.in) + " " + Q(one) + rest), 0) << c.command;
        ASSERT_EQ(CliWithThreads(3, verb + " " + Q(dir / c.in) + " " + Q(many) + rest), 0) << c.command;
        const std::vector<std::uint8_t> a = ReadBytes(one), b = ReadBytes(many);
        // This check stops two empty results from passing the byte comparison below.
        EXPECT_FALSE(a.empty()) << c.command;
        EXPECT_TRUE(a == b) << c.in << " " << c.command;
    }
}
