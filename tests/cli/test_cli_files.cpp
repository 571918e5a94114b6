// tapetra-cli info and convert, run as the program they are.
#include "raster/files/codecs/errors.h"
#include "raster/files/dibfile.h"
#include "support/cli_run.h"
#include "support/codec_pictures.h"
#include "support/files.h"
#include "support/pnm.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace tapetra;
using namespace tapetra::test;

// Each picture is saved as PNG, and info must print exactly one JSON line on stdout and nothing on
// stderr. The colors value is 2 to the power of bits: 1 bit gives 2, 4 bits give 16, 8 bits give
// 256, and the 24-bit photo gives 16777216.
TEST(CliInfo, PrintsSizeDepthAndColoursAsJson)
{
    TempDir dir;
    struct Case {
        TDib picture;
        const char* json;
    };
    const Case cases[] = {
        {PalettePicture(13, 7, 1), "{\"width\":13,\"height\":7,\"bits\":1,\"colors\":2}\n"},
        {PalettePicture(5, 300, 4), "{\"width\":5,\"height\":300,\"bits\":4,\"colors\":16}\n"},
        {GreyPicture(64, 2, 8), "{\"width\":64,\"height\":2,\"bits\":8,\"colors\":256}\n"},
        {Photo(40, 30), "{\"width\":40,\"height\":30,\"bits\":24,\"colors\":16777216}\n"},
    };
    for (const Case& c : cases) {
        // Every pass overwrites the same picture.png, so info always reads the case that was just
        // saved.
        const std::string path = dir / "picture.png";
        ASSERT_EQ(SaveDib(c.picture, path, kFileTypePng), 1);
        const CliRun r = Cli(dir, "info " + Q(path));
        // Streaming r.err shows the program's own error text when the exit status is wrong.
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, c.json);
        EXPECT_EQ(r.err, "");
    }
}

TEST(CliInfo, UnreadableFileIsExitOneWithTheErrorText)
{
    TempDir dir;
    // The whole PNG is saved first, and then a copy without its last 40 bytes is written. The
    // format is still recognised, because the expected error is truncation and not an unknown
    // format.
    ASSERT_EQ(SaveDib(Photo(40, 30), dir / "whole.png", kFileTypePng), 1);
    std::vector<std::uint8_t> bytes = ReadBytes(dir / "whole.png");
    bytes.resize(bytes.size() - 40);
    WriteBytes(dir / "cut.png", bytes);
    // The .png name does not make this file readable: its content decides, and the expected error
    // is an unknown format.
    WriteText(dir / "text.png", "kein Bild");
    struct Case {
        std::string file;
        const char* error;
    };
    // missing.png is never created. All three files fail while they are being read, which gives
    // exit 1 and not the exit 2 of bad arguments.
    for (const Case& c : {Case{dir / "missing.png", codecs::kErrNotFound}, Case{dir / "cut.png", codecs::kErrTruncated},
                          Case{dir / "text.png", codecs::kErrUnknownFormat}}) {
        const CliRun r = Cli(dir, "info " + Q(c.file));
        EXPECT_EQ(r.status, 1) << c.file;
        EXPECT_EQ(r.out, "") << c.file;
        // find is used rather than equality, so the error constant may sit inside longer text such
        // as the file's path.
        EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
    }
}

TEST(CliInfo, BadArgumentsGiveUsage)
{
    TempDir dir;
    // No file, two files or an unknown option each give exit 2 with the usage text, which keeps
    // argument mistakes apart from unreadable files.
    for (const char* args : {"", "a.png b.png", "--verbose"}) {
        const CliRun r = Cli(dir, std::string("info ") + args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_NE(r.err.find("Usage"), std::string::npos) << args;
    }
}

TEST(CliConvert, WritesByTypeOrExtension)
{
    TempDir dir;
    const TDib picture = PalettePicture(21, 9, 4);
    ASSERT_EQ(SaveDib(picture, dir / "in.png", kFileTypePng), 1);
    struct Case {
        std::string args;
        std::string out;
    };
    // The first and third cases give the type as two words and as one word with '='. With a type
    // given, the unknown .dat and .bin extensions do not matter; without one, the .png extension
    // picks the format.
    for (const Case& c : {Case{"--type 15", "out.dat"}, Case{"", "out.png"}, Case{"--type=15", "other.bin"}}) {
        const CliRun r = Cli(dir, "convert " + Q(dir / "in.png") + " " + Q(dir / c.out) + " " + c.args);
        EXPECT_EQ(r.status, 0) << c.args << r.err;
        TDib back;
        // The file is read back with type 0 and compared with the original, so each written file
        // must hold the same pixels as the input.
        OpenDib(back, dir / c.out, 0);
        ExpectSamePicture(picture, back, c.out);
    }
}

TEST(CliConvert, FailuresAreExitOneWithTheErrorText)
{
    TempDir dir;
    ASSERT_EQ(SaveDib(Photo(8, 8), dir / "in.png", kFileTypePng), 1);
    WriteText(dir / "bad.png", "no picture");
    struct Case {
        std::string args;
        const char* error;
    };
    // The first two cases fail while reading the input. The third fails because .xyz picks no
    // output format. The fourth fails while writing into a folder that does not exist.
    for (const Case& c : {Case{Q(dir / "missing.png") + " " + Q(dir / "out.png"), codecs::kErrNotFound},
                          Case{Q(dir / "bad.png") + " " + Q(dir / "out.png"), codecs::kErrUnknownFormat},
                          Case{Q(dir / "in.png") + " " + Q(dir / "out.xyz"), codecs::kErrUnknownFormat},
                          Case{Q(dir / "in.png") + " " + Q(dir / "nofolder/out.png"), codecs::kErrCannotWrite}}) {
        const CliRun r = Cli(dir, "convert " + c.args);
        EXPECT_EQ(r.status, 1) << c.args;
        EXPECT_NE(r.err.find(c.error), std::string::npos) << c.args << ": " << r.err;
    }
    // Two cases named out.png as their output and still failed before writing, so this check shows
    // that no partial file is left behind.
    EXPECT_FALSE(std::filesystem::exists(dir / "out.png"));
}

TEST(CliConvert, BadArgumentsGiveUsage)
{
    TempDir dir;
    const std::string io = Q(dir / "in.png") + " " + Q(dir / "out.png");
    // Each entry is one wrong command line: missing or extra paths, an option without its value,
    // non-numeric values, refused values for --type and the qualities, an unknown compression or
    // an unknown option.
    for (const std::string& args :
         {std::string(""), Q(dir / "in.png"), io + " extra", io + " --type", io + " --type abc", io + " --type 2",
          io + " --type 16", io + " --jpeg-quality 0", io + " --jpeg-quality 100", io + " --jpeg-quality 5x",
          io + " --jp2-quality 1001", io + " --tiff-compression zip", io + " --colour red"}) {
        const CliRun r = Cli(dir, "convert " + args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_NE(r.err.find("Usage"), std::string::npos) << args;
    }
}

TEST(CliConvert, JpegQualityIs75UnlessGiven)
{
    REQUIRE_TOOL("identify");
    TempDir dir;
    ASSERT_EQ(SaveDib(Photo(64, 64), dir / "in.png", kFileTypePng), 1);
    const std::string in = Q(dir / "in.png");
    // The default output must be byte-for-byte the same as an explicit quality of 75, which is how
    // the default is proven.
    ASSERT_EQ(Cli(dir, "convert " + in + " " + Q(dir / "default.jpg")).status, 0);
    ASSERT_EQ(Cli(dir, "convert " + in + " " + Q(dir / "q75.jpg") + " --jpeg-quality 75").status, 0);
    // The .jif extension is also written as JPEG, and the quality is given in the one-word '='
    // form.
    ASSERT_EQ(Cli(dir, "convert " + in + " " + Q(dir / "q30.jif") + " --jpeg-quality=30").status, 0);
    EXPECT_EQ(ReadBytes(dir / "default.jpg"), ReadBytes(dir / "q75.jpg"));
    // identify's %Q prints the quality it reads from the JPEG, and the output goes into q.txt for
    // the check below.
    Shell("identify -format %Q " + Q(dir / "q30.jif") + " > " + Q(dir / "q.txt"));
    EXPECT_EQ(ReadText(dir / "q.txt"), "30");
}

TEST(CliConvert, EveryFormatThereAndBack)
{
    TempDir dir;
    // Blocks of colour from a made-up palette: something JPEG can keep too.
    const TDib picture = PalettePicture(45, 31, 8);
    // Each index is x/9 + 5*(y/8). This gives blocks 9 wide and 8 high, 5 across and 4 down, with
    // indices 0 to 19: for example, (44,30) gets 4 + 5*3 = 19.
    for (int y = 0; y < 31; ++y)
        for (int x = 0; x < 45; ++x)
            setpixel(picture, x, y, static_cast<std::uint32_t>(x / 9 + 5 * (y / 8)));
    ASSERT_EQ(SaveDib(picture, dir / "in.png", kFileTypePng), 1);
    struct Case {
        const char* extension;
        int bits;   // what info reports for the written file
        bool exact; // colours survive the trip unchanged
    };
    // JPEG under both extensions reports 24 bits and is lossy. JPEG 2000 also reports 24 bits, but
    // it keeps the colours exactly.
    for (const Case& c : {Case{".bmp", 8, true}, Case{".dib", 8, true}, Case{".gif", 8, true}, Case{".iff", 8, true},
                          Case{".jif", 24, false}, Case{".jpg", 24, false}, Case{".lbm", 8, true}, Case{".pcx", 8, true},
                          Case{".rle", 8, true}, Case{".tga", 8, true}, Case{".tif", 8, true}, Case{".jp2", 24, true},
                          Case{".png", 8, true}}) {
        SCOPED_TRACE(c.extension);
        const std::string out = dir / (std::string("out") + c.extension);
        const CliRun written = Cli(dir, "convert " + Q(dir / "in.png") + " " + Q(out));
        ASSERT_EQ(written.status, 0) << written.err;
        const CliRun info = Cli(dir, "info " + Q(out));
        EXPECT_EQ(info.status, 0) << info.err;
        // colors follows bits: 256 for 8 bits and 16777216 for 24.
        EXPECT_EQ(info.out, "{\"width\":45,\"height\":31,\"bits\":" + std::to_string(c.bits) + ",\"colors\":" +
                                std::to_string(c.bits == 8 ? 256 : 16777216) + "}\n");
        // Each written file is converted back to PNG, for example out.gif.png, so the program
        // reads the format it just wrote.
        const std::string back = out + ".png";
        ASSERT_EQ(Cli(dir, "convert " + Q(out) + " " + Q(back)).status, 0);
        TDib original, trip;
        OpenDib(trip, back, 0);
        ASSERT_NE(trip.Bits, nullptr);
        // The comparison uses RGB values, not palette indices, so a 24-bit result can still match
        // the 8-bit original exactly.
        const RgbImage a = ToRgb(picture), b = ToRgb(trip);
        if (c.exact)
            EXPECT_EQ(MaxDifference(a, b), 0);
        else
            EXPECT_LT(MeanDifference(a, b), 16.0); // hard edges between saturated colours
    }
}

TEST(CliHelp, EveryCommandAnswersHelpWithItsUsage)
{
    TempDir dir;
    const std::pair<const char*, const char*> cases[] = {
        {"info --help", "Usage: tapetra-cli info FILE"},
        {"convert --help", "Usage: tapetra-cli convert IN OUT"},
        {"layout --help", "Usage: tapetra-cli layout"},
        {"sheet --help", "Usage: tapetra-cli sheet PICTURE N"},
        {"poster --help", "Usage: tapetra-cli poster PICTURE"},
        {"apply --help", "Usage: tapetra-cli apply IN OUT"},
        {"passport --help", "Usage: tapetra-cli passport PICTURE"},
        {"thumbs --help", "Usage: tapetra-cli thumbs FOLDER"},
        {"layout --width-sheets 2 -h", "Usage: tapetra-cli layout"},
    };
    for (const auto& [args, usage] : cases) {
        const CliRun r = Cli(dir, args);
        EXPECT_EQ(r.status, 0) << args << ": " << r.err;
        // rfind with position 0 is a starts-with test: the usage line must be the first text on
        // stdout.
        EXPECT_EQ(r.out.rfind(usage, 0), 0u) << args << ": " << r.out;
        EXPECT_TRUE(r.err.empty()) << args << ": " << r.err;
    }
    // The help text goes beyond its first line and also lists the command's options.
    EXPECT_NE(Cli(dir, "layout --help").out.find("--width-sheets"), std::string::npos);
    EXPECT_NE(Cli(dir, "apply --help").out.find("Helligkeit=B"), std::string::npos);
}
