#include "raster/picture/rastra.h"
#include "raster/picture/standard_palettes.h"
#include "support/pictures.h"

#include <gtest/gtest.h>

using namespace tapetra;
using namespace tapetra::test;

TEST(Halftone, CubeColoursMapToThemselvesAndGreysDither)
{
    // Pure cube colours (multiples of 51) never dither; blue level 2 keeps
    // clear of the four cube cells that the palette maps elsewhere.
    const TDib pic = MakePicture(16, 16, 24, [](int x, int y) { return RGB(51 * (x % 6), 51 * (y % 6), 102); });
    TDib out;
    DIBHalftoneDIB(out, pic);
    ASSERT_NE(out.Bits, nullptr);
    EXPECT_EQ(DibBitCount(out), 8);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const RGBQUAD q = out.Info->bmiColors[getpixel(out, x, y)];
            const COLORREF want = getpixel(pic, x, y);
            ASSERT_EQ(RGB(q.rgbRed, q.rgbGreen, q.rgbBlue), want) << x << "," << y;
        }
}

TEST(Halftone, MidGreyMixesTheTwoNearestLevelsInTheMatrixProportion)
{
    // 25 = 51 * 0.49: a pixel gets level 1 where the threshold is below 25.
    const TDib pic = MakePicture(8, 8, 24, [](int, int) { return RGB(25, 25, 25); });
    TDib out;
    DIBHalftoneDIB(out, pic);
    int raised = 0, expected = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const int bottomRow = 7 - y;
            expected += 25 > kDitherMatrix[static_cast<std::size_t>(8 * x + bottomRow)];
            raised += out.Info->bmiColors[getpixel(out, x, y)].rgbRed == 51;
        }
    EXPECT_EQ(raised, expected);
    EXPECT_GT(raised, 20);
    EXPECT_LT(raised, 44);
}

TEST(Halftone, ScaledCopyHasTheRequestedSizeAndPaletteSources)
{
    const TDib pal = MakePicture(10, 10, 4, [](int x, int) { return static_cast<std::uint32_t>(x % 16); });
    TDib out;
    DIBHalftoneDIBXY(out, pal, 5, 3);
    ASSERT_NE(out.Bits, nullptr);
    EXPECT_EQ(DibWidth(out), 5);
    EXPECT_EQ(DibHeight(out), 3);
    // Column 2 of the copy comes from column 4: standard colour 4 is (0, 0, 128) -> nearest cube blue level.
    const RGBQUAD q = out.Info->bmiColors[getpixel(out, 2, 0)];
    EXPECT_EQ(q.rgbRed, 0);
    EXPECT_EQ(q.rgbGreen, 0);
    EXPECT_TRUE(q.rgbBlue == 102 || q.rgbBlue == 153);
    TDib none;
    DIBHalftoneDIBXY(none, pal, 0, 3);
    EXPECT_EQ(none.Bits, nullptr);
}
