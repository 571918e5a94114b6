// tapetra-cli edit with the line, shape, fill and text tools: the short
// option names, the pattern and its messages, a 24-bit pattern on an 8-bit
// picture, and text that follows the mouse until the next down.
#include "raster/files/dibfile.h"
#include "support/cli_edit.h"
#include "support/cli_run.h"
#include "support/files.h"
#include "support/pictures.h"

#include <gtest/gtest.h>

#include <climits>

using namespace tapetra;
using namespace tapetra::test;

namespace {

// The pixel comes back as RGB at any depth: 24-bit values are returned as read, and other depths
// are looked up in the palette by index.
COLORREF Colour(const TDib& dib, int x, int y)
{
    const std::uint32_t v = getpixel(dib, x, y);
    if (DibBitCount(dib) == 24)
        return v;
    const PALETTEENTRY& e = dib.LogPal.palPalEntry[v];
    return RGB(e.peRed, e.peGreen, e.peBlue);
}

// The colour of the palette entry nearest to `c` (squared distances, all entries).
COLORREF NearestColour(const TDib& dib, COLORREF c)
{
    // COLORREF keeps red in the low byte, then green, then blue, and the shifts take these apart.
    // Because the comparison is strict, ties keep the first entry.
    int bestDistance = INT_MAX;
    COLORREF best = 0;
    for (int i = 0; i < DibColors(dib); ++i) {
        const PALETTEENTRY& e = dib.LogPal.palPalEntry[i];
        const int dr = e.peRed - static_cast<int>(c & 0xFF), dg = e.peGreen - static_cast<int>((c >> 8) & 0xFF),
                  db = e.peBlue - static_cast<int>((c >> 16) & 0xFF);
        if (dr * dr + dg * dg + db * db < bestDistance) {
            bestDistance = dr * dr + dg * dg + db * db;
            best = RGB(e.peRed, e.peGreen, e.peBlue);
        }
    }
    return best;
}

} // namespace

TEST(CliShapes, AWideLineAndAFilledCircleByTheirShortOptionNames)
{
    TempDir dir;
    // The script sets red as colour 1, drags a width-3 line from 4,5 through 20,5 and releases it
    // at 30,5, then drags a filled Kreis from 10,12 to 40,22. That gives one undo step per tool.
    const CliRun r = Edit(dir, WhitePage(40, 30),
                          "color1 255,0,0\n"
                          "tool line\n"
                          "set width=3\n"
                          "down 4 5\nmove 20 5\nup 30 5\n"
                          "tool shape\n"
                          "set type=Kreis\nset style=Gefüllt\n"
                          "down 10 12\nmove 40 22\nup 40 22\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(Has(r.out, "\"undo\":2")) << r.out;
    const TDib out = Load(dir / "out.bmp");
    TDib want = WhitePage(40, 30);
    // With width 3 around y = 5 the line covers rows 4 to 6, and it ends at the last move, 20,5,
    // not at the up point 30,5.
    recht_filled(want, 4, 4, 19, 6, RGB(255, 0, 0)); // the last move's point, less one
    // The box is 10 by 10 although the drag spans 30 by 10, so the shape comes out square.
    FilledEllipse(want, 10, 12, 19, 21, RGB(255, 0, 0));
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(getpixel(out, x, y), getpixel(want, x, y)) << x << "," << y;

    // An unknown align value is a usage error even when no tool is in use.
    const CliRun bad = Edit(dir, WhitePage(10, 10), "set align=middle\n");
    EXPECT_EQ(bad.status, 2);
    EXPECT_TRUE(Has(bad.err, "align takes left, center or right")) << bad.err;
}

TEST(CliShapes, PatternMessagesAndATwentyFourBitPatternOnAnEightBitPicture)
{
    TempDir dir;
    // fehlt.bmp does not exist, so loading it gives one message and the Muster fill then has no
    // pattern and gives the other.
    const CliRun none = Edit(dir, WhitePage(10, 10),
                             "pattern " + (dir / "fehlt.bmp") +
                                 "\n"
                                 "tool fill\nset fillstyle=Muster\ndown 3 3\n");
    ASSERT_EQ(none.status, 0) << none.err;
    EXPECT_TRUE(Has(none.out, "\"text\":\"Fehler beim Laden des Bildes!\",\"icon\":\"error\"")) << none.out;
    EXPECT_TRUE(Has(none.out, "\"text\":\"Sie müssen zuerst ein Muster auswählen!\",\"icon\":\"error\"")) << none.out;
    // Neither message changes the picture or adds an undo step.
    EXPECT_TRUE(Has(none.out, "\"modified\":false,\"undo\":0")) << none.out;

    const COLORREF a = RGB(240, 20, 10), b = RGB(30, 40, 220);
    // A 2 x 2 checkerboard of two colours is saved as a 24-bit bitmap.
    ASSERT_EQ(SaveDib(MakePicture(2, 2, 24, [&](int x, int y) { return (x + y) % 2 ? b : a; }), dir / "muster.bmp",
                      kFileTypeBmp),
              1);
    // The picture is 8-bit with every pixel at index 0, so one click fills all of it.
    const CliRun r = Edit(dir, MakePicture(9, 6, 8, [](int, int) { return 0u; }),
                          "pattern " + (dir / "muster.bmp") + "\ntool fill\nset fillstyle=Muster\ndown 4 4\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(Has(r.out, "\"messages\":[]")) << r.out;
    const TDib out = Load(dir / "out.bmp");
    // The picture keeps 8 bits, so the pattern colours have to be mapped into its palette.
    ASSERT_EQ(DibBitCount(out), 8);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 9; ++x)
            EXPECT_EQ(Colour(out, x, y), NearestColour(out, (x + y) % 2 ? b : a)) << x << "," << y;
}

TEST(CliShapes, TextFollowsTheMouseUntilTheNextDownAndAnEmptyTextDoesNothing)
{
    TempDir dir;
    // The first down picks up the text, the moves drag it, and the second down at the last move
    // point puts it down there.
    const CliRun r = Edit(dir, WhitePage(80, 60),
                          "color1 0,0,255\n"
                          "set font=Liberation Sans\nset size=20\nset align=right\n"
                          "text Hallo\\nWelt\n"
                          "tool text\n"
                          "down 0 0\nmove 30 20\nmove 12 9\ndown 12 9\n");
    ASSERT_EQ(r.status, 0) << r.err;
    // Placing the text makes one undo step, and the text is still floating afterwards.
    EXPECT_TRUE(Has(r.out, "\"undo\":1")) << r.out;
    EXPECT_TRUE(Has(r.out, "\"floating\":true,\"dragMode\":0")) << r.out;
    const TDib out = Load(dir / "out.bmp");
    int minX = 80, minY = 60, count = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 80; ++x) {
            const COLORREF c = getpixel(out, x, y);
            // Every pixel is either the text colour or white, so the text is drawn without blended
            // edge pixels.
            ASSERT_TRUE(c == RGB(0, 0, 255) || c == RGB(255, 255, 255)) << "two levels only, at " << x << "," << y;
            if (c == RGB(0, 0, 255)) {
                minX = std::min(minX, x);
                minY = std::min(minY, y);
                ++count;
            }
        }
    // More than 50 blue pixels means text was drawn. Its top-left lies at or after 12,9 and below
    // x 20, so it sits at the last mouse position, not at 0,0 or 30,20.
    EXPECT_GT(count, 50);
    EXPECT_GE(minX, 12);
    EXPECT_GE(minY, 9);
    EXPECT_LT(minX, 20);

    // With an empty text, a click places nothing, adds no undo step and leaves nothing floating.
    const CliRun empty = Edit(dir, WhitePage(20, 20), "text\ntool text\ndown 2 2\n");
    ASSERT_EQ(empty.status, 0) << empty.err;
    EXPECT_TRUE(Has(empty.out, "\"modified\":false,\"undo\":0")) << empty.out;
    EXPECT_TRUE(Has(empty.out, "\"floating\":false,\"dragMode\":0")) << empty.out;
}
