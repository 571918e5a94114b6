/*
 * Checks how setpixel and getpixel place and read pixels in a picture made by newdib, for the 1-,
 * 4-, 8- and 24-bit depths. Each test writes through setpixel and then reads the raw bytes through
 * Bits and Stride. That pins down row order, byte order and how pixels pack inside a byte, not
 * only that a read returns what was written. The last test checks that coordinates outside the
 * picture, and a record with no pixels, leave memory untouched and read as zero.
 */
#include "raster/picture/rastra.h"

#include <gtest/gtest.h>

using namespace tapetra;

// Each depth: where a pixel lands in memory (row order, nibble and bit order).
TEST(PixelAccess, TwentyFourBitIsBlueGreenRedInBottomUpRows)
{
    TDib dib;
    newdib(dib, 3, 2, 24, nullptr, 0);
    setpixel(dib, 1, 0, RGB(0x11, 0x22, 0x33)); // top row = last row in memory
    // Row y=0 is the top and is stored last: with height 2 it is memory row 1, and column 1 at
    // three bytes per pixel starts at byte 3.
    const std::uint8_t* p = dib.Bits + 1 * dib.Stride + 3;
    EXPECT_EQ(p[0], 0x33);
    EXPECT_EQ(p[1], 0x22);
    EXPECT_EQ(p[2], 0x11);
    // The value read back has 0x33, the first byte in memory, as its high byte and 0x11 as its low
    // byte.
    EXPECT_EQ(getpixel(dib, 1, 0), 0x332211u);
}

TEST(PixelAccess, EightBitIsOneByte)
{
    TDib dib;
    newdib(dib, 5, 3, 8, nullptr, 0);
    setpixel(dib, 4, 2, 200); // bottom row = first in memory
    // Row 2 of a 3-row picture is the bottom one and so comes first in memory; column 4 at one
    // byte per pixel is byte 4.
    EXPECT_EQ(dib.Bits[4], 200);
    EXPECT_EQ(getpixel(dib, 4, 2), 200u);
    setpixel(dib, 0, 0, 0x1FF); // only the low byte counts
    EXPECT_EQ(getpixel(dib, 0, 0), 0xFFu);
}

TEST(PixelAccess, FourBitEvenColumnsInTheHighNibble)
{
    TDib dib;
    newdib(dib, 4, 1, 4, nullptr, 0);
    // Column 0 fills the high nibble of byte 0 and column 1 the low one, giving 0xA5; column 3
    // lands in the low nibble of byte 1, and column 2 stays 0.
    setpixel(dib, 0, 0, 0xA);
    setpixel(dib, 1, 0, 0x5);
    setpixel(dib, 3, 0, 0xF);
    EXPECT_EQ(dib.Bits[0], 0xA5);
    EXPECT_EQ(dib.Bits[1], 0x0F);
    setpixel(dib, 0, 0, 0x3); // rewriting one nibble keeps the other
    EXPECT_EQ(dib.Bits[0], 0x35);
    EXPECT_EQ(getpixel(dib, 1, 0), 5u);
    EXPECT_EQ(getpixel(dib, 2, 0), 0u);
}

TEST(PixelAccess, OneBitMostSignificantBitFirst)
{
    TDib dib;
    newdib(dib, 10, 1, 1, nullptr, 0);
    // Column 0 is bit 7 of byte 0 and column 7 is bit 0, so together they give 0x81; column 8
    // starts byte 1 at its top bit, giving 0x80.
    setpixel(dib, 0, 0, 1);
    setpixel(dib, 7, 0, 1);
    setpixel(dib, 8, 0, 1);
    EXPECT_EQ(dib.Bits[0], 0x81);
    EXPECT_EQ(dib.Bits[1], 0x80);
    setpixel(dib, 7, 0, 0);
    EXPECT_EQ(dib.Bits[0], 0x80);
    EXPECT_EQ(getpixel(dib, 8, 0), 1u);
    EXPECT_EQ(getpixel(dib, 9, 0), 0u);
}

TEST(PixelAccess, PointsOutsideAreIgnoredAndReadAsZero)
{
    for (const int bits : {1, 4, 8, 24}) {
        TDib dib;
        newdib(dib, 3, 3, bits, nullptr, 0);
        const std::size_t size = DibImageSize(dib);
        // Negative, just-past-the-edge and far-off coordinates; 2147483647 is the largest int
        // value.
        const int outside[][2] = {{-1, 0}, {0, -1}, {3, 0}, {0, 3}, {-100000, 5}, {2147483647, 1}};
        for (const auto& p : outside) {
            setpixel(dib, p[0], p[1], 0xFFFFFF);
            EXPECT_EQ(getpixel(dib, p[0], p[1]), 0u) << bits;
        }
        // Every byte of the image must still be zero, so no write landed anywhere inside the
        // buffer.
        for (std::size_t i = 0; i < size; ++i)
            ASSERT_EQ(dib.Bits[i], 0) << "bits " << bits << " byte " << i;
    }
    TDib none;
    // A default-constructed TDib has no pixels; both calls must return without touching memory.
    setpixel(none, 0, 0, 1); // a record without pixels is left alone
    EXPECT_EQ(getpixel(none, 0, 0), 0u);
}
