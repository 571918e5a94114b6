/*
 * Tests the TDib picture record: the sizes of structures written to files, what newdib builds for
 * each depth and which sizes it refuses, huge-page alignment and shared ownership of pixel
 * storage, palette bookkeeping, the error text kept in the record, and the standard palette
 * tables. Most tests create a picture with newdib and check it through the accessor functions and
 * the raw Info, LogPal, Bits and PalHandle fields.
 */
#include "raster/picture/dib_storage.h"
#include "raster/picture/rastra.h"
#include "raster/picture/standard_palettes.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>

using namespace tapetra;

TEST(TDibLayout, FieldsThatReachFilesKeepTheirSizes)
{
    // 40 bytes is the BMP info header size, and the colour table must follow it directly.
    EXPECT_EQ(sizeof(BITMAPINFOHEADER), 40u);
    // Two 2-byte fields, version and count, plus 256 four-byte entries make 1028 bytes.
    EXPECT_EQ(sizeof(LOGPALETTE), 1028u);
    EXPECT_EQ(offsetof(BITMAPINFO, bmiColors), 40u);
}

// Expected row stride in bytes and colour count for one width, height and depth.
struct NewDibCase {
    int width, height, bits;
    int stride;
    int colors;
};

class NewDibShape : public ::testing::TestWithParam<NewDibCase> {};

TEST_P(NewDibShape, StrideHeaderAndPalette)
{
    const NewDibCase c = GetParam();
    TDib dib;
    newdib(dib, c.width, c.height, c.bits, nullptr, 0);
    ASSERT_NE(dib.Bits, nullptr);
    EXPECT_EQ(DibWidth(dib), c.width);
    EXPECT_EQ(DibHeight(dib), c.height);
    EXPECT_EQ(DibBitCount(dib), c.bits);
    EXPECT_EQ(DibStride(dib), c.stride);
    EXPECT_EQ(DibColors(dib), c.colors);
    EXPECT_EQ(dib.Info->bmiHeader.biSize, 40u);
    // biSizeImage must be the padded size, stride times height.
    EXPECT_EQ(dib.Info->bmiHeader.biSizeImage, static_cast<std::uint32_t>(c.stride * c.height));
    EXPECT_EQ(dib.HasPalette, c.bits <= 8 ? 1 : 0);
    EXPECT_EQ(dib.LogPal.palVersion, 0x300);
    // Only palette pictures list entries in LogPal; 24-bit ones have none, though the version is
    // still set.
    EXPECT_EQ(dib.LogPal.palNumEntries, c.bits <= 8 ? c.colors : 0);
    // Even a 24-bit picture gets a palette handle.
    EXPECT_NE(dib.PalHandle, nullptr);
    // A new picture is black everywhere.
    for (std::size_t i = 0; i < DibImageSize(dib); ++i)
        ASSERT_EQ(dib.Bits[i], 0) << "byte " << i;
}

INSTANTIATE_TEST_SUITE_P(Depths, NewDibShape,
                         ::testing::Values(NewDibCase{1, 1, 1, 4, 2}, NewDibCase{33, 2, 1, 8, 2},
                                           NewDibCase{7, 3, 4, 4, 16}, NewDibCase{9, 3, 4, 8, 16},
                                           NewDibCase{5, 2, 8, 8, 256}, NewDibCase{1, 1, 24, 4, 16777216},
                                           NewDibCase{5, 4, 24, 16, 16777216}),
                         [](const auto& param) {
                             // Names each instance like 33x2x1, so a failure shows the shape.
                             const NewDibCase& c = param.param;
                             return std::to_string(c.width) + "x" + std::to_string(c.height) + "x" +
                                    std::to_string(c.bits);
                         });

TEST(NewDib, OneBitWithoutColourSourceIsBlackAndWhite)
{
    TDib dib;
    newdib(dib, 8, 8, 1, nullptr, 0);
    ASSERT_NE(dib.Bits, nullptr);
    const RGBQUAD* t = dib.Info->bmiColors;
    // Entry 0 must be black, every channel 0, and entry 1 white, every channel 255.
    EXPECT_EQ(t[0].rgbRed | t[0].rgbGreen | t[0].rgbBlue, 0);
    EXPECT_EQ(t[1].rgbRed & t[1].rgbGreen & t[1].rgbBlue, 255);
}

TEST(NewDib, CopiesTheColourTableFromTheSource)
{
    BITMAPINFO source{};
    for (int i = 0; i < 16; ++i)
        source.bmiColors[i] = RGBQUAD{static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(2 * i),
                                      static_cast<std::uint8_t>(3 * i), 0};
    TDib dib;
    newdib(dib, 4, 4, 4, &source, 16);
    ASSERT_NE(dib.Bits, nullptr);
    EXPECT_EQ(0, std::memcmp(dib.Info->bmiColors, source.bmiColors, 16 * sizeof(RGBQUAD)));
    // LogPal holds the same colours in red, green, blue order.
    EXPECT_EQ(dib.LogPal.palPalEntry[5].peRed, 15);
    // Entry 5 of the source holds blue 5, green 10 and red 15, so LogPal reverses the colour
    // table's channel order.
    EXPECT_EQ(dib.LogPal.palPalEntry[5].peGreen, 10);
    EXPECT_EQ(dib.LogPal.palPalEntry[5].peBlue, 5);
}

TEST(NewDib, RefusesAbsurdSizesWithoutThrowing)
{
    // Zero or negative sides, 32768 on either side, and depths 2, 32 and 0 must all give a null
    // Bits without an exception.
    const int cases[][3] = {{0, 10, 24}, {10, 0, 24}, {-5, 10, 8}, {10, -5, 8}, {32768, 10, 24},
                            {10, 32768, 24}, {10, 10, 2}, {10, 10, 32}, {10, 10, 0}};
    for (const auto& c : cases) {
        TDib dib;
        EXPECT_NO_THROW(newdib(dib, c[0], c[1], c[2], nullptr, 0));
        EXPECT_EQ(dib.Bits, nullptr) << c[0] << "x" << c[1] << "x" << c[2];
    }
}

TEST(NewDib, LargePixelBlocksStartOnHugePageBoundaries)
{
    TDib dib;
    // 2000x1000 at 24 bits is 6,000,000 bytes, since a 6000-byte row needs no padding.
    newdib(dib, 2000, 1000, 24, nullptr, 0);
    ASSERT_NE(dib.Bits, nullptr);
    EXPECT_TRUE(dib.Storage->pixels.hugePages());
    // 2u << 20 is 2 MiB; the pixel block must start on a multiple of it.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(dib.Bits) % (2u << 20), 0u);
    // Writable up to the last byte.
    dib.Bits[DibImageSize(dib) - 1] = 1;
}

TEST(TDibOwnership, CopiesShareStorageAndDeldibReleasesOnlyItsHold)
{
    TDib owner;
    newdib(owner, 4, 4, 24, nullptr, 0);
    // Copying a TDib copies the pointers, so both records refer to the same pixels, header and
    // palette.
    TDib copy = owner;
    EXPECT_EQ(copy.Bits, owner.Bits);
    EXPECT_EQ(copy.Info, owner.Info);
    EXPECT_EQ(copy.PalHandle, owner.PalHandle);
    setpixel(copy, 1, 1, RGB(1, 2, 3));
    EXPECT_EQ(getpixel(owner, 1, 1), RGB(1, 2, 3));
    deldib(owner);
    // deldib clears the pointers of the record it is given.
    EXPECT_EQ(owner.Bits, nullptr);
    // The copy still refers to valid storage (it never frees on its own).
    EXPECT_EQ(getpixel(copy, 1, 1), RGB(1, 2, 3));
}

TEST(Accessors, TwoPowerAndColours)
{
    // Negative exponents give 1, as exponent 0 does.
    const std::pair<int, int> cases[] = {{-3, 1}, {0, 1}, {1, 2}, {4, 16}, {8, 256}, {24, 16777216}};
    for (const auto& [n, v] : cases)
        EXPECT_EQ(TwoPower(n), v) << n;
    TDib none;
    // A record without a picture reports width 0.
    EXPECT_EQ(DibWidth(none), 0);
}

TEST(PaletteBookkeeping, LogPalToColourTableAndNewHandle)
{
    TDib dib;
    newdib(dib, 2, 2, 8, nullptr, 0);
    // The old handle is kept to show that syncing replaces the handle rather than changing it in
    // place.
    const PaletteHandle before = dib.PalHandle;
    dib.LogPal.palPalEntry[7] = PALETTEENTRY{10, 20, 30, 0};
    // SyncPaletteFromLogPal copies LogPal's entries into the colour table and makes a new palette
    // handle.
    SyncPaletteFromLogPal(dib);
    EXPECT_EQ(dib.Info->bmiColors[7].rgbRed, 10);
    EXPECT_EQ(dib.Info->bmiColors[7].rgbGreen, 20);
    EXPECT_EQ(dib.Info->bmiColors[7].rgbBlue, 30);
    EXPECT_NE(dib.PalHandle, before);
    // The new handle carries the changed entry.
    EXPECT_EQ(dib.PalHandle->palPalEntry[7].peBlue, 30);
}

TEST(ErrorText, StoredInsideTheLogicalPaletteAndCutAtCharacterBoundaries)
{
    TDib dib;
    // Storing an error text leaves the record without pixels.
    SetDibErrorText(dib, "Datei ist beschädigt");
    EXPECT_EQ(DibErrorText(dib), "Datei ist beschädigt");
    EXPECT_EQ(dib.Bits, nullptr);
    // Byte 26 of the original record is 4 bytes into LogPal.
    EXPECT_EQ(reinterpret_cast<const char*>(&dib.LogPal)[4], 'D');
    const std::string longText(1100, 'x');
    SetDibErrorText(dib, longText + "ä");
    // 1100 single-byte characters plus one two-byte character are cut to 1023 bytes.
    EXPECT_EQ(DibErrorText(dib).size(), 1023u);
    std::string umlauts;
    for (int i = 0; i < 600; ++i)
        umlauts += "ä";
    SetDibErrorText(dib, umlauts);
    // 600 two-byte characters exceed the limit, and a cut at 1023 would split one, so an even
    // length shows the cut fell between characters.
    EXPECT_EQ(DibErrorText(dib).size() % 2, 0u); // never half a character
}

TEST(StandardPalettes, HalftoneCubeTableMatchesThePalette)
{
    for (int i = 0; i < 216; ++i) {
        // The cube index is i = r + 6g + 36b with each level from 0 to 5, and a level in the
        // palette is 51 times its step, so step 5 gives 255.
        const int r = i % 6, g = (i / 6) % 6, b = i / 36;
        const std::size_t index = kCubeToHalftone[static_cast<std::size_t>(i)];
        // Four cells the palette has no entry for go to its nearest system colours.
        if ((r == 1 && g == 5 && b == 0) || (r == 0 && g == 5 && b == 1)) {
            EXPECT_EQ(index, 250u) << i;
            continue;
        }
        if ((r == 1 && g == 0 && b == 5) || (r == 0 && g == 1 && b == 5)) {
            EXPECT_EQ(index, 252u) << i;
            continue;
        }
        const Rgb c = kHalftone256[index];
        EXPECT_EQ(c.r, 51 * r) << i;
        EXPECT_EQ(c.g, 51 * g) << i;
        EXPECT_EQ(c.b, 51 * b) << i;
    }
    // The palette's system colours at the ends of the table.
    const Rgb pureGreen = kHalftone256[250], pureBlue = kHalftone256[252];
    EXPECT_TRUE(pureGreen.r == 0 && pureGreen.g == 255 && pureGreen.b == 0);
    EXPECT_TRUE(pureBlue.r == 0 && pureBlue.g == 0 && pureBlue.b == 255);
}

TEST(StandardPalettes, GreyRampRoundsAndIsRecognisedExactly)
{
    struct Case {
        int n;
        std::vector<int> levels;
    };
    const Case cases[] = {
        {2, {0, 255}},
        {3, {0, 128, 255}},                    // 127.5 rounds up
        {8, {0, 36, 73, 109, 146, 182, 219, 255}}, // 36.43, 72.86, 109.29, ...
        {16, {0, 17, 34, 51, 68, 85, 102, 119, 136, 153, 170, 187, 204, 221, 238, 255}},
    };
    for (const Case& c : cases) {
        std::vector<Rgb> ramp(static_cast<std::size_t>(c.n));
        // GreyRamp fills the vector in place, spreading as many levels as it has entries from 0 to
        // 255.
        GreyRamp(ramp);
        std::vector<RGBQUAD> table;
        for (std::size_t i = 0; i < ramp.size(); ++i) {
            EXPECT_EQ(ramp[i].r, c.levels[i]) << c.n << " levels, entry " << i;
            EXPECT_TRUE(ramp[i].r == ramp[i].g && ramp[i].g == ramp[i].b);
            table.push_back(RGBQUAD{ramp[i].b, ramp[i].g, ramp[i].r, 0});
        }
        EXPECT_TRUE(IsGreyRamp(table.data(), c.n)) << c.n;
        // Flipping the low bit of one green channel makes that entry non-grey, and the check must
        // then fail.
        table[1].rgbGreen ^= 1;
        EXPECT_FALSE(IsGreyRamp(table.data(), c.n)) << c.n << " with one entry off by one";
    }
    std::vector<Rgb> one(1, Rgb{9, 9, 9});
    GreyRamp(one);
    // A one-entry ramp is plain black, whatever the entry held before.
    EXPECT_EQ(one[0].r, 0);
    const RGBQUAD black{0, 0, 0, 0};
    EXPECT_FALSE(IsGreyRamp(&black, 1)) << "a single colour is no ramp";
}
