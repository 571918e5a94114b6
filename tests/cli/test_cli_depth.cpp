// Colour depth and palettes through tapetra-cli apply, and tapetra-cli
// count, run as the program; ImageMagick reads and counts what we write.
#include "operations/colour_depth.h"
#include "operations/count_colors.h"
#include "operations/palette_file.h"
#include "raster/files/dibfile.h"
#include "support/cli_run.h"
#include "support/codec_pictures.h"
#include "support/files.h"
#include "support/picture_copies.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>

using namespace tapetra;
using namespace tapetra::test;

namespace {

// OpenDib's status is discarded. A caller that needs to know the read worked checks the picture
// itself, as the ImageMagick test does with Bits.
TDib Load(const std::string& path)
{
    TDib dib;
    OpenDib(dib, path, kFileTypeAuto);
    return dib;
}

} // namespace

TEST(CliDepth, EachFormMatchesItsFunction)
{
    TempDir dir;
    const TDib photo = Photo(41, 17);
    const TDib indexed = PalettePicture(41, 17, 8);
    ASSERT_EQ(SaveDib(photo, dir / "photo.png", kFileTypePng), 1);
    ASSERT_EQ(SaveDib(indexed, dir / "indexed.png", kFileTypePng), 1);
    // Holds the input's stem, the `apply` operation text and a function that makes the same call
    // in-process on a copy of the input to build the expected picture.
    struct Case {
        std::string in, op;
        std::function<void(TDib&)> same;
    };
    // The text's fields map onto DepthDownTo's options: N, then fs, near or dither for
    // FloydSteinberg, Nearest or Ordered, then opt or std as true or false, then the 0 or 1 flag.
    // With N 0 the third field is a colour count K instead, passed last; "DepthDownTo=0,fs,9,0"
    // becomes {0, FloydSteinberg, true, false, 9}.
    const std::vector<Case> cases = {
        {"photo", "DepthDownTo=8,fs,opt,1", [](TDib& d) { DepthDownTo(d, {8, DepthMethod::FloydSteinberg, true, true}); }},
        {"photo", "DepthDownTo=8,near,opt,0", [](TDib& d) { DepthDownTo(d, {8, DepthMethod::Nearest, true, false}); }},
        {"photo", "DepthDownTo=8,dither,std,1", [](TDib& d) { DepthDownTo(d, {8, DepthMethod::Ordered, false, true}); }},
        {"photo", "DepthDownTo=4,fs,std,0", [](TDib& d) { DepthDownTo(d, {4, DepthMethod::FloydSteinberg, false}); }},
        // For 1 bit the palette and the Windows colours play no part.
        {"photo", "DepthDownTo=1,near,std,1", [](TDib& d) { DepthDownTo(d, {1, DepthMethod::Nearest}); }},
        {"photo", "DepthDownTo=1,fs,opt,0", [](TDib& d) { DepthDownTo(d, {1, DepthMethod::FloydSteinberg}); }},
        {"photo", "DepthDownTo=0,near,40,1", [](TDib& d) { DepthDownTo(d, {0, DepthMethod::Nearest, true, true, 40}); }},
        {"photo", "DepthDownTo=0,fs,9,0", [](TDib& d) { DepthDownTo(d, {0, DepthMethod::FloydSteinberg, true, false, 9}); }},
        {"indexed", "DepthDownTo=0,fs,12,1", [](TDib& d) { DepthDownTo(d, {0, DepthMethod::FloydSteinberg, true, true, 12}); }},
        {"indexed", "DepthDownTo=4,near,opt,1", [](TDib& d) { DepthDownTo(d, {4, DepthMethod::Nearest, true}); }},
        {"indexed", "DepthUpTo=24", [](TDib& d) { DepthUpTo(d, 24, 0); }},
        {"indexed", "DepthDownTo=4,near,opt,1 DepthUpTo=8,99", [](TDib& d) {
             // Two operations in one `apply` run in the order written, on the same picture. The
             // lambda repeats that order.
             DepthDownTo(d, {4, DepthMethod::Nearest, true});
             DepthUpTo(d, 8, 99);
         }},
    };
    for (const Case& c : cases) {
        // Every case writes BMP, though the inputs are PNG, so the output format stays the same
        // across cases; each run overwrites the last out.bmp.
        const CliRun r = Cli(dir, "apply " + Q(dir / (c.in + ".png")) + " " + Q(dir / "out.bmp") + " " + c.op);
        ASSERT_EQ(r.status, 0) << c.op << ": " << r.err;
        // Any note on stderr fails the case, such as the one RefusedValues expects for an 8-bit
        // picture. So these combinations must all be ones the menus offer for the input's depth.
        EXPECT_EQ(r.err, "") << c.op;
        // The expected picture starts from the same in-memory source the PNG was saved from. Only
        // the command parsing and the file round trip separate the two results.
        TDib want = DeepCopy(c.in == "photo" ? photo : indexed);
        c.same(want);
        ExpectSamePicture(want, Load(dir / "out.bmp"), c.op);
    }
}

TEST(CliDepth, PaletteFiles)
{
    TempDir dir;
    const TDib four = PalettePicture(10, 6, 4);
    ASSERT_EQ(SaveDib(four, dir / "four.bmp", kFileTypeBmp), 1);
    ASSERT_EQ(SaveDib(Photo(10, 6), dir / "photo.bmp", kFileTypeBmp), 1);
    // The palette file's name holds a comma and a space. The whole operation is quoted for the
    // shell, and SavePalette must take the comma as part of the one FILE field.
    const CliRun save = Cli(dir, "apply " + Q(dir / "four.bmp") + " " + Q(dir / "same.bmp") + " " +
                                     Q("SavePalette=" + (dir / "my, colours.pal")));
    ASSERT_EQ(save.status, 0) << save.err;
    const std::vector<std::uint8_t> pal = ReadBytes(dir / "my, colours.pal");
    // 1028 = 4 + 256 * 4: a 4-byte header and room for 256 four-byte entries, though the header's
    // second word gives 16 colours for this 4-bit picture.
    ASSERT_EQ(pal.size(), 1028u);
    // << binds tighter than |, so each expression reads a little-endian 16-bit word from two
    // bytes: 768 first, then the count 16.
    EXPECT_EQ(pal[0] | pal[1] << 8, 768);
    EXPECT_EQ(pal[2] | pal[3] << 8, 16);

    // Into the photo, by nearest colour, then back out of the converted one.
    const CliRun apply = Cli(dir, "apply " + Q(dir / "photo.bmp") + " " + Q(dir / "mapped.bmp") + " " +
                                      Q("ApplyPalette=" + (dir / "my, colours.pal") + ",near"));
    ASSERT_EQ(apply.status, 0) << apply.err;
    TDib want = Load(dir / "photo.bmp");
    // The in-process call with false is expected to match the ",near" form of the operation.
    ASSERT_EQ(ApplyPalette(want, dir / "my, colours.pal", false).status, OpStatus::Done);
    ExpectSamePicture(want, Load(dir / "mapped.bmp"), "ApplyPalette");

    // LoadPalette into a 256-colour picture: the file has 16.
    ASSERT_EQ(SaveDib(PalettePicture(4, 4, 8), dir / "eight.bmp", kFileTypeBmp), 1);
    const CliRun misfit = Cli(dir, "apply " + Q(dir / "eight.bmp") + " " + Q(dir / "x.bmp") + " " +
                                       Q("LoadPalette=" + (dir / "my, colours.pal")));
    // A palette that does not fit the picture is a failure at run time, status 1, not a bad
    // argument (2). No output file is written.
    EXPECT_EQ(misfit.status, 1);
    EXPECT_NE(misfit.err.find("Palette paßt nicht zum Bild oder illegale Palette!"), std::string::npos) << misfit.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "x.bmp"));
    // The same file loads into four.bmp, the picture it was saved from, so the refusal above comes
    // from the target's 256 colours, not from the file.
    const CliRun load = Cli(dir, "apply " + Q(dir / "four.bmp") + " " + Q(dir / "x.bmp") + " " +
                                     Q("LoadPalette=" + (dir / "my, colours.pal")));
    EXPECT_EQ(load.status, 0) << load.err;
    const CliRun missing = Cli(dir, "apply " + Q(dir / "photo.bmp") + " " + Q(dir / "x.bmp") + " " +
                                        Q("ApplyPalette=" + (dir / "none.pal") + ",fs"));
    // A missing palette file is also found only when loading, so it gives status 1 with the
    // loader's message.
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("Fehler beim Laden der Palette!"), std::string::npos) << missing.err;
}

// Values the dialogs would not allow are bad arguments: the parameter and
// its range are named, nothing is written and the input stays as it was.
TEST(CliDepth, RefusedValues)
{
    TempDir dir;
    ASSERT_EQ(SaveDib(Photo(8, 8), dir / "photo.bmp", kFileTypeBmp), 1);
    ASSERT_EQ(SaveDib(PalettePicture(8, 8, 8), dir / "eight.bmp", kFileTypeBmp), 1);
    struct Case {
        std::string in, op, message;
    };
    // The messages show the rules enforced before any pixel is touched. dither needs N 8 and std.
    // K lies in 2..256, and from 22 with the flag set. An 8-bit input limits K to 16. DepthUpTo
    // takes 4, 8 or 24.
    const std::vector<Case> cases = {
        {"photo", "DepthDownTo=2,fs,opt,1", "N must be one of 1, 4, 8"},
        {"photo", "DepthDownTo=8,fs,opt", "expects DepthDownTo=N,METHOD,PALETTE,WINCOLS"},
        {"photo", "DepthDownTo=8,floyd,opt,1", "METHOD must be one of fs, near, dither"},
        {"photo", "DepthDownTo=8,fs,optimal,1", "PALETTE must be one of opt, std"},
        {"photo", "DepthDownTo=8,fs,opt,2", "WINCOLS must lie in 0..1"},
        {"photo", "DepthDownTo=8,dither,opt,1", "METHOD dither only with N 8 and PALETTE std"},
        {"photo", "DepthDownTo=4,dither,std,0", "METHOD dither only with N 8 and PALETTE std"},
        {"photo", "DepthDownTo=0,dither,30,0", "METHOD must be one of fs, near"},
        {"photo", "DepthDownTo=0,fs,1,0", "K must lie in 2..256"},
        {"photo", "DepthDownTo=0,fs,257,0", "K must lie in 2..256"},
        {"photo", "DepthDownTo=0,fs,21,1", "K must lie in 22..256 with WINCOLS 1"},
        {"eight", "DepthDownTo=0,fs,17,0", "K must lie in 2..16 for a picture of 8 bits per pixel"},
        {"photo", "DepthUpTo=16", "N must be one of 4, 8, 24"},
        {"photo", "ApplyPalette=x.pal,dither", "METHOD must be one of fs, near"},
        {"photo", "SavePalette=", "SavePalette expects SavePalette=FILE"},
    };
    for (const Case& c : cases) {
        const std::string in = dir / (c.in + ".bmp");
        // The input's bytes and write time are taken before the run, to show that a refused
        // operation neither rewrites nor touches the input.
        const std::vector<std::uint8_t> before = ReadBytes(in);
        const auto stamp = std::filesystem::last_write_time(in);
        const CliRun r = Cli(dir, "apply " + Q(in) + " " + Q(dir / "out.bmp") + " " + Q(c.op));
        // Status 2 marks a bad argument, unlike the 1 of a failure while running.
        EXPECT_EQ(r.status, 2) << c.op << ": " << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.op << ": " << r.err;
        EXPECT_FALSE(std::filesystem::exists(dir / "out.bmp")) << c.op;
        EXPECT_EQ(ReadBytes(in), before) << c.op;
        EXPECT_EQ(std::filesystem::last_write_time(in), stamp) << c.op;
    }
    // A change the menus do not offer for the picture's depth leaves it with a note.
    const CliRun r = Cli(dir, "apply " + Q(dir / "eight.bmp") + " " + Q(dir / "out.bmp") + " DepthDownTo=8,fs,opt,1");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("leaves pictures of 8 bits per pixel unchanged"), std::string::npos) << r.err;
    ExpectSamePicture(Load(dir / "eight.bmp"), Load(dir / "out.bmp"), "not offered");
}

TEST(CliCount, CountsLikeImageMagick)
{
    // Needs ImageMagick's convert, whose count serves as the second reference.
    REQUIRE_TOOL("convert");
    TempDir dir;
    const TDib photo = Photo(120, 70);
    ASSERT_EQ(SaveDib(photo, dir / "photo.png", kFileTypePng), 1);
    const CliRun r = Cli(dir, "count " + Q(dir / "photo.png"));
    ASSERT_EQ(r.status, 0) << r.err;
    // count prints one JSON object followed by a newline. It must equal the in-process CountColors
    // of the same picture.
    EXPECT_EQ(r.out, "{\"colors\":" + std::to_string(CountColors(photo)) + "}\n");
    // %k is ImageMagick's count of unique colours. Its output goes to k.txt and is spliced into
    // the expected JSON.
    ASSERT_EQ(Shell("convert " + Q(dir / "photo.png") + " -format %k info: > " + Q(dir / "k.txt")), 0);
    EXPECT_EQ(r.out, "{\"colors\":" + ReadText(dir / "k.txt") + "}\n");

    // Inside a mask: its non-black pixels.
    const TDib mask = MakePicture(120, 70, 24, [](int x, int) { return x < 30 ? RGB(9, 9, 9) : RGB(0, 0, 0); });
    ASSERT_EQ(SaveDib(mask, dir / "mask.bmp", kFileTypeBmp), 1);
    const CliRun masked = Cli(dir, "count " + Q(dir / "photo.png") + " --mask " + Q(dir / "mask.bmp"));
    ASSERT_EQ(masked.status, 0) << masked.err;
    ASSERT_EQ(Shell("convert " + Q(dir / "photo.png") + " -crop 30x70+0+0 -format %k info: > " + Q(dir / "k.txt")), 0);
    EXPECT_EQ(masked.out, "{\"colors\":" + ReadText(dir / "k.txt") + "}\n");
}

TEST(CliCount, FailuresAndUsage)
{
    TempDir dir;
    ASSERT_EQ(SaveDib(Photo(10, 10), dir / "photo.bmp", kFileTypeBmp), 1);
    const TDib black = MakePicture(10, 10, 24, [](int, int) { return RGB(0, 0, 0); });
    ASSERT_EQ(SaveDib(black, dir / "black.bmp", kFileTypeBmp), 1);
    // An all-black mask selects no pixel, so there is nothing to count. The run fails with status
    // 1, the German message and empty stdout.
    const CliRun none = Cli(dir, "count " + Q(dir / "photo.bmp") + " --mask " + Q(dir / "black.bmp"));
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.err, "Die Anzahl der benutzten Farben konnte nicht ermittelt werden...\n");
    EXPECT_EQ(none.out, "");
    const CliRun missing = Cli(dir, "count " + Q(dir / "none.bmp"));
    EXPECT_EQ(missing.status, 1);
    // Four usage errors, each status 2: no arguments, two positional words, --mask with no FILE,
    // and an unknown option.
    const std::vector<std::string> usages = {"", "a b", "--mask " + Q(dir / "black.bmp"), Q(dir / "photo.bmp") + " --x"};
    for (const std::string& args : usages) {
        const CliRun bad = Cli(dir, "count " + args);
        EXPECT_EQ(bad.status, 2) << args;
        EXPECT_NE(bad.err.find("Usage: tapetra-cli count FILE [--mask MASK]"), std::string::npos) << args;
    }
    // --help is no error. It exits 0 and shows the output's form on stdout.
    const CliRun help = Cli(dir, "count --help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("{\"colors\":N}"), std::string::npos) << help.out;
}

// What ImageMagick reads from our converted files: the depth's palette size
// and the same pixels.
TEST(CliDepth, ImageMagickReadsTheConvertedFiles)
{
    REQUIRE_TOOL("convert");
    TempDir dir;
    ASSERT_EQ(SaveDib(Photo(64, 40), dir / "photo.bmp", kFileTypeBmp), 1);
    // The same three depths, each converted by ImageMagick to a 24-bit BMP3 so that its pixels are
    // colours rather than indices.
    for (const std::string op : {"DepthDownTo=8,fs,opt,1", "DepthDownTo=4,fs,opt,0", "DepthDownTo=1,fs,opt,0"}) {
        ASSERT_EQ(Cli(dir, "apply " + Q(dir / "photo.bmp") + " " + Q(dir / "out.bmp") + " " + op).status, 0) << op;
        ASSERT_EQ(Shell("convert " + Q(dir / "out.bmp") + " -type TrueColor BMP3:" + Q(dir / "im.bmp")), 0) << op;
        const TDib ours = Load(dir / "out.bmp");
        const TDib theirs = Load(dir / "im.bmp");
        // Load discards OpenDib's status, so a file ImageMagick wrote that our reader cannot read
        // shows up here as null Bits.
        ASSERT_NE(theirs.Bits, nullptr) << op;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 64; ++x) {
                // Our pixel is an index into LogPal. Its entry's colour must equal ImageMagick's
                // 24-bit value, compared as RGB just as Colour does in the edit tests.
                const PALETTEENTRY& e = ours.LogPal.palPalEntry[getpixel(ours, x, y)];
                ASSERT_EQ(getpixel(theirs, x, y), RGB(e.peRed, e.peGreen, e.peBlue)) << op << " at " << x << "," << y;
            }
    }
}
