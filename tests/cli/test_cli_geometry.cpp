// tapetra-cli apply with the geometry and the effects: each against its
// function, the background colour, the mask rules, the messages for bad
// values, and the same output whatever the number of threads.
#include "operations/effects.h"
#include "operations/geometry.h"
#include "operations/palette_match.h"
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

// The file type is left to detection, so the same helper reads both the PNG and the BMP outputs.
TDib Load(const std::string& path)
{
    TDib dib;
    OpenDib(dib, path, kFileTypeAuto);
    return dib;
}

// Builds "apply IN OUT REST" with both paths inside dir. REST is appended unquoted, so it can hold
// several operations and options at once.
std::string Apply(const TempDir& dir, const std::string& in, const std::string& out, const std::string& rest)
{
    return "apply " + Q(dir / in) + " " + Q(dir / out) + " " + rest;
}

// Selected: a ragged area in the middle of a 31 x 17 picture.
bool Selected(int x, int y) { return x >= 7 && x <= 22 && y >= 4 && y <= 12 && (x + y) % 5 != 0; }

// The mask has the same 31 x 17 size as the test pictures: white where selected, black elsewhere,
// saved as a 24-bit BMP.
void SaveMask(const TempDir& dir, const std::string& name, const std::function<bool(int, int)>& selected)
{
    const TDib mask = MakePicture(31, 17, 24, [&](int x, int y) { return selected(x, y) ? RGB(255, 255, 255) : 0u; });
    ASSERT_EQ(SaveDib(mask, dir / name, kFileTypeBmp), 1);
}

} // namespace

// Each operation runs through the program on the same noise picture and is compared with the
// library function called on that picture. In-place functions work on a DeepCopy, so the input
// stays unchanged for later cases. White is passed as the background because apply fills with
// white when no --background is given on an RGB picture.
TEST(CliGeometry, EachOperationMatchesItsFunction)
{
    TempDir dir;
    const TDib picture = Noise24(31, 17, 5);
    ASSERT_EQ(SaveDib(picture, dir / "in.png", kFileTypePng), 1);
    const COLORREF white = RGB(255, 255, 255);
    struct Case {
        std::string ops;
        std::function<TDib(const TDib&)> same;
    };
    // The words map onto the flags as follows. For Rotate, "right" gives true. Resize's third
    // value 1 gives interpolation. For Perspektive, persp and h each give true. For Woelben, both
    // gives (true, true) and v gives (false, true).
    const std::vector<Case> cases = {
        {"FlipH", [](const TDib& d) { TDib c = DeepCopy(d); FlipH(c); return c; }},
        {"FlipV", [](const TDib& d) { TDib c = DeepCopy(d); FlipV(c); return c; }},
        {"RotLeft", [](const TDib& d) { return RotLeft(d); }},
        {"RotRight", [](const TDib& d) { return RotRight(d); }},
        {"Rot180", [](const TDib& d) { return Rot180(d); }},
        {"Rotate=30,right", [&](const TDib& d) { return DibRotxxx(d, true, 30, white); }},
        {"Rotate=123.5,left", [&](const TDib& d) { return DibRotxxx(d, false, 123.5, white); }},
        {"Resize=70,40,1", [](const TDib& d) { return Resize(d, 70, 40, true); }},
        {"Resize=70,40,0", [](const TDib& d) { return Resize(d, 70, 40, false); }},
        {"Resize=10,40,1", [](const TDib& d) { return Resize(d, 10, 40, true); }},
        {"AddBorders=1,2,3,4", [&](const TDib& d) { return AddBorders(d, 1, 2, 3, 4, white); }},
        {"NewCanvas=20,30,-5,6", [&](const TDib& d) { return NewCanvas(d, 20, 30, -5, 6, white); }},
        {"Perspektive=-40,skew,v", [&](const TDib& d) { TDib c = DeepCopy(d); Perspektive(c, d, -40, false, false, white); return c; }},
        {"Perspektive=70,persp,h", [&](const TDib& d) { TDib c = DeepCopy(d); Perspektive(c, d, 70, true, true, white); return c; }},
        {"Woelben=2.5,both", [](const TDib& d) { TDib c = DeepCopy(d); Woelben(c, d, true, true, 2.5); return c; }},
        {"Woelben=0.5,v", [](const TDib& d) { TDib c = DeepCopy(d); Woelben(c, d, false, true, 0.5); return c; }},
        {"MosaikEffekt=3,5", [](const TDib& d) { TDib c = DeepCopy(d); MosaikEffekt(c, 3, 5); return c; }},
        {"AddNoise=40,30,99", [](const TDib& d) { TDib c = DeepCopy(d); AddNoise(c, 40, 30, 99); return c; }},
        {"DelNoise=60", [](const TDib& d) { TDib c = DeepCopy(d); DelNoise(c, 60); return c; }},
        // Left to right, each on the result of the one before.
        {"RotLeft Resize=40,50,1 FlipV", [](const TDib& d) {
             // The steps are applied in the order written: rotate, resize the rotated picture,
             // then flip. Any other order would give a different picture.
             TDib c = Resize(RotLeft(d), 40, 50, true);
             FlipV(c);
             return c;
         }},
    };
    for (const Case& c : cases) {
        const CliRun r = Cli(dir, Apply(dir, "in.png", "out.png", c.ops));
        ASSERT_EQ(r.status, 0) << c.ops << ": " << r.err;
        EXPECT_EQ(r.err, "") << c.ops;
        ExpectSamePicture(c.same(picture), Load(dir / "out.png"), c.ops);
    }
}

// --background fills the new areas; on a palette picture with its nearest
// palette entry. Without it: white, or the last palette entry.
TEST(CliGeometry, BackgroundColour)
{
    TempDir dir;
    const TDib rgb = Noise24(12, 8, 1);
    // The palette picture is saved as BMP below, so it stays a palette picture.
    const TDib palette = PalettePicture(12, 8, 8, 4);
    ASSERT_EQ(SaveDib(rgb, dir / "rgb.png", kFileTypePng), 1);
    ASSERT_EQ(SaveDib(palette, dir / "pal.bmp", kFileTypeBmp), 1);
    struct Case {
        std::string file, args;
        int x, y;
        COLORREF want;
    };
    // The added strip contains (0,0), and --background works both before and after the operation,
    // as two words or with '='. Without it, the palette picture gets index 255; with it, the index
    // nearest to 250,5,9.
    const std::vector<Case> cases = {
        {"rgb.png", "AddBorders=3,0,0,0", 0, 0, RGB(255, 255, 255)},
        {"rgb.png", "--background 10,20,30 AddBorders=3,0,0,0", 0, 0, RGB(10, 20, 30)},
        {"rgb.png", "Rotate=45,left --background=1,2,3", 0, 0, RGB(1, 2, 3)},
        // The bottom row shrinks to its middle pixel; the top row stays.
        {"rgb.png", "--background 1,2,3 Perspektive=100,persp,v", 0, 7, RGB(1, 2, 3)},
        {"rgb.png", "--background 1,2,3 Perspektive=100,persp,v", 0, 0, getpixel(rgb, 0, 0)},
        {"pal.bmp", "NewCanvas=14,8,2,0", 0, 0, 255},
        {"pal.bmp", "--background 250,5,9 NewCanvas=14,8,2,0", 0, 0,
         static_cast<COLORREF>(NearestPaletteIndex(palette, RGB(250, 5, 9)))},
    };
    for (const Case& c : cases) {
        // The output keeps the input's kind. The palette case writes a BMP, so getpixel returns a
        // palette index, which is what want holds for those cases.
        const std::string out = c.file == "rgb.png" ? "out.png" : "out.bmp";
        const CliRun r = Cli(dir, Apply(dir, c.file, out, c.args));
        ASSERT_EQ(r.status, 0) << c.args << ": " << r.err;
        const TDib result = Load(dir / out);
        ASSERT_NE(result.Bits, nullptr);
        EXPECT_EQ(getpixel(result, c.x, c.y), c.want) << c.args;
    }
}

// The mask has the input's size: flips and rotations refuse it, the shadow,
// the button and the crop need it, and a change of size drops it for the
// operations after it.
TEST(CliGeometry, MaskRules)
{
    TempDir dir;
    const TDib picture = Noise24(31, 17, 6);
    ASSERT_EQ(SaveDib(picture, dir / "in.png", kFileTypePng), 1);
    // mask.bmp selects the ragged area, and black.bmp selects nothing, for the empty-crop case at
    // the end.
    SaveMask(dir, "mask.bmp", Selected);
    SaveMask(dir, "black.bmp", [](int, int) { return false; });
    const std::string mask = " --mask " + Q(dir / "mask.bmp") + " ";

    struct Refused {
        std::string args;
        const char* message;
    };
    // Refusals happen before any work: exit 2, the message, and no output file.
    for (const Refused& c :
         {Refused{mask + "FlipH", "FlipH works on the whole picture only, not on a selection (leave out --mask)"},
          Refused{mask + "Rotate=10,left", "Rotate works on the whole picture only"},
          Refused{"DrawShadow=1,1,0,0,0,0,0", "DrawShadow needs a selection (--mask)"},
          Refused{"CropToMask", "CropToMask needs a selection (--mask)"},
          Refused{mask + "Resize=40,20,1 Buttonize=5,0,solid,255,255,255",
                  "Buttonize needs a selection (--mask no longer fits after Resize=40,20,1)"}}) {
        const CliRun r = Cli(dir, Apply(dir, "in.png", "out.png", c.args));
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << ": " << r.err;
        EXPECT_FALSE(std::filesystem::exists(dir / "out.png")) << c.args;
    }

    // After the crop the whole (smaller) picture is flipped.
    CliRun r = Cli(dir, Apply(dir, "in.png", "out.png", mask + "CropToMask FlipH"));
    ASSERT_EQ(r.status, 0) << r.err;
    // The same selection as mask.bmp is built in memory, so the expected pictures use exactly the
    // mask the program read.
    const TDib maskDib = MakeMask(31, 17, Selected);
    TDib want = CropToSelection(picture, maskDib);
    FlipH(want);
    ExpectSamePicture(want, Load(dir / "out.png"), "crop, then flip");

    // The mosaic after a resize works on the whole picture.
    r = Cli(dir, Apply(dir, "in.png", "out.png", mask + "MosaikEffekt=2,2 Resize=40,20,0 MosaikEffekt=3,3"));
    ASSERT_EQ(r.status, 0) << r.err;
    want = DeepCopy(picture);
    // Only the first mosaic gets the mask; the second one comes after the resize and covers the
    // whole picture.
    MosaikEffekt(want, 2, 2, &maskDib);
    want = Resize(want, 40, 20, false);
    MosaikEffekt(want, 3, 3);
    ExpectSamePicture(want, Load(dir / "out.png"), "mosaic, resize, mosaic");

    // Shadow and button both use the mask, in the order given. "fade" maps to false, and each
    // R,G,B triple maps to an RGB colour.
    r = Cli(dir, Apply(dir, "in.png", "out.png", mask + "DrawShadow=4,-2,20,40,0,0,255 Buttonize=3,10,fade,200,100,0"));
    ASSERT_EQ(r.status, 0) << r.err;
    want = DeepCopy(picture);
    DrawShadow(want, maskDib, 4, -2, 20, 40, RGB(0, 0, 255));
    Buttonize(want, maskDib, 3, 10, false, RGB(200, 100, 0));
    ExpectSamePicture(want, Load(dir / "out.png"), "shadow and button");

    // Earlier runs left out.png behind, so it is removed to make the final exists check about this
    // run alone.
    std::filesystem::remove(dir / "out.png");
    r = Cli(dir, Apply(dir, "in.png", "out.png", "--mask " + Q(dir / "black.bmp") + " CropToMask"));
    // The arguments are valid and the selection is simply empty, so this is exit 1, not 2, and
    // nothing is written.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("the selection is empty"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "out.png"));
}

TEST(CliGeometry, BadValuesNameTheParameterAndItsRange)
{
    TempDir dir;
    ASSERT_EQ(SaveDib(Noise24(8, 8, 2), dir / "in.png", kFileTypePng), 1);
    struct Case {
        std::string args;
        const char* message;
    };
    // The values sit just outside their ranges. 0 and 360 fall outside 0.01..359.99, 32768 is one
    // past 32767, and -16001 is one below -16000. A missing part gives the expected form instead
    // of a range.
    const std::vector<Case> cases = {
        {"Rotate=0,left", "ANGLE must lie in 0.01..359.99"},
        {"Rotate=360,left", "ANGLE must lie in 0.01..359.99"},
        {"Rotate=45,up", "DIRECTION must be one of left, right"},
        {"Rotate=45", "Rotate expects Rotate=ANGLE,DIRECTION"},
        {"Resize=0,10,1", "W must lie in 1..32767"},
        {"Resize=10,32768,1", "H must lie in 1..32767"},
        {"Resize=10,10,2", "INTERPOLATE must lie in 0..1"},
        {"AddBorders=1,2,3,16001", "LEFT must lie in 0..16000"},
        {"AddBorders=-1,0,0,0", "TOP must lie in 0..16000"},
        {"NewCanvas=320,200,0,-16001", "TOP must lie in -16000..16000"},
        {"Perspektive=101,persp,h", "S must lie in -100..100"},
        {"Perspektive=50,bend,h", "MODE must be one of persp, skew"},
        {"Woelben=0,both", "K must lie in 0.01..10"},
        {"Woelben=1.4,diagonal", "DIRECTION must be one of h, v, both"},
        {"DrawShadow=0,0,0,101,0,0,0", "S must lie in 0..100"},
        {"DrawShadow=0,0,0,0,0,0,256", "COLOUR must be R,G,B, each 0..255"},
        {"Buttonize=101,0,solid,0,0,0", "W must lie in 0..100"},
        {"MosaikEffekt=0,4", "A must lie in 1..100"},
        {"AddNoise=257,50", "S must lie in 1..256"},
        {"AddNoise=96,0", "P must lie in 1..100"},
        {"AddNoise=96,50,-1", "SEED must"},
        {"DelNoise=0", "G must lie in 1..255"},
        {"CropToMask=1", "CropToMask takes no parameters"},
        {"--background 256,0,0 FlipH", "--background must be R,G,B, each 0..255"},
        {"--background 1,2 FlipH", "--background must be R,G,B"},
        {"--background 1,2,3 --background 1,2,3 FlipH", ""},
        {"FlipH --background", ""},
    };
    for (const Case& c : cases) {
        const CliRun r = Cli(dir, Apply(dir, "in.png", "out.png", c.args));
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_NE(r.err.find("Usage: tapetra-cli apply"), std::string::npos) << c.args;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << ": " << r.err;
        EXPECT_FALSE(std::filesystem::exists(dir / "out.png")) << c.args;
    }
}

// A size the picture cannot get: the editor's text, exit 1, no output.
TEST(CliGeometry, TooLargeANewSizeIsExitOneWithItsText)
{
    TempDir dir;
    // The picture is 20000 pixels wide and only 2 high, which keeps it small while still near the
    // width limit.
    ASSERT_EQ(SaveDib(Noise24(20000, 2, 2), dir / "wide.png", kFileTypePng), 1);
    // Each value lies within 0..16000, so parsing accepts it. The failure comes from the resize
    // itself, which gives exit 1 with the editor's message instead of the usage text.
    for (const char* op : {"AddBorders=0,0,16000,0", "AddBorders=0,0,10000,10000"}) {
        const CliRun r = Cli(dir, Apply(dir, "wide.png", "out.png", op));
        EXPECT_EQ(r.status, 1) << op;
        EXPECT_NE(r.err.find("Fehler beim Ändern der Größe..."), std::string::npos) << op << ": " << r.err;
        EXPECT_FALSE(std::filesystem::exists(dir / "out.png")) << op;
    }
}

// The heavy operations share their rows out among the threads: one worker
// or three, the output is the same file.
TEST(CliGeometry, OutputDoesNotDependOnTheThreads)
{
    TempDir dir;
    // The sizes 301 x 203 are odd, so 203 rows do not split evenly among three workers.
    ASSERT_EQ(SaveDib(Noise24(301, 203, 9), dir / "in.bmp", kFileTypeBmp), 1);
    for (const char* ops : {"Rotate=30,left", "Resize=650,420,1", "Perspektive=45,persp,h", "Perspektive=-30,persp,v",
                            "Perspektive=60,skew,h", "Perspektive=25,skew,v", "Woelben=1.7,both", "DelNoise=20",
                            "MosaikEffekt=5,7 RotRight FlipH FlipV"}) {
        std::vector<std::uint8_t> first;
        for (const char* threads : {"1", "3"}) {
            // The command goes through Shell rather than Cli, so the thread count can be set as an
            // environment variable for this one run of TAPETRA_CLI.
            const std::string cmd = std::string("TAPETRA_THREADS=") + threads + " " + TAPETRA_CLI + " " +
                                    Apply(dir, "in.bmp", "out.bmp", ops);
            ASSERT_EQ(Shell(cmd), 0) << cmd;
            const std::vector<std::uint8_t> bytes = ReadBytes(dir / "out.bmp");
            // More than 1000 bytes shows that a real picture was written, so two empty reads
            // cannot compare equal.
            ASSERT_GT(bytes.size(), 1000u) << ops;
            // The first thread count stores its bytes, and every later run must match them.
            if (first.empty())
                first = bytes;
            else
                EXPECT_EQ(bytes, first) << ops << " with " << threads << " threads";
            // Removing the file means the next run must write its own output rather than leave the
            // earlier one to be compared.
            std::filesystem::remove(dir / "out.bmp");
        }
    }
}
