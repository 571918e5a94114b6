// tapetra-cli edit with the painting tools: scripted strokes compared pixel
// by pixel with hand-worked pictures, the spray's seed, the pipette's labels
// and their timer, and the refusals as messages.
#include "raster/files/dibfile.h"
#include "support/cli_edit.h"
#include "support/cli_run.h"
#include "support/files.h"
#include "support/pictures.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace tapetra;
using namespace tapetra::test;

TEST(CliPaint, AHalfTransparentStrokeDarkensByTheStampsEachPixelGot)
{
    TempDir dir;
    // At 2:1 the stroke runs from picture (2,2) to (8,2) with a 3 x 3 square:
    // centres 2 (press), 2 … 8 (move), 8 (release). Column c gets one stamp
    // per centre in c − 1 … c + 1, each halving the white: 2 stamps 63,
    // 3 stamps 31, 4 stamps 15.
    const CliRun r = Edit(dir, WhitePage(12, 6),
                          "zoom 2:1\n"
                          "tool brush\n"
                          "set FormBox=Quadrat\n"
                          "set SizeEdit=3\n"
                          "set HardEdit=100\n"
                          "set OpaCityEdit=50\n"
                          "color1 0,0,0\n"
                          "down 4 4\n"
                          "move 16 4\n"
                          "up 16 4\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(Has(r.out, "\"undo\":1")) << r.out;
    const TDib out = Load(dir / "out.bmp");
    const int column[12] = {255, 63, 31, 15, 31, 31, 31, 15, 31, 63, 255, 255};
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 12; ++x) {
            const auto v = static_cast<std::uint32_t>(y >= 1 && y <= 3 ? column[x] : 255);
            EXPECT_EQ(getpixel(out, x, y), RGB(v, v, v)) << x << "," << y;
        }
}

TEST(CliPaint, TheSprayWithAFixedSeedPaintsTheSamePixelsEveryRun)
{
    const std::string script = "tool brush\n"
                               "set BrushTypBox=Spreedose\n"
                               "set SizeEdit=15\n"
                               "color1 255,255,255\n"
                               "seed 42\n"
                               "down 10 10\n"
                               "move 30 12\n"
                               "up 30 12\n";
    TempDir a, b, c;
    const TDib black = MakePicture(40, 24, 24, [](int, int) { return 0u; });
    ASSERT_EQ(Edit(a, black, script).status, 0);
    ASSERT_EQ(Edit(b, black, script).status, 0);
    std::string other = script;
    other.replace(other.find("seed 42"), 7, "seed 43");
    ASSERT_EQ(Edit(c, black, other).status, 0);
    const TDib x = Load(a / "out.bmp"), y = Load(b / "out.bmp"), z = Load(c / "out.bmp");
    int same = 0, differ = 0, painted = 0;
    for (int j = 0; j < 24; ++j)
        for (int i = 0; i < 40; ++i) {
            same += getpixel(x, i, j) == getpixel(y, i, j);
            differ += getpixel(x, i, j) != getpixel(z, i, j);
            painted += getpixel(x, i, j) != 0;
        }
    EXPECT_EQ(same, 40 * 24);
    EXPECT_GT(differ, 0);
    EXPECT_GT(painted, 100);
}

TEST(CliPaint, ThePipettesLabelsRestAfterTheTimer)
{
    TempDir dir;
    const TDib picture = MakePicture(10, 10, 24, [](int x, int y) { return RGB(x * 10, y * 10, 7); });
    CliRun r = Edit(dir, picture, "tool pipette\nmove 3 5\ndown 3 5 right\nup 3 5\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(Has(r.out, "\"color2\":" + std::to_string(RGB(30, 50, 7)))) << r.out;
    EXPECT_TRUE(Has(r.out, "\"labels\":{\"red\":\"R 30\",\"green\":\"G 50\",\"blue\":\"B 7\",\"index\":\"I  --\","
                           "\"sampleVisible\":true}"))
        << r.out;
    r = Edit(dir, picture, "tool pipette\nmove 3 5\ntick 3000\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(Has(r.out, "\"red\":\"R --\"")) << r.out;
    EXPECT_TRUE(Has(r.out, "\"sampleVisible\":false")) << r.out;
}

TEST(CliPaint, RefusedStrokesAreMessagesAndNoUndoStep)
{
    struct Case {
        const char* script;
        int bits;
        const char* caption;
    };
    const Case cases[] = {
        {"tool clone\ndown 3 3\nup 3 3\n", 24, "Fehler: kein Startpunkt!"},
        {"tool retouch\ndown 3 3\nmove 6 6\nup 6 6\n", 8, "Achtung!"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const CliRun r = Edit(dir, MakePicture(10, 10, c.bits, [](int x, int) { return static_cast<std::uint32_t>(x); }),
                              c.script);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(Has(r.out, "\"undo\":0")) << r.out;
        EXPECT_TRUE(Has(r.out, "\"modified\":false")) << r.out;
        EXPECT_TRUE(Has(r.out, "\"caption\":\"" + std::string(c.caption) + "\"")) << r.out;
    }
}

TEST(CliPaint, ReplaceCloneAndRetouchRunFromScripts)
{
    // Columns 0 … 3 hold A, 4 … 7 hold B; each script changes what its
    // comment says and nothing else.
    constexpr std::uint32_t a = RGB(10, 20, 30), b = RGB(200, 100, 0);
    const TDib picture = MakePicture(8, 3, 24, [](int x, int) { return x < 4 ? a : b; });
    struct Case {
        const char* what;
        const char* script;
        int x0, x1, y0, y1; // the changed box
        std::uint32_t now;  // its colour afterwards
    };
    const Case cases[] = {
        // A 3 x 3 square along row 1 covers every row; only A matches exactly.
        {"replace A", "tool replace\nset FormBox=Quadrat\nset SizeEdit=3\nset TolEdit=0\ncolor1 1,2,3\ncolor2 10,20,30\n"
                      "down 0 1\nmove 7 1\nup 7 1\n",
         0, 3, 0, 2, RGB(1, 2, 3)},
        // The source at (1,1), a click at (6,1) copies it there.
        {"clone", "tool clone\nset SizeEdit=1\ndown 1 1 shift\nup 1 1\ndown 6 1\nup 6 1\n", 6, 6, 1, 1, a},
        // Two stamps of −8 each.
        {"darken", "tool retouch\nset RetouchBox=Abdunkeln\nset SizeEdit=1\ndown 5 1\nup 5 1\n", 5, 5, 1, 1,
         RGB(184, 84, 0)},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const CliRun r = Edit(dir, picture, c.script);
        ASSERT_EQ(r.status, 0) << c.what << ": " << r.err;
        const TDib out = Load(dir / "out.bmp");
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 8; ++x) {
                const bool changed = x >= c.x0 && x <= c.x1 && y >= c.y0 && y <= c.y1;
                EXPECT_EQ(getpixel(out, x, y), changed ? c.now : getpixel(picture, x, y)) << c.what << " " << x << "," << y;
            }
    }
}

TEST(CliPaint, PointsFarBeyondAnyPaintBoxAreRefused)
{
    // A stroke to such a point would overflow the zoom's arithmetic and walk
    // billions of stamps.
    for (const char* line : {"move 2000000000 3", "move 3 -1000001", "up 2147483647 -2147483648"}) {
        TempDir dir;
        const CliRun r = Edit(dir, WhitePage(10, 10), std::string("tool brush\ndown 3 3\n") + line + "\n");
        EXPECT_EQ(r.status, 2) << line;
        EXPECT_NE(r.err.find("line 3: "), std::string::npos) << line << ": " << r.err;
        EXPECT_NE(r.err.find("lie within"), std::string::npos) << line << ": " << r.err;
        EXPECT_FALSE(std::filesystem::exists(dir / "out.bmp")) << line;
    }
    // The edge of the range is taken.
    TempDir dir;
    const CliRun r = Edit(dir, WhitePage(10, 10), "tool brush\ndown 3 3\nmove 1000000 3\nup 1000000 3\n");
    EXPECT_EQ(r.status, 0) << r.err;
}
