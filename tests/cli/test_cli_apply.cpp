// tapetra-cli apply, run as the program it is, against the same functions
// called in-process.
#include "operations/color_adjustments.h"
#include "operations/filters.h"
#include "operations/operation_catalogue.h"
#include "raster/files/codecs/errors.h"
#include "raster/files/dibfile.h"
#include "support/cli_run.h"
#include "support/codec_pictures.h"
#include "support/files.h"
#include "support/picture_copies.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using namespace tapetra;
using namespace tapetra::test;

namespace {

// Reads a picture with its type detected from the file; the tests compare the result or check its
// Bits.
TDib Load(const std::string& path)
{
    TDib dib;
    OpenDib(dib, path, kFileTypeAuto);
    return dib;
}

} // namespace

TEST(CliApply, EachOperationMatchesItsFunction)
{
    TempDir dir;
    // The fixed seed 5 gives every case the same input.
    const TDib picture = Noise24(23, 11, 5);
    ASSERT_EQ(SaveDib(picture, dir / "in.png", kFileTypePng), 1);
    // Each case pairs the operation text given to the program with the in-process calls that must
    // give the same pixels.
    struct Case {
        std::string ops;
        std::function<void(TDib&)> same;
    };
    // Captions holding spaces are single-quoted so that the shell passes each one as one argument;
    // the caption written with & names the filter that is found as Emboss Vertikal.
    const std::vector<Case> cases = {
        {"DibInvert", [](TDib& d) { DibInvert(d); }},
        {"Helligkeit=-40", [](TDib& d) { Helligkeit(d, -40); }},
        {"Kontrast=170", [](TDib& d) { Kontrast(d, 170); }},
        {"Saettigung=55", [](TDib& d) { Saettigung(d, 55); }},
        {"HighMidShadow=200,90,30", [](TDib& d) { HighMidShadow(d, 200, 90, 30); }},
        {"RedGreenBlue=10,-20,100", [](TDib& d) { RedGreenBlue(d, 10, -20, 100); }},
        {"Colorize=30,200", [](TDib& d) { Colorize(d, 30, 200); }},
        {"Gamma=2.2", [](TDib& d) { Gamma(d, 2.2); }},
        {"DibGrayscale", [](TDib& d) { DibGrayscale(d); }},
        {"StretchHistogramm", [](TDib& d) { StretchHistogramm(d); }},
        {"DibPoster=5", [](TDib& d) { DibPoster(d, 5); }},
        {"DibSolar=99", [](TDib& d) { DibSolar(d, 99); }},
        {"DibErodeFilter", [](TDib& d) { DibErodeFilter(d); }},
        {"DibDilateFilter", [](TDib& d) { DibDilateFilter(d); }},
        {"'DibFilter=Stark Schärfen'", [](TDib& d) { DibFilter(d, FindFixedFilter("Stark Schärfen")->filter); }},
        {"'DibFilter=Konturen zeichnen'",
         [](TDib& d) { ApplyFixedFilter(d, *FindFixedFilter("Konturen zeichnen")); }},
        {"'DibFilter=Emboss &Vertikal'", [](TDib& d) { DibFilter(d, FindFixedFilter("Emboss Vertikal")->filter); }},
        // Left to right, each on the result of the one before.
        {"Helligkeit=20 Kontrast=150 'DibFilter=Weichzeichnen' DibInvert", [](TDib& d) {
             Helligkeit(d, 20);
             Kontrast(d, 150);
             DibFilter(d, FindFixedFilter("Weichzeichnen")->filter);
             DibInvert(d);
         }},
    };
    for (const Case& c : cases) {
        // Cli runs the program in dir with the given argument text and captures its exit status
        // and error output.
        const CliRun r = Cli(dir, "apply " + Q(dir / "in.png") + " " + Q(dir / "out.png") + " " + c.ops);
        ASSERT_EQ(r.status, 0) << c.ops << ": " << r.err;
        EXPECT_EQ(r.err, "") << c.ops;
        // A deep copy keeps picture unchanged for the cases that follow.
        TDib want = DeepCopy(picture);
        c.same(want);
        ExpectSamePicture(want, Load(dir / "out.png"), c.ops);
    }
}

TEST(CliApply, MaskSelectsTheNonBlackPixels)
{
    TempDir dir;
    const TDib picture = Noise24(30, 9, 8);
    ASSERT_EQ(SaveDib(picture, dir / "in.png", kFileTypePng), 1);
    auto selected = [](int x, int y) { return x >= 5 && x < 20 && y > 2; };
    // Selected pixels are anything but black, even the darkest blue.
    const TDib maskPicture = MakePicture(30, 9, 24, [&](int x, int y) {
        // Inside the selection, odd columns get RGB(0, 0, 1) and even columns white; everything
        // outside the selection is black.
        return selected(x, y) ? ((x % 2) ? RGB(0, 0, 1) : RGB(255, 255, 255)) : RGB(0, 0, 0);
    });
    ASSERT_EQ(SaveDib(maskPicture, dir / "mask.bmp", kFileTypeBmp), 1);
    const CliRun r = Cli(dir, "apply " + Q(dir / "in.png") + " " + Q(dir / "out.png") + " --mask " +
                                  Q(dir / "mask.bmp") + " 'DibFilter=Stark Weichzeichnen' DibGrayscale");
    ASSERT_EQ(r.status, 0) << r.err;
    // The expected selected pixels come from filtering the whole picture, so near the mask's edge
    // the blur still takes in neighbours outside it; unselected pixels must keep their original
    // values.
    TDib full = DeepCopy(picture);
    DibFilter(full, FindFixedFilter("Stark Weichzeichnen")->filter);
    DibGrayscale(full);
    const TDib out = Load(dir / "out.png");
    ASSERT_NE(out.Bits, nullptr);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 30; ++x)
            ASSERT_EQ(getpixel(out, x, y), getpixel(selected(x, y) ? full : picture, x, y)) << x << "," << y;
}

TEST(CliApply, OutputFormatFollowsTheExtension)
{
    TempDir dir;
    ASSERT_EQ(SaveDib(Photo(16, 8), dir / "in.png", kFileTypePng), 1);
    // BM is the BMP file signature, so the .bmp extension alone chose the format.
    ASSERT_EQ(Cli(dir, "apply " + Q(dir / "in.png") + " " + Q(dir / "out.bmp") + " DibInvert").status, 0);
    const std::vector<std::uint8_t> bmp = ReadBytes(dir / "out.bmp");
    ASSERT_GE(bmp.size(), 2u);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    // Photo is called again and must give the same picture as the one saved.
    TDib want = Photo(16, 8);
    DibInvert(want);
    ExpectSamePicture(want, Load(dir / "out.bmp"), "bmp");
}

TEST(CliApply, UserFilterFromAFilterFile)
{
    TempDir dir;
    const TDib picture = Noise24(17, 12, 3);
    ASSERT_EQ(SaveDib(picture, dir / "in.png", kFileTypePng), 1);
    // There are three records, with the wanted one between the other two, so it must be found by
    // name and not by position.
    TFilterRecord other;
    SetFilterName(other, "Anderer");
    other.SetWeight(2, 2, 1);
    TFilterRecord mine;
    // The name holds a colon and an umlaut, and it must still be matched in full after FILE:.
    SetFilterName(mine, "Kanten: Ä");
    mine.Divisor = 3;
    mine.Bias = 40;
    mine.SetWeight(0, 4, 5);
    mine.SetWeight(3, 1, -2);
    TFilterRecord zero;
    SetFilterName(zero, "Null");
    // A zero divisor is accepted when the file is written but refused when the filter is applied.
    zero.Divisor = 0;
    ASSERT_TRUE(WriteUserFilters(dir / "UserFilt.dat", {other, mine, zero}));

    const CliRun r = Cli(dir, "apply " + Q(dir / "in.png") + " " + Q(dir / "out.png") + " " +
                                  Q("DibFilter=@" + (dir / "UserFilt.dat") + ":Kanten: Ä"));
    ASSERT_EQ(r.status, 0) << r.err;
    TDib want = DeepCopy(picture);
    DibFilter(want, mine);
    ExpectSamePicture(want, Load(dir / "out.png"), "user filter");

    struct Case {
        std::string op;
        const char* error;
    };
    // Each failure exits 1 with its text and writes no output; a file that does not exist gives
    // "no user filters".
    for (const Case& c : {Case{"DibFilter=@" + (dir / "UserFilt.dat") + ":Fehlt", "no filter named \"Fehlt\""},
                          Case{"DibFilter=@" + (dir / "UserFilt.dat") + ":Null", "Die Division durch 0 ist nicht definiert!"},
                          Case{"DibFilter=@" + (dir / "missing.dat") + ":Anderer", "no user filters"}}) {
        const CliRun bad = Cli(dir, "apply " + Q(dir / "in.png") + " " + Q(dir / "bad.png") + " " + Q(c.op));
        EXPECT_EQ(bad.status, 1) << c.op;
        EXPECT_NE(bad.err.find(c.error), std::string::npos) << c.op << ": " << bad.err;
        EXPECT_FALSE(std::filesystem::exists(dir / "bad.png")) << c.op;
    }
}

TEST(CliApply, PalettePicturesSkipTheFiltersWithANote)
{
    TempDir dir;
    const TDib picture = PalettePicture(13, 6, 8);
    ASSERT_EQ(SaveDib(picture, dir / "in.png", kFileTypePng), 1);
    // On an 8-bit palette picture the erode filter is skipped: the program exits 0, prints a note
    // containing "unchanged", and its output equals the input.
    const CliRun r = Cli(dir, "apply " + Q(dir / "in.png") + " " + Q(dir / "out.png") + " DibErodeFilter");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("unchanged"), std::string::npos) << r.err;
    ExpectSamePicture(picture, Load(dir / "out.png"), "palette picture");
}

TEST(CliApply, BadArgumentsAndOutOfRangeParametersAreRefused)
{
    TempDir dir;
    ASSERT_EQ(SaveDib(Photo(8, 8), dir / "in.png", kFileTypePng), 1);
    const std::string io = Q(dir / "in.png") + " " + Q(dir / "out.png");
    struct Case {
        std::string args;
        const char* message; // besides the usage
    };
    // Every case here is a usage error, with exit 2, the usage text and no output. An empty
    // message only requires the usage text, since finding an empty string always succeeds.
    const std::vector<Case> cases = {
        {"", ""},
        {io, ""},
        {io + " DibInvert --mask", ""},
        {io + " --verbose DibInvert", ""},
        {io + " Unbekannt", "unknown operation 'Unbekannt'"},
        {io + " DibInvert=1", "takes no parameters"},
        {io + " Helligkeit", "expects Helligkeit=B"},
        {io + " Helligkeit=128", "B must lie in -127..127"},
        {io + " Helligkeit=-128", "B must lie in -127..127"},
        {io + " Helligkeit=1.5", "B must be a whole number"},
        {io + " Kontrast=201", "K must lie in 0..200"},
        {io + " Saettigung=-101", "S must lie in -100..100"},
        {io + " HighMidShadow=1,2", "expects HighMidShadow=HIGH,MID,SHADOW"},
        {io + " HighMidShadow=1,256,2", "MID must lie in 0..255"},
        {io + " RedGreenBlue=0,0,101", "B must lie in -100..100"},
        {io + " Colorize=-1,3", "HUE must lie in 0..255"},
        {io + " Gamma=9", "G must lie in 0.1..8.9"},
        {io + " Gamma=0.05", "G must lie in 0.1..8.9"},
        {io + " Gamma=nan", "G must be a number in 0.1..8.9"},
        {io + " Gamma=1,8", "Gamma expects Gamma=G"},
        {io + " Gamma=", "Gamma expects"},
        {io + " DibPoster=0", "N must lie in 1..7"},
        {io + " DibPoster=8", "N must lie in 1..7"},
        {io + " DibSolar=0", "T must lie in 1..255"},
        {io + " DibFilter", "DibFilter expects"},
        {io + " DibFilter=Weichzeichner", "CAPTION must be one of \"Ecken hervorheben\""},
        {io + " DibFilter=@nofile", "expects DibFilter=@FILE:NAME"},
        {io + " DibFilter=@:Kanten", "FILE must not be empty"},
        {io + " DibInvert Helligkeit=500", "B must lie in"},
    };
    // The last case shows that a bad later operation refuses the whole command, even after a valid
    // one.
    for (const Case& c : cases) {
        const CliRun r = Cli(dir, "apply " + c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_NE(r.err.find("Usage: tapetra-cli apply"), std::string::npos) << c.args;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << ": " << r.err;
        EXPECT_FALSE(std::filesystem::exists(dir / "out.png")) << c.args;
    }
}

TEST(CliApply, UnreadableFilesAreExitOneWithTheErrorText)
{
    TempDir dir;
    ASSERT_EQ(SaveDib(Photo(8, 8), dir / "in.png", kFileTypePng), 1);
    ASSERT_EQ(SaveDib(Photo(8, 7), dir / "small.png", kFileTypePng), 1);
    WriteText(dir / "text.png", "kein Bild");
    const std::string in = Q(dir / "in.png"), out = Q(dir / "out.png");
    struct Case {
        std::string args;
        std::string error;
    };
    // Failures found after the arguments are parsed exit 1 rather than 2. They include missing or
    // unrecognised input, a missing mask, a mask of another size, and an output folder that does
    // not exist.
    const std::vector<Case> cases = {
        {Q(dir / "missing.png") + " " + out + " DibInvert", codecs::kErrNotFound},
        {Q(dir / "text.png") + " " + out + " DibInvert", codecs::kErrUnknownFormat},
        {in + " " + out + " --mask " + Q(dir / "missing.png") + " DibInvert", codecs::kErrNotFound},
        {in + " " + out + " --mask " + Q(dir / "small.png") + " DibInvert", "the mask is 8 x 7 pixels, the picture 8 x 8"},
        {in + " " + Q(dir / "nofolder/out.png") + " DibInvert", codecs::kErrCannotWrite},
    };
    for (const Case& c : cases) {
        const CliRun r = Cli(dir, "apply " + c.args);
        EXPECT_EQ(r.status, 1) << c.args;
        EXPECT_NE(r.err.find(c.error), std::string::npos) << c.args << ": " << r.err;
        // No failure may leave out.png behind.
        EXPECT_FALSE(std::filesystem::exists(dir / "out.png")) << c.args;
    }
}

// A filter that cannot get its working copy: the text its Part gives, exit 1,
// and no output.
TEST(CliApply, NoMemoryPrintsTheOperationsFailureText)
{
    TempDir dir;
    TDib wide; // the working copy would be 4 pixels wider than any picture may be
    newdib(wide, kMaxDibSide - 2, 1, 24, nullptr, 0);
    ASSERT_NE(wide.Bits, nullptr);
    // The picture itself is valid and saves, so the failure can only come from the operation.
    ASSERT_EQ(SaveDib(wide, dir / "wide.png", kFileTypePng), 1);
    for (const char* op : {"DelNoise=50"}) {
        const CliRun r = Cli(dir, "apply " + Q(dir / "wide.png") + " " + Q(dir / "out.png") + " " + op);
        EXPECT_EQ(r.status, 1) << op;
        EXPECT_NE(r.err.find("Fehler: Nicht genügent Speicher für diese Aktion!"), std::string::npos) << op << ": "
                                                                                                         << r.err;
        EXPECT_FALSE(std::filesystem::exists(dir / "out.png")) << op;
    }
}

// The usage text is made from the operation catalogue: every form of every
// operation is listed.
TEST(CliApply, HelpListsEveryOperationOfTheCatalogue)
{
    TempDir dir;
    const CliRun r = Cli(dir, "apply --help");
    ASSERT_EQ(r.status, 0) << r.err;
    // A syntax counts as listed when a space comes before it and a space or newline after it, so
    // finding it inside a longer form does not count.
    auto listed = [&](const std::string& syntax) { // as a whole word, at the start of its line
        return r.out.find(" " + syntax + " ") != std::string::npos || r.out.find(" " + syntax + "\n") != std::string::npos;
    };
    // Every form of every catalogue entry must appear, so an operation or form added to the
    // catalogue is checked here without any change to the test.
    for (const Operation& op : OperationCatalogue())
        for (const ParamForm& form : op.forms)
            EXPECT_TRUE(listed(form.Syntax(op.name))) << form.Syntax(op.name) << "\n" << r.out;
}
