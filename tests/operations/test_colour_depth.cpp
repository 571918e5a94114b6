// Raising and lowering the colour depth: the menus' offers, the palettes the
// conversions build, Floyd–Steinberg against the algorithm written out step
// by step, nearest colour and the two-colour rules, and the results kept by
// every picture file format that holds their depth.
#include "operations/colour_depth.h"
#include "operations/dither.h"

#include "raster/files/dibfile.h"
#include "raster/picture/rastra.h"
#include "support/codec_pictures.h"
#include "support/files.h"
#include "support/picture_copies.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <vector>

using namespace tapetra;
using namespace tapetra::test;

namespace {

struct Colour {
    int r, g, b;
    bool operator==(const Colour&) const = default;
};

Colour EntryOf(const TDib& dib, int i)
{
    const PALETTEENTRY& e = dib.LogPal.palPalEntry[i];
    return {e.peRed, e.peGreen, e.peBlue};
}

Colour ColourAt(const TDib& dib, int x, int y)
{
    const std::uint32_t v = getpixel(dib, x, y);
    if (DibBitCount(dib) == 24)
        return {GetRValue(v), GetGValue(v), GetBValue(v)};
    return EntryOf(dib, static_cast<int>(v));
}

// The palette entry with the least sum of squared differences, the first of equals.
int NearestEntry(const TDib& target, Colour c)
{
    int best = 0;
    long bestDistance = -1;
    for (int i = 0; i < DibColors(target); ++i) {
        const Colour e = EntryOf(target, i);
        const long d = (c.r - e.r) * (c.r - e.r) + (c.g - e.g) * (c.g - e.g) + (c.b - e.b) * (c.b - e.b);
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

// Floyd–Steinberg spelt out as its description says: two error rows of
// width + 2 cells in sixteenths, the first left to right, then alternating;
// the cell below the scan's first pixel cleared at the start of a row;
// 7 e added to the next pixel's incoming cell, 3 e and 5 e to the outgoing
// cells below the previous pixel and the pixel, and 1 e set below the next.
void ReferenceFloydSteinberg(const TDib& source, const TDib& target)
{
    const int w = DibWidth(source), h = DibHeight(source);
    std::vector<std::array<long, 3>> rowA(static_cast<std::size_t>(w) + 2, {0, 0, 0}),
        rowB(static_cast<std::size_t>(w) + 2, {0, 0, 0});
    for (int y = 0; y < h; ++y) {
        const bool leftToRight = y % 2 == 0;
        auto& in = leftToRight ? rowA : rowB;
        auto& out = leftToRight ? rowB : rowA;
        const int dir = leftToRight ? 1 : -1;
        const int first = leftToRight ? 0 : w - 1;
        out[static_cast<std::size_t>(first + 1)] = {0, 0, 0};
        for (int n = 0, x = first; n < w; ++n, x += dir) {
            const Colour s = ColourAt(source, x, y);
            const int src[3] = {s.b, s.g, s.r};
            int v[3];
            for (int k = 0; k < 3; ++k) {
                const double incoming = static_cast<double>(in[static_cast<std::size_t>(x + 1)][k]);
                const int c = src[k] + static_cast<int>(std::trunc((incoming + 8) / 16));
                v[k] = std::min(255, std::max(0, c));
            }
            const int index = NearestEntry(target, {v[2], v[1], v[0]});
            setpixel(target, x, y, static_cast<std::uint32_t>(index));
            const Colour p = EntryOf(target, index);
            const int e[3] = {v[0] - p.b, v[1] - p.g, v[2] - p.r};
            for (int k = 0; k < 3; ++k) {
                in[static_cast<std::size_t>(x + 1 + dir)][k] += 7 * e[k];
                out[static_cast<std::size_t>(x + 1 - dir)][k] += 3 * e[k];
                out[static_cast<std::size_t>(x + 1)][k] += 5 * e[k];
                out[static_cast<std::size_t>(x + 1 + dir)][k] = e[k];
            }
        }
    }
}

TDib PaletteTarget(int w, int h, int bits, const std::vector<Colour>& colours)
{
    BITMAPINFO table{};
    for (std::size_t i = 0; i < colours.size(); ++i)
        table.bmiColors[i] = RGBQUAD{static_cast<std::uint8_t>(colours[i].b), static_cast<std::uint8_t>(colours[i].g),
                                     static_cast<std::uint8_t>(colours[i].r), 0};
    TDib dib;
    newdib(dib, w, h, bits, &table, static_cast<int>(colours.size()));
    return dib;
}

std::vector<Colour> RandomColours(std::size_t n, std::uint32_t seed)
{
    Noise noise(seed);
    std::vector<Colour> c(n);
    for (Colour& e : c)
        e = {noise.byte(), noise.byte(), noise.byte()};
    return c;
}

// The picture after a conversion, as the settings of the dialog ask for it.
TDib Down(const TDib& picture, DepthDownSettings s)
{
    TDib d = DeepCopy(picture);
    EXPECT_EQ(DepthDownTo(d, s), OpStatus::Done);
    return d;
}

// The 20 system colours of the standard 256-colour palette: entries 0 … 9 and 246 … 255.
const Colour kSystemLow[10] = {{0x00, 0x00, 0x00}, {0x80, 0x00, 0x00}, {0x00, 0x80, 0x00}, {0x80, 0x80, 0x00},
                               {0x00, 0x00, 0x80}, {0x80, 0x00, 0x80}, {0x00, 0x80, 0x80}, {0xC0, 0xC0, 0xC0},
                               {0xC0, 0xDC, 0xC0}, {0xA6, 0xCA, 0xF0}};
const Colour kSystemHigh[10] = {{0xFF, 0xFB, 0xF0}, {0xA0, 0xA0, 0xA4}, {0x80, 0x80, 0x80}, {0xFF, 0x00, 0x00},
                                {0x00, 0xFF, 0x00}, {0xFF, 0xFF, 0x00}, {0x00, 0x00, 0xFF}, {0xFF, 0x00, 0xFF},
                                {0x00, 0xFF, 0xFF}, {0xFF, 0xFF, 0xFF}};

} // namespace

// The depth menus of the editor, by the picture's depth.
TEST(ColourDepth, TheMenusOfferTheseChanges)
{
    struct Case {
        int from;
        std::set<int> up, down; // down: 0 is "&X Farben (4 Bit/8 Bit)..."
    };
    const Case cases[] = {
        {1, {4, 8, 24}, {}},
        {4, {8, 24}, {1}},
        {8, {24}, {1, 4, 0}},
        {24, {}, {1, 4, 8, 0}},
    };
    for (const Case& c : cases)
        for (int to : {0, 1, 4, 8, 24}) {
            EXPECT_EQ(DepthUpOffered(c.from, to), c.up.count(to) == 1) << c.from << " up to " << to;
            EXPECT_EQ(DepthDownOffered(c.from, to), c.down.count(to) == 1) << c.from << " down to " << to;
            TDib picture = c.from == 24 ? Noise24(5, 3) : PalettePicture(5, 3, c.from);
            const auto before = PixelBytes(picture);
            if (to == 4 || to == 8 || to == 24) {
                const OpStatus up = DepthUpTo(picture, to, 1);
                EXPECT_EQ(up, c.up.count(to) ? OpStatus::Done : OpStatus::NotApplicable) << c.from << " up to " << to;
                if (up == OpStatus::Done) {
                    EXPECT_EQ(DibBitCount(picture), to);
                } else {
                    EXPECT_EQ(PixelBytes(picture), before);
                }
            }
            if (to != 24) {
                TDib down = c.from == 24 ? Noise24(5, 3) : PalettePicture(5, 3, c.from);
                DepthDownSettings s{to, DepthMethod::Nearest, true, false, 16};
                const OpStatus status = DepthDownTo(down, s);
                EXPECT_EQ(status, c.down.count(to) ? OpStatus::Done : OpStatus::NotApplicable)
                    << c.from << " down to " << to;
                if (status == OpStatus::Done) {
                    EXPECT_EQ(DibBitCount(down), to == 0 ? 4 : to);
                }
            }
        }
}

TEST(ColourDepth, UpFromOneBitIsBlackForZeroWhateverThePalette)
{
    TDib inverted; // palette white, black: it looks inverted afterwards
    BITMAPINFO table{};
    table.bmiColors[0] = RGBQUAD{255, 255, 255, 0};
    table.bmiColors[1] = RGBQUAD{0, 0, 0, 0};
    newdib(inverted, 11, 3, 1, &table, 2);
    for (int x = 0; x < 11; x += 2)
        setpixel(inverted, x, 1, 1);
    for (int n : {4, 8, 24}) {
        TDib d = DeepCopy(inverted);
        ASSERT_EQ(DepthUpTo(d, n, 5), OpStatus::Done);
        ASSERT_EQ(DibBitCount(d), n);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 11; ++x) {
                const bool set = y == 1 && x % 2 == 0;
                EXPECT_EQ(ColourAt(d, x, y), (set ? Colour{255, 255, 255} : Colour{0, 0, 0})) << n << ": " << x;
                if (n < 24) {
                    EXPECT_EQ(getpixel(d, x, y), set ? static_cast<std::uint32_t>(TwoPower(n) - 1) : 0u);
                }
            }
        if (n == 24)
            continue;
        // Black at 0, white at the end, random colours between, two low bits clear.
        const int last = TwoPower(n) - 1;
        EXPECT_EQ(EntryOf(d, 0), (Colour{0, 0, 0}));
        EXPECT_EQ(EntryOf(d, last), (Colour{255, 255, 255}));
        std::set<int> seen;
        for (int i = 1; i < last; ++i) {
            const Colour c = EntryOf(d, i);
            EXPECT_EQ((c.r | c.g | c.b) & 3, 0) << i;
            seen.insert(c.r << 16 | c.g << 8 | c.b);
            const RGBQUAD& q = d.Info->bmiColors[i];
            EXPECT_EQ((Colour{q.rgbRed, q.rgbGreen, q.rgbBlue}), c) << "colour table in step";
        }
        EXPECT_GT(seen.size(), static_cast<std::size_t>(last / 2)) << "the colours look random";
    }
}

TEST(ColourDepth, UpKeepsColoursAndIndices)
{
    const TDib four = PalettePicture(13, 5, 4);
    TDib eight = DeepCopy(four);
    eight.LogPal.palPalEntry[3].peFlags = 4; // flags come along from 4 to 8 bits
    SyncPaletteFromLogPal(eight);
    const TDib flagged = DeepCopy(eight);
    ASSERT_EQ(DepthUpTo(eight, 8, 21), OpStatus::Done);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(EntryOf(eight, i), EntryOf(four, i));
        EXPECT_EQ(eight.LogPal.palPalEntry[i].peFlags, flagged.LogPal.palPalEntry[i].peFlags);
    }
    for (int i = 16; i < 256; ++i) {
        const Colour c = EntryOf(eight, i);
        EXPECT_EQ((c.r | c.g | c.b) & 3, 0) << i;
    }
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 13; ++x)
            ASSERT_EQ(getpixel(eight, x, y), getpixel(four, x, y));
    for (int bits : {4, 8}) {
        const TDib from = PalettePicture(13, 5, bits);
        TDib rgb = DeepCopy(from);
        ASSERT_EQ(DepthUpTo(rgb, 24, 0), OpStatus::Done);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 13; ++x)
                ASSERT_EQ(ColourAt(rgb, x, y), ColourAt(from, x, y));
    }
    // The seed decides the random entries.
    TDib a = PalettePicture(3, 3, 1), b = DeepCopy(a), c = DeepCopy(a);
    DepthUpTo(a, 8, 77);
    DepthUpTo(b, 8, 77);
    DepthUpTo(c, 8, 78);
    EXPECT_EQ(0, std::memcmp(&a.LogPal, &b.LogPal, sizeof a.LogPal));
    EXPECT_NE(0, std::memcmp(&a.LogPal, &c.LogPal, sizeof a.LogPal));
}

// Mid-grey to two colours: the top-left pixel becomes white with an error of
// -127; its right neighbour gets 7 * -127 sixteenths, 128 - 55 = 73, black.
TEST(ColourDepth, FloydSteinbergOfMidGrey)
{
    const TDib grey = MakePicture(6, 3, 24, [](int, int) { return RGB(128, 128, 128); });
    const TDib two = Down(grey, {1, DepthMethod::FloydSteinberg, true, true, 2});
    ASSERT_EQ(DibBitCount(two), 1);
    EXPECT_EQ(getpixel(two, 0, 0), 1u);
    EXPECT_EQ(getpixel(two, 1, 0), 0u);
    const TDib black = Down(MakePicture(6, 3, 24, [](int, int) { return 0u; }), {1, DepthMethod::FloydSteinberg});
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(getpixel(black, x, y), 0u);
}

// The error diffusion against the written-out algorithm: sources of every
// depth, targets of 2, 16 and 256 colours, odd and even widths, a palette
// with repeated colours.
TEST(ColourDepth, FloydSteinbergFollowsTheAlgorithm)
{
    std::vector<Colour> repeated = RandomColours(16, 9);
    repeated[5] = repeated[2];
    repeated[15] = repeated[2];
    const std::vector<std::vector<Colour>> palettes = {
        {{0, 0, 0}, {255, 255, 255}}, RandomColours(16, 3), repeated, RandomColours(256, 4)};
    for (int sourceBits : {24, 8, 4, 1})
        for (const auto& palette : palettes)
            for (int w : {1, 2, 17, 40}) {
                const int h = 7;
                const TDib source = sourceBits == 24 ? Noise24(w, h, 11) : PalettePicture(w, h, sourceBits, 12);
                const int bits = palette.size() == 2 ? 1 : palette.size() == 16 ? 4 : 8;
                const TDib fast = PaletteTarget(w, h, bits, palette);
                const TDib slow = PaletteTarget(w, h, bits, palette);
                std::vector<int> progress;
                FloydSteinbergDib(source, fast, [&](int p) { progress.push_back(p); });
                ReferenceFloydSteinberg(source, slow);
                ExpectSamePicture(slow, fast,
                                  std::to_string(sourceBits) + " bits to " + std::to_string(palette.size()) +
                                      " colours, " + std::to_string(w) + " wide");
                ASSERT_EQ(progress.size(), static_cast<std::size_t>(h));
                EXPECT_EQ(progress.back(), 100);
            }
    // Large enough that the error rows hold big sums for long.
    const TDib photo = Photo(300, 200);
    const TDib fast = PaletteTarget(300, 200, 4, RandomColours(16, 5));
    const TDib slow = PaletteTarget(300, 200, 4, RandomColours(16, 5));
    FloydSteinbergDib(photo, fast);
    ReferenceFloydSteinberg(photo, slow);
    ExpectSamePicture(slow, fast, "photo");
}

TEST(ColourDepth, NearestColourAndTheTwoColourRules)
{
    // Nearest: every pixel the nearest entry, on small and large pictures
    // (the latter on all cores).
    for (const auto& size : {std::pair{9, 4}, std::pair{700, 300}}) {
        const TDib source = Noise24(size.first, size.second, 4);
        const TDib target = PaletteTarget(size.first, size.second, 8, RandomColours(256, 6));
        MapToNearest(source, target, ops::OneBitColours::BlackWhite);
        for (int y = 0; y < size.second; y += size.second > 10 ? 7 : 1)
            for (int x = 0; x < size.first; ++x)
                ASSERT_EQ(static_cast<int>(getpixel(target, x, y)), NearestEntry(target, ColourAt(source, x, y)))
                    << x << "," << y;
    }
    // 24 bits: 1 when (R + G + B) div 3 >= 128.
    struct Pixel {
        COLORREF c;
        std::uint32_t bit;
    };
    const Pixel rgb[] = {{RGB(128, 128, 128), 1}, {RGB(128, 128, 127), 0}, {RGB(255, 0, 129), 1},
                         {RGB(255, 0, 128), 0},   {RGB(0, 0, 0), 0},       {RGB(255, 255, 255), 1}};
    const TDib row = MakePicture(6, 1, 24, [&](int x, int) { return rgb[x].c; });
    const TDib two = Down(row, {1, DepthMethod::Nearest, false, false});
    for (int x = 0; x < 6; ++x)
        EXPECT_EQ(getpixel(two, x, 0), rgb[x].bit) << x;
    // Palette pictures: 1 when their colour's (30 R + 59 G + 11 B) div 100 >= 128.
    const std::vector<Colour> colours = {{128, 128, 128}, {255, 102, 0}, {0, 216, 0}, {0, 217, 0}, {0, 0, 255}};
    const std::uint32_t bits[] = {1, 1, 0, 1, 0};
    for (int depth : {4, 8}) {
        TDib indexed = PaletteTarget(5, 1, depth, colours);
        for (int x = 0; x < 5; ++x)
            setpixel(indexed, x, 0, static_cast<std::uint32_t>(x));
        const TDib one = Down(indexed, {1, DepthMethod::Nearest});
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(getpixel(one, x, 0), bits[x]) << depth << " bits, " << x;
    }
}

// One colour (200, 100, 50) to 16 optimised colours: entry 0 is (192, 96,
// 32) and takes every pixel.
TEST(ColourDepth, OneColourToSixteen)
{
    const TDib one = MakePicture(7, 5, 24, [](int, int) { return RGB(200, 100, 50); });
    for (DepthMethod m : {DepthMethod::Nearest, DepthMethod::FloydSteinberg}) {
        const TDib d = Down(one, {4, m, true, true});
        ASSERT_EQ(DibBitCount(d), 4);
        EXPECT_EQ(EntryOf(d, 0), (Colour{192, 96, 32}));
        if (m != DepthMethod::Nearest)
            continue;
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x)
                EXPECT_EQ(getpixel(d, x, y), 0u);
    }
    // Free number of colours below 16: the entries beyond repeat the first.
    const TDib three = Down(Noise24(30, 20, 2), {0, DepthMethod::Nearest, true, false, 3});
    ASSERT_EQ(DibBitCount(three), 4);
    for (int i = 3; i < 16; ++i)
        EXPECT_EQ(EntryOf(three, i), EntryOf(three, 0)) << i;
}

// "&X Farben (4 Bit/8 Bit)..." with 30 colours and the Windows colours: the
// system colours at both ends, the ten most frequent cells (multiples of
// 16) from entry 10, black between.
TEST(ColourDepth, ThirtyColoursWithTheWindowsColours)
{
    // Twelve colours in cells of their own, colour i in 20 - i rows.
    TDib picture;
    newdib(picture, 10, 20 * 12 - 66, 24, nullptr, 0);
    std::vector<Colour> colours;
    int y = 0;
    for (int i = 0; i < 12; ++i) {
        colours.push_back({16 * i + 5, 250 - 16 * i, 7 * i + 9});
        for (int k = 0; k < 20 - i; ++k, ++y)
            for (int x = 0; x < 10; ++x)
                setpixel(picture, x, y, RGB(colours.back().r, colours.back().g, colours.back().b));
    }
    const TDib d = Down(picture, {0, DepthMethod::FloydSteinberg, true, true, 30});
    ASSERT_EQ(DibBitCount(d), 8);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(EntryOf(d, i), kSystemLow[i]) << i;
        EXPECT_EQ(EntryOf(d, 246 + i), kSystemHigh[i]) << 246 + i;
        const Colour& c = colours[static_cast<std::size_t>(i)];
        EXPECT_EQ(EntryOf(d, 10 + i), (Colour{c.r / 16 * 16, c.g / 16 * 16, c.b / 16 * 16})) << 10 + i;
    }
    for (int i = 20; i <= 245; ++i)
        EXPECT_EQ(EntryOf(d, i), (Colour{0, 0, 0})) << i;
    // 256 colours with the Windows colours: 236 optimised from entry 10.
    const TDib full = Down(picture, {8, DepthMethod::Nearest, true, true});
    EXPECT_EQ(EntryOf(full, 10), (Colour{5 / 16 * 16, 250 / 16 * 16, 9 / 16 * 16}));
    EXPECT_EQ(EntryOf(full, 9), kSystemLow[9]);
    EXPECT_EQ(EntryOf(full, 246), kSystemHigh[0]);
    // Without them the optimised colours start at 0 and the first repeats.
    const TDib plain = Down(picture, {0, DepthMethod::Nearest, true, false, 30});
    EXPECT_EQ(EntryOf(plain, 0), EntryOf(full, 10));
    for (int i = 30; i < 256; ++i)
        ASSERT_EQ(EntryOf(plain, i), EntryOf(plain, 0)) << i;
}

TEST(ColourDepth, StandardPalettesAndOrderedDithering)
{
    const TDib white = MakePicture(20, 9, 24, [](int, int) { return RGB(255, 255, 255); });
    const TDib black = MakePicture(20, 9, 24, [](int, int) { return RGB(0, 0, 0); });
    const TDib w = Down(white, {8, DepthMethod::Ordered, false});
    const TDib b = Down(black, {8, DepthMethod::Ordered, false});
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 20; ++x) {
            ASSERT_EQ(getpixel(w, x, y), 255u);
            ASSERT_EQ(getpixel(b, x, y), 0u);
        }
    EXPECT_EQ(EntryOf(w, 246), kSystemHigh[0]);
    // The standard 16 colours from the description of the palette.
    const Colour sixteen[16] = {{0, 0, 0},     {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                                {0, 0, 128},   {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
                                {128, 128, 128}, {255, 0, 0}, {0, 255, 0},   {255, 255, 0},
                                {0, 0, 255},   {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
    const TDib s = Down(Noise24(10, 10, 1), {4, DepthMethod::Nearest, false});
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(EntryOf(s, i), sixteen[i]) << i;
    // Ordered dithering is for 8 bits with the standard palette only.
    for (DepthDownSettings bad : {DepthDownSettings{8, DepthMethod::Ordered, true}, DepthDownSettings{4, DepthMethod::Ordered, false},
                                  DepthDownSettings{1, DepthMethod::Ordered, false}}) {
        TDib d = DeepCopy(white);
        EXPECT_EQ(DepthDownTo(d, bad), OpStatus::BadInput);
        EXPECT_EQ(DibBitCount(d), 24);
    }
    // The free number of colours keeps to the dialog's ranges.
    struct Range {
        int bits;
        bool windows;
        int lo, hi;
    };
    for (const Range r : {Range{8, true, 2, 16}, Range{8, false, 2, 16}, Range{24, true, 22, 256}, Range{24, false, 2, 256}}) {
        EXPECT_EQ(FreeColoursRange(r.bits, r.windows), std::make_pair(r.lo, r.hi));
        const TDib picture = r.bits == 24 ? Noise24(8, 8, 3) : PalettePicture(8, 8, 8);
        for (int k : {r.lo - 1, r.lo, r.hi, r.hi + 1}) {
            TDib d = DeepCopy(picture);
            const bool fits = k >= r.lo && k <= r.hi;
            EXPECT_EQ(DepthDownTo(d, {0, DepthMethod::Nearest, true, r.windows, k}), fits ? OpStatus::Done : OpStatus::BadInput)
                << r.bits << " bits, " << k << " colours";
            if (fits) {
                EXPECT_EQ(DibBitCount(d), k > 16 ? 8 : 4);
            }
        }
    }
}

// Each change, then the result through every picture file format that holds
// its depth: the same picture comes back.
TEST(ColourDepth, ResultsSurviveEveryFormatOfTheirDepth)
{
    const std::map<int, std::vector<std::string>> formats = {
        {1, {"bmp", "dib", "gif", "iff", "lbm", "pcx", "tif", "png"}},
        {4, {"bmp", "dib", "gif", "iff", "lbm", "pcx", "rle", "tif", "png"}},
        {8, {"bmp", "dib", "gif", "iff", "lbm", "pcx", "rle", "tga", "tif", "png"}},
        {24, {"bmp", "dib", "iff", "lbm", "pcx", "tga", "tif", "jp2", "png"}},
    };
    struct Change {
        int from;
        std::function<OpStatus(TDib&)> run;
        std::string name;
    };
    const std::vector<Change> changes = {
        {24, [](TDib& d) { return DepthDownTo(d, {8, DepthMethod::FloydSteinberg, true, true}); }, "24 to 8"},
        {24, [](TDib& d) { return DepthDownTo(d, {8, DepthMethod::Ordered, false}); }, "24 to 8 ordered"},
        {24, [](TDib& d) { return DepthDownTo(d, {4, DepthMethod::FloydSteinberg, true}); }, "24 to 4"},
        {24, [](TDib& d) { return DepthDownTo(d, {0, DepthMethod::Nearest, true, false, 5}); }, "24 to 5 colours"},
        {24, [](TDib& d) { return DepthDownTo(d, {1, DepthMethod::FloydSteinberg}); }, "24 to 1"},
        {8, [](TDib& d) { return DepthDownTo(d, {4, DepthMethod::Nearest, false}); }, "8 to 4"},
        {8, [](TDib& d) { return DepthDownTo(d, {1, DepthMethod::Nearest}); }, "8 to 1"},
        {4, [](TDib& d) { return DepthDownTo(d, {1, DepthMethod::FloydSteinberg}); }, "4 to 1"},
        {1, [](TDib& d) { return DepthUpTo(d, 4, 3); }, "1 to 4"},
        {1, [](TDib& d) { return DepthUpTo(d, 8, 3); }, "1 to 8"},
        {1, [](TDib& d) { return DepthUpTo(d, 24, 3); }, "1 to 24"},
        {4, [](TDib& d) { return DepthUpTo(d, 8, 3); }, "4 to 8"},
        {4, [](TDib& d) { return DepthUpTo(d, 24, 3); }, "4 to 24"},
        {8, [](TDib& d) { return DepthUpTo(d, 24, 3); }, "8 to 24"},
    };
    TempDir dir;
    for (const Change& c : changes) {
        TDib picture = c.from == 24 ? Photo(37, 21) : PalettePicture(37, 21, c.from);
        ASSERT_EQ(c.run(picture), OpStatus::Done) << c.name;
        for (const std::string& ext : formats.at(DibBitCount(picture))) {
            const std::string file = dir / ("picture." + ext);
            std::string error;
            ASSERT_EQ(SaveDib(picture, file, kFileTypeAuto, {}, &error), 1) << c.name << " " << ext << ": " << error;
            TDib back;
            OpenDib(back, file, kFileTypeAuto);
            ASSERT_NE(back.Bits, nullptr) << c.name << " " << ext;
            ExpectSamePicture(picture, back, c.name + " as " + ext);
        }
    }
}
