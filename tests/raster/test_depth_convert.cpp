/*
 * Tests the depth conversions: widening a palette, expanding to 24 bits, reducing to 8 bits,
 * spotting grey palettes and copying a picture's storage. ColourAt resolves any pixel to its
 * colour, taking the value itself at 24 bits and looking it up in bmiColors otherwise.
 * ExpectSameColours compares two pictures through it, pixel by pixel, so pictures of different
 * depths can be checked against each other.
 */
#include "raster/picture/depth_convert.h"
#include "support/pictures.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace tapetra;
using namespace tapetra::test;

namespace {

COLORREF ColourAt(const TDib& dib, int x, int y)
{
    const std::uint32_t v = getpixel(dib, x, y);
    if (DibBitCount(dib) == 24)
        return v;
    const RGBQUAD& q = dib.Info->bmiColors[v];
    return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
}

void ExpectSameColours(const TDib& a, const TDib& b)
{
    ASSERT_EQ(DibWidth(a), DibWidth(b));
    ASSERT_EQ(DibHeight(a), DibHeight(b));
    for (int y = 0; y < DibHeight(a); ++y)
        for (int x = 0; x < DibWidth(a); ++x)
            ASSERT_EQ(ColourAt(a, x, y), ColourAt(b, x, y)) << x << "," << y;
}

} // namespace

TEST(DepthConvert, ExpandAndWidenKeepEveryColour)
{
    for (const int bits : {1, 4, 8}) {
        // (x*7 + y*3) modulo 2^bits spreads the indices over the whole palette, for example 0 or 1
        // at one bit.
        const TDib pic = MakePicture(13, 5, bits, [bits](int x, int y) {
            return static_cast<std::uint32_t>((x * 7 + y * 3) % TwoPower(bits));
        });
        const TDib rgb = ExpandTo24Bit(pic);
        EXPECT_EQ(DibBitCount(rgb), 24);
        ExpectSameColours(pic, rgb);
        for (const int to : {4, 8}) {
            // Only widening is tried: 1 bit goes to 4 and 8, 4 bits to 8, 8 bits to nothing.
            if (to <= bits)
                continue;
            const TDib wide = WidenPalette(pic, to);
            EXPECT_EQ(DibBitCount(wide), to);
            ExpectSameColours(pic, wide);
            EXPECT_EQ(getpixel(wide, 3, 2), getpixel(pic, 3, 2)); // same indices
        }
    }
}

TEST(DepthConvert, FewColoursReduceExactly)
{
    // 10 reds times 20 greens with one blue give 200 colours, within 256, so the 8-bit palette can
    // hold every one.
    const TDib pic = MakePicture(40, 30, 24, [](int x, int y) { return RGB(x % 10 * 25, y % 20 * 12, 7); });
    const TDib eight = ReduceTo8Bit(pic);
    ASSERT_NE(eight.Bits, nullptr);
    EXPECT_EQ(DibBitCount(eight), 8);
    ExpectSameColours(pic, eight);
    // Pixel (3,4) has red 3*25 = 75; LogPal must carry the same entries as bmiColors.
    EXPECT_EQ(eight.LogPal.palPalEntry[getpixel(eight, 3, 4)].peRed, 75); // LogPal in step
}

TEST(DepthConvert, ManyColoursReduceCloseToTheOriginal)
{
    // Red and green alone give 64 x 64 = 4096 colours, far above 256, so only an approximation is
    // possible.
    const TDib pic = MakePicture(64, 64, 24, [](int x, int y) { return RGB(4 * x, 4 * y, (x * y) % 256); });
    const TDib eight = ReduceTo8Bit(pic);
    ASSERT_NE(eight.Bits, nullptr);
    long long error = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const COLORREF a = getpixel(pic, x, y), b = ColourAt(eight, x, y);
            error += std::abs(GetRValue(a) - GetRValue(b)) + std::abs(GetGValue(a) - GetGValue(b)) +
                     std::abs(GetBValue(a) - GetBValue(b));
        }
    // The sum runs over 64*64 pixels times 3 channels.
    EXPECT_LT(error / (64 * 64 * 3), 12); // mean error per channel
}

TEST(DepthConvert, GreyPalettesAndOwnStorageCopies)
{
    TDib grey;
    newdib(grey, 2, 2, 8, nullptr, 0);
    for (int i = 0; i < 256; ++i)
        grey.Info->bmiColors[i] = RGBQUAD{static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i),
                                          static_cast<std::uint8_t>(i), 0};
    EXPECT_TRUE(HasGreyPalette(grey));
    grey.Info->bmiColors[200].rgbRed = 1;
    EXPECT_FALSE(HasGreyPalette(grey));
    // PositionPicture's pixels read back as RGB values, so it is 24-bit and has no palette to be
    // grey.
    EXPECT_FALSE(HasGreyPalette(PositionPicture(2, 2)));

    const TDib pic = PositionPicture(5, 5);
    const TDib copy = CopyDib(pic);
    // The copy owns separate pixel storage, so writing into it leaves pic at RGB(1, 1, 77).
    EXPECT_NE(copy.Bits, pic.Bits);
    setpixel(copy, 1, 1, 0);
    EXPECT_EQ(getpixel(pic, 1, 1), RGB(1, 1, 77));
}
