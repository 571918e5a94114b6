#include "raster/picture/rastra.h"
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

TEST(Halftone, MidGreyMixesTheTwoNearestLevelsByTheThresholdMatrix)
{
    // The ordered dither's threshold matrix, index 8 * column + row counted
    // from the bottom, as the halftone method defines it.
    static const int kThreshold[64] = {
        0,  38, 9,  47, 2,  40, 11, 50, 25, 12, 35, 22, 27, 15, 37, 24, 6,  44, 3,  41, 8,  47,
        5,  43, 31, 19, 28, 15, 34, 21, 31, 18, 1,  39, 11, 49, 0,  39, 10, 48, 27, 14, 36, 23,
        26, 13, 35, 23, 7,  46, 4,  43, 7,  45, 3,  42, 33, 20, 30, 17, 32, 19, 29, 16,
    };
    // 25 = 51 * 0.49: a pixel gets level 1 where the threshold is below 25,
    // else level 0; 10 x 9 pixels show that the matrix repeats every 8.
    const TDib pic = MakePicture(10, 9, 24, [](int, int) { return RGB(25, 25, 25); });
    TDib out;
    DIBHalftoneDIB(out, pic);
    ASSERT_NE(out.Bits, nullptr);
    int raised = 0;
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 10; ++x) {
            const int bottomRow = 8 - y;
            const int level = 25 > kThreshold[8 * (x % 8) + bottomRow % 8] ? 51 : 0;
            const RGBQUAD q = out.Info->bmiColors[getpixel(out, x, y)];
            ASSERT_EQ(RGB(q.rgbRed, q.rgbGreen, q.rgbBlue), RGB(level, level, level)) << x << "," << y;
            raised += level != 0;
        }
    EXPECT_GT(raised, 30);
    EXPECT_LT(raised, 60);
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
