// Geometry: mirroring, quarter turns and free rotation, resampling, crop,
// borders and canvas, perspective, skew and bulge, at every depth they take.
// Expectations come from the pixel rules of the operations, written here
// pixel by pixel with getpixel, and from hand-worked cases.
#include "operations/geometry.h"
#include "operations/row_bands.h"

#include "raster/picture/rastra.h"
#include "support/codec_pictures.h"
#include "support/files.h"
#include "support/picture_copies.h"
#include "support/pictures.h"
#include "support/pnm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <new>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

using namespace tapetra;
using namespace tapetra::test;

namespace {

constexpr int kDepths[] = {1, 4, 8, 24};

// A picture of any depth whose neighbouring pixels differ.
TDib Sample(int w, int h, int bits, std::uint32_t seed = 3)
{
    return bits == 24 ? Noise24(w, h, seed) : PalettePicture(w, h, bits, seed);
}

std::string What(const std::string& op, int w, int h, int bits)
{
    return op + " of " + std::to_string(w) + "x" + std::to_string(h) + " at " + std::to_string(bits) + " bits";
}

// `result` has the given size, the depth and colours of `old`, and pixel
// (i, j) equal to old(from(i, j)).
void ExpectMapped(const TDib& result, const TDib& old, int w, int h,
                  const std::function<std::pair<int, int>(int, int)>& from, const std::string& what)
{
    ASSERT_NE(result.Bits, nullptr) << what;
    ASSERT_EQ(DibWidth(result), w) << what;
    ASSERT_EQ(DibHeight(result), h) << what;
    ASSERT_EQ(DibBitCount(result), DibBitCount(old)) << what;
    for (int i = 0; i < DibColors(old) && DibBitCount(old) <= 8; ++i)
        ASSERT_EQ(std::memcmp(&result.Info->bmiColors[i], &old.Info->bmiColors[i], 3), 0) << what << ": colour " << i;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            const auto [x, y] = from(i, j);
            ASSERT_EQ(getpixel(result, i, j), getpixel(old, x, y)) << what << " at " << i << "," << j;
        }
}

// The padding bits and bytes at the end of each row stay 0, as in every new picture.
void ExpectCleanPadding(const TDib& dib, const std::string& what)
{
    const int used = static_cast<int>((static_cast<std::int64_t>(DibWidth(dib)) * DibBitCount(dib) + 7) / 8);
    const int spare = (8 - DibWidth(dib) * DibBitCount(dib) % 8) % 8;
    for (int y = 0; y < DibHeight(dib); ++y) {
        const std::uint8_t* row = DibRow(dib, y);
        if (spare > 0) {
            ASSERT_EQ(row[used - 1] & ((1 << spare) - 1), 0) << what << ": row " << y;
        }
        for (int b = used; b < dib.Stride; ++b)
            ASSERT_EQ(row[b], 0) << what << ": row " << y;
    }
}

} // namespace

// ---- Mirroring and quarter turns ----

// Sizes that end rows in the middle of a byte, cross the 32-pixel tiles and
// the 64-row strips, and the thinnest pictures.
TEST(QuarterTurns, EveryDepthFollowsThePixelRules)
{
    struct Case {
        const char* name;
        std::function<TDib(const TDib&)> run;
        bool swapsSize;
        std::function<std::pair<int, int>(int, int, int, int)> from; // (i, j, W, H) -> old (x, y)
    };
    const std::vector<Case> cases = {
        {"FlipH", [](const TDib& d) { TDib c = DeepCopy(d); FlipH(c); return c; }, false,
         [](int i, int j, int w, int) { return std::pair{w - 1 - i, j}; }},
        {"FlipV", [](const TDib& d) { TDib c = DeepCopy(d); FlipV(c); return c; }, false,
         [](int i, int j, int, int h) { return std::pair{i, h - 1 - j}; }},
        // N(y, W - 1 - x) = old(x, y)
        {"RotLeft", [](const TDib& d) { return RotLeft(d); }, true,
         [](int i, int j, int w, int) { return std::pair{w - 1 - j, i}; }},
        // N(H - 1 - y, x) = old(x, y)
        {"RotRight", [](const TDib& d) { return RotRight(d); }, true,
         [](int i, int j, int, int h) { return std::pair{j, h - 1 - i}; }},
        {"Rot180", [](const TDib& d) { return Rot180(d); }, false,
         [](int i, int j, int w, int h) { return std::pair{w - 1 - i, h - 1 - j}; }},
    };
    const std::pair<int, int> sizes[] = {{37, 23}, {70, 45}, {1, 1}, {9, 1}, {1, 9}, {3, 2}, {301, 263}};
    for (const Case& c : cases)
        for (int bits : kDepths)
            for (const auto& [w, h] : sizes) {
                const TDib old = Sample(w, h, bits);
                const TDib result = c.run(old);
                const std::string what = What(c.name, w, h, bits);
                ExpectMapped(result, old, c.swapsSize ? h : w, c.swapsSize ? w : h,
                             [&](int i, int j) { return c.from(i, j, w, h); }, what);
                ExpectCleanPadding(result, what);
            }
}

TEST(QuarterTurns, RotLeftOfThreeByTwoPutsTheTopRightPixelAtTheTopLeft)
{
    const TDib old = MakePicture(3, 2, 24, [](int x, int y) { return RGB(10 * x, 10 * y, 1); });
    const TDib turned = RotLeft(old);
    ASSERT_EQ(DibWidth(turned), 2);
    ASSERT_EQ(DibHeight(turned), 3);
    EXPECT_EQ(getpixel(turned, 0, 0), getpixel(old, 2, 0));
    EXPECT_EQ(getpixel(turned, 1, 2), getpixel(old, 0, 1));
}

TEST(QuarterTurns, ResolutionTurnsWithThePicture)
{
    TDib old = Sample(5, 4, 24);
    old.Info->bmiHeader.biXPelsPerMeter = 3000;
    old.Info->bmiHeader.biYPelsPerMeter = 6000;
    const TDib turned = RotRight(old);
    EXPECT_EQ(turned.Info->bmiHeader.biXPelsPerMeter, 6000);
    EXPECT_EQ(turned.Info->bmiHeader.biYPelsPerMeter, 3000);
}

// netpbm's pamflip and ImageMagick mirror and turn by the same pixel rules,
// and ImageMagick's -sample repeats pixels as the nearest-pixel resize does
// for factors whose step W * 1024 div newW is exact (a third is not).
TEST(QuarterTurns, EqualPamflipAndImageMagick)
{
    TempDir dir;
    const TDib old = Noise24(37, 23, 8);
    struct Case {
        const char* tool;
        std::string args; // before IN; "|" separates what goes between IN and OUT
        std::function<TDib(const TDib&)> ours;
    };
    const std::vector<Case> cases = {
        {"pamflip", "pamflip -lr", [](const TDib& d) { TDib c = DeepCopy(d); FlipH(c); return c; }},
        {"pamflip", "pamflip -tb", [](const TDib& d) { TDib c = DeepCopy(d); FlipV(c); return c; }},
        {"pamflip", "pamflip -ccw", [](const TDib& d) { return RotLeft(d); }},
        {"pamflip", "pamflip -cw", [](const TDib& d) { return RotRight(d); }},
        {"pamflip", "pamflip -r180", [](const TDib& d) { return Rot180(d); }},
        {"convert", "convert|-flop", [](const TDib& d) { TDib c = DeepCopy(d); FlipH(c); return c; }},
        {"convert", "convert|-flip", [](const TDib& d) { TDib c = DeepCopy(d); FlipV(c); return c; }},
        {"convert", "convert|-rotate 180", [](const TDib& d) { return Rot180(d); }},
        {"convert", "convert|-rotate -90", [](const TDib& d) { return RotLeft(d); }},
        {"convert", "convert|-rotate 90", [](const TDib& d) { return RotRight(d); }},
        {"convert", "convert|-sample 200%", [](const TDib& d) { return Resize(d, 74, 46, false); }},
        {"convert", "convert|-sample 400%x800%", [](const TDib& d) { return Resize(d, 148, 184, false); }},
    };
    std::string missing;
    for (const Case& c : cases) {
        if (!HaveTool(c.tool)) {
            missing += std::string(" ") + c.tool;
            continue;
        }
        const std::string in = dir / "in.ppm", out = dir / "out.ppm";
        WritePnm(in, ToRgb(old));
        const std::string args(c.args);
        const std::size_t bar = args.find('|');
        const std::string cmd = bar == std::string::npos
                                    ? args + " " + Q(in) + " > " + Q(out)
                                    : args.substr(0, bar) + " " + Q(in) + " " + args.substr(bar + 1) + " " + Q(out);
        ASSERT_EQ(Shell(cmd), 0) << cmd;
        const RgbImage theirs = ReadPnm(out);
        const RgbImage ours = ToRgb(c.ours(old));
        ASSERT_TRUE(theirs.valid()) << cmd;
        ASSERT_EQ(theirs.width, ours.width) << cmd;
        ASSERT_EQ(theirs.height, ours.height) << cmd;
        EXPECT_EQ(theirs.rgb, ours.rgb) << cmd;
    }
    if (!missing.empty())
        GTEST_SKIP() << "not installed:" << missing;
}

// ---- Free rotation ----

namespace {

// The rotation's step 4 pixel by pixel: new (i, j) reads old
// (round(u C - v S) + W div 2, round(u S + v C) + H div 2).
TDib RotateByTheRule(const TDib& old, bool right, double angle, COLORREF background, int newW, int newH)
{
    const double theta = (right ? -angle : angle) * std::numbers::pi / 180.0;
    const double s = std::sin(theta), c = std::cos(theta);
    const int w = DibWidth(old), h = DibHeight(old);
    TDib out;
    newdib(out, newW, newH, DibBitCount(old), old.Info, DibBitCount(old) <= 8 ? DibColors(old) : 0);
    for (int j = 0; j < newH; ++j)
        for (int i = 0; i < newW; ++i) {
            const double u = i - newW / 2, v = j - newH / 2;
            const long sx = std::lround(std::nearbyint(u * c - v * s)) + w / 2;
            const long sy = std::lround(std::nearbyint(u * s + v * c)) + h / 2;
            const bool inside = sx >= 0 && sx < w && sy >= 0 && sy < h;
            setpixel(out, i, j, inside ? getpixel(old, static_cast<int>(sx), static_cast<int>(sy)) : background);
        }
    return out;
}

} // namespace

TEST(FreeRotation, NinetyDegreesSwapsTheSides)
{
    for (const auto& [w, h] : {std::pair{30, 20}, std::pair{31, 21}, std::pair{1, 7}})
        for (bool right : {false, true}) {
            const TDib turned = DibRotxxx(Sample(w, h, 24), right, 90.0, RGB(1, 2, 3));
            ASSERT_NE(turned.Bits, nullptr);
            EXPECT_EQ(DibWidth(turned), h) << w << "x" << h;
            EXPECT_EQ(DibHeight(turned), w) << w << "x" << h;
        }
}

TEST(FreeRotation, FortyFiveDegreesOfASquareHasBackgroundCorners)
{
    const TDib old = Sample(100, 100, 24);
    const COLORREF bg = RGB(1, 2, 3);
    const TDib turned = DibRotxxx(old, false, 45.0, bg);
    ASSERT_NE(turned.Bits, nullptr);
    ASSERT_EQ(DibWidth(turned), 142);
    ASSERT_EQ(DibHeight(turned), 142);
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{141, 0}, std::pair{0, 141}, std::pair{141, 141},
                               std::pair{20, 20}, std::pair{121, 121}})
        EXPECT_EQ(getpixel(turned, x, y), bg) << x << "," << y;
    // The centre stays the centre.
    EXPECT_EQ(getpixel(turned, 71, 71), getpixel(old, 50, 50));
}

// Every depth, both directions, angles with and without exact halves, and a
// picture large enough to be shared out among the threads.
TEST(FreeRotation, EveryDepthFollowsTheRule)
{
    struct Case {
        int w, h;
        double angle;
        bool right;
    };
    for (const Case& c : {Case{41, 27, 30.0, true}, Case{41, 27, 123.45, false}, Case{16, 9, 270.0, false},
                          Case{7, 7, 359.99, true}, Case{257, 131, 17.5, false}})
        for (int bits : kDepths) {
            const TDib old = Sample(c.w, c.h, bits);
            const COLORREF bg = bits == 24 ? RGB(200, 100, 50) : static_cast<COLORREF>(DibColors(old) - 1);
            const TDib turned = DibRotxxx(old, c.right, c.angle, bg);
            ASSERT_NE(turned.Bits, nullptr);
            const TDib want = RotateByTheRule(old, c.right, c.angle, bg, DibWidth(turned), DibHeight(turned));
            const std::string what = What("rotation by " + std::to_string(c.angle), c.w, c.h, bits);
            ExpectSamePicture(want, turned, what);
            ExpectCleanPadding(turned, what);
        }
}

// ---- Resize ----

namespace {

// Nearest pixel by the rule: column (c stepX) shr 10; rows from the top for
// 1 bit, in storage order from the bottom for the others.
TDib NearestByTheRule(const TDib& old, int newW, int newH)
{
    const int w = DibWidth(old), h = DibHeight(old);
    const std::int64_t sx = std::int64_t{w} * 1024 / newW, sy = std::int64_t{h} * 1024 / newH;
    TDib out;
    newdib(out, newW, newH, DibBitCount(old), old.Info, DibBitCount(old) <= 8 ? DibColors(old) : 0);
    for (int y = 0; y < newH; ++y)
        for (int x = 0; x < newW; ++x) {
            const int oldX = static_cast<int>((x * sx) >> 10);
            const int oldY = DibBitCount(old) == 1 ? static_cast<int>((y * sy) >> 10)
                                                   : h - 1 - static_cast<int>(((newH - 1 - y) * sy) >> 10);
            setpixel(out, x, y, getpixel(old, oldX, oldY));
        }
    return out;
}

// Bilinear by the rule with weights (one - f) and f in storage order; one is
// 1024, or 1023 as the weights were before they were mended.
TDib BilinearByTheRule(const TDib& old, int newW, int newH, int one)
{
    const int w = DibWidth(old), h = DibHeight(old);
    const std::int64_t sx = std::int64_t{w} * 1024 / newW, sy = std::int64_t{h} * 1024 / newH;
    TDib out;
    newdib(out, newW, newH, 24, nullptr, 0);
    auto stored = [](const TDib& d, int x, int r) { return getpixel(d, x, DibHeight(d) - 1 - r); };
    for (int r = 0; r < newH; ++r)
        for (int c = 0; c < newW; ++c) {
            const std::int64_t px = c * sx, py = r * sy;
            const int x0 = static_cast<int>(px >> 10), y0 = static_cast<int>(py >> 10);
            const int fx = static_cast<int>(px % 1024), fy = static_cast<int>(py % 1024);
            const int x1 = std::min(x0 + 1, w - 1), y1 = std::min(y0 + 1, h - 1);
            int value[3];
            for (int ch = 0; ch < 3; ++ch) {
                auto p = [&](int x, int y) { return static_cast<int>((stored(old, x, y) >> (8 * ch)) & 0xFF); };
                const int top = (p(x0, y0) * (one - fx) + p(x1, y0) * fx) >> 10;
                const int bottom = (p(x0, y1) * (one - fx) + p(x1, y1) * fx) >> 10;
                value[ch] = (top * (one - fy) + bottom * fy) >> 10;
            }
            setpixel(out, c, newH - 1 - r, RGB(value[0], value[1], value[2]));
        }
    return out;
}

} // namespace

TEST(Resize, TwoByTwoToFourByFourRepeatsEveryPixel)
{
    for (int bits : kDepths)
        for (bool interpolate : {false, true}) {
            if (bits == 24 && interpolate)
                continue; // bilinear mixes neighbours
            const TDib old = Sample(2, 2, bits);
            ExpectMapped(Resize(old, 4, 4, interpolate), old, 4, 4, [](int i, int j) { return std::pair{i / 2, j / 2}; },
                         What("Resize to 4x4", 2, 2, bits));
        }
}

TEST(Resize, NearestFollowsTheRuleAtEveryDepth)
{
    const std::pair<int, int> sizes[][2] = {{{37, 23}, {50, 17}}, {{37, 23}, {9, 61}}, {{13, 300}, {131, 7}}};
    for (const auto& s : sizes)
        for (int bits : kDepths) {
            const TDib old = Sample(s[0].first, s[0].second, bits);
            const TDib resized = Resize(old, s[1].first, s[1].second, false);
            const std::string what = What("Resize to " + std::to_string(s[1].first) + "x" + std::to_string(s[1].second),
                                          s[0].first, s[0].second, bits);
            ExpectSamePicture(NearestByTheRule(old, s[1].first, s[1].second), resized, what);
            ExpectCleanPadding(resized, what);
        }
}

// 1-bit pictures count their rows from the top, the others from the bottom:
// three rows made two take rows 0 and 1 in one case, rows 1 and 2 in the other.
TEST(Resize, OneBitRowsCountFromTheTopTheOthersFromTheBottom)
{
    for (int bits : kDepths) {
        const TDib old = MakePicture(1, 3, bits, [bits](int, int y) {
            return bits == 24 ? RGB(10 * y, 0, 0) : static_cast<std::uint32_t>(y == 1 ? 1 : 0);
        });
        const TDib two = Resize(old, 1, 2, false);
        ASSERT_NE(two.Bits, nullptr);
        const int firstRow = bits == 1 ? 0 : 1;
        EXPECT_EQ(getpixel(two, 0, 0), getpixel(old, 0, firstRow)) << bits;
        EXPECT_EQ(getpixel(two, 0, 1), getpixel(old, 0, firstRow + 1)) << bits;
    }
}

// With the weights 1024 - f and f a flat area keeps its value: white stays
// 255 and 10 stays 10 (the weights 1023 - f gave 253 and 8).
TEST(Resize, BilinearKeepsFlatAreas)
{
    for (int v : {255, 10, 1, 0, 128})
        for (const auto& [w, h] : {std::pair{17, 11}, std::pair{4, 4}, std::pair{300, 9}}) {
            const TDib flat = MakePicture(5, 3, 24, [v](int, int) { return RGB(v, v, v); });
            const TDib big = Resize(flat, w, h, true);
            ASSERT_NE(big.Bits, nullptr);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    ASSERT_EQ(getpixel(big, x, y), RGB(v, v, v)) << v << " at " << x << "," << y;
        }
    const TDib white = WhitePage(2, 2);
    EXPECT_EQ(getpixel(BilinearByTheRule(white, 5, 5, 1023), 2, 2), RGB(253, 253, 253)) << "the old weights";
}

TEST(Resize, BilinearFollowsTheRuleAndMovesNoPixelMoreThanTwoLevels)
{
    for (const auto& [w, h] : {std::pair{13, 9}, std::pair{40, 31}, std::pair{26, 18}, std::pair{13, 400}}) {
        const TDib old = Noise24(13, 9, 4);
        const TDib resized = Resize(old, w, h, true);
        ExpectSamePicture(BilinearByTheRule(old, w, h, 1024), resized, "bilinear to " + std::to_string(w) + "x" + std::to_string(h));
        const TDib before = BilinearByTheRule(old, w, h, 1023);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int ch = 0; ch < 3; ++ch) {
                    const int a = static_cast<int>((getpixel(resized, x, y) >> (8 * ch)) & 0xFF);
                    const int b = static_cast<int>((getpixel(before, x, y) >> (8 * ch)) & 0xFF);
                    ASSERT_GE(a - b, 0) << x << "," << y;
                    ASSERT_LE(a - b, 2) << x << "," << y;
                }
    }
}

// Interpolation only enlarges: when either side gets smaller it is the
// nearest pixel; palette pictures are never interpolated.
TEST(Resize, ShrinkingWithInterpolationIsNearest)
{
    const TDib old = Noise24(20, 12, 9);
    for (const auto& [w, h] : {std::pair{10, 30}, std::pair{40, 11}, std::pair{5, 3}})
        ExpectSamePicture(Resize(old, w, h, false), Resize(old, w, h, true), std::to_string(w) + "x" + std::to_string(h));
    const TDib palette = Sample(7, 5, 8);
    ExpectSamePicture(Resize(palette, 30, 20, false), Resize(palette, 30, 20, true), "8 bits");
}

TEST(Resize, SizesOutsideTheRangeGiveNoPicture)
{
    const TDib old = Sample(4, 4, 24);
    for (const auto& [w, h] : {std::pair{0, 4}, std::pair{4, 0}, std::pair{-3, 4}, std::pair{kMaxDibSide + 1, 4}})
        EXPECT_EQ(Resize(old, w, h, true).Bits, nullptr) << w << "x" << h;
}

// ---- Crop, borders, canvas ----

TEST(CropToSelection, TakesTheBoxAndLeavesUnselectedPixelsZero)
{
    auto selected = [](int x, int y) { return (x >= 3 && x <= 13 && y >= 2 && y <= 6) && (x + y) % 3 != 0; };
    for (int bits : kDepths) {
        const TDib old = Sample(19, 9, bits);
        const TDib mask = MakeMask(19, 9, selected);
        const TDib crop = CropToSelection(old, mask);
        const std::string what = What("crop", 19, 9, bits);
        ASSERT_NE(crop.Bits, nullptr) << what;
        ASSERT_EQ(DibWidth(crop), 11) << what;
        ASSERT_EQ(DibHeight(crop), 5) << what;
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 11; ++x)
                ASSERT_EQ(getpixel(crop, x, y), selected(x + 3, y + 2) ? getpixel(old, x + 3, y + 2) : 0u)
                    << what << " at " << x << "," << y;
        ExpectCleanPadding(crop, what);
    }
    const TDib old = Sample(5, 4, 24);
    EXPECT_EQ(CropToSelection(old, MakeMask(5, 4, [](int, int) { return false; })).Bits, nullptr) << "empty";
    EXPECT_EQ(CropToSelection(old, MakeMask(4, 4, [](int, int) { return true; })).Bits, nullptr) << "wrong size";
    const TDib one = CropToSelection(old, MakeMask(5, 4, [](int x, int y) { return x == 4 && y == 3; }));
    ASSERT_NE(one.Bits, nullptr);
    EXPECT_EQ(DibWidth(one), 1);
    EXPECT_EQ(getpixel(one, 0, 0), getpixel(old, 4, 3));
}

TEST(AddBorders, NewAreasTakeTheBackground)
{
    struct Case {
        int top, bottom, right, left;
    };
    for (const Case& c : {Case{10, 0, 0, 0}, Case{0, 3, 5, 3}, Case{1, 2, 7, 9}})
        for (int bits : kDepths) {
            const TDib old = Sample(11, 6, bits);
            const COLORREF bg = bits == 24 ? RGB(9, 8, 7) : static_cast<COLORREF>(DibColors(old) - 1);
            const TDib framed = AddBorders(old, c.top, c.bottom, c.right, c.left, bg);
            const std::string what = What("borders " + std::to_string(c.top) + "," + std::to_string(c.bottom) + "," +
                                              std::to_string(c.right) + "," + std::to_string(c.left),
                                          11, 6, bits);
            ASSERT_NE(framed.Bits, nullptr) << what;
            ASSERT_EQ(DibWidth(framed), c.left + 11 + c.right) << what;
            ASSERT_EQ(DibHeight(framed), c.top + 6 + c.bottom) << what;
            for (int y = 0; y < DibHeight(framed); ++y)
                for (int x = 0; x < DibWidth(framed); ++x) {
                    const bool inside = x >= c.left && x < c.left + 11 && y >= c.top && y < c.top + 6;
                    ASSERT_EQ(getpixel(framed, x, y), inside ? getpixel(old, x - c.left, y - c.top) : bg)
                        << what << " at " << x << "," << y;
                }
            ExpectCleanPadding(framed, what);
        }
    EXPECT_EQ(AddBorders(Sample(20000, 1, 1), 0, 0, 16000, 0, 1).Bits, nullptr) << "wider than 32767";
}

// A canvas smaller than the picture, centred: left = round((14 - 20) / 2) =
// -3 cuts three columns on each side.
TEST(NewCanvas, NegativeOffsetsCutThePicture)
{
    for (int bits : kDepths) {
        const TDib old = Sample(20, 10, bits);
        const TDib canvas = NewCanvas(old, 14, 10, -3, 0, 0);
        ExpectMapped(canvas, old, 14, 10, [](int i, int j) { return std::pair{i + 3, j}; }, What("canvas 14x10", 20, 10, bits));
        const TDib shifted = NewCanvas(old, 30, 7, -25, -4, 1);
        ASSERT_NE(shifted.Bits, nullptr);
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 30; ++x) // only the old picture's right-most columns and lower rows show
                ASSERT_EQ(getpixel(shifted, x, y), x + 25 < 20 && y + 4 < 10 ? getpixel(old, x + 25, y + 4) : 1u)
                    << bits << " bits at " << x << "," << y;
    }
}

// ---- Deformations ----

namespace {

// Perspective and skew forward from the backup, pixel by pixel in row-major
// order, as the rule reads.
TDib DeformByTheRule(const TDib& old, int a, bool perspective, bool horizontal, COLORREF bg, const TDib* mask)
{
    TDib out = DeepCopy(old);
    const int w = DibWidth(old), h = DibHeight(old), hw = w / 2, hh = h / 2;
    auto sel = [&](int x, int y) { return !mask || getpixel(*mask, x, y) == 1; };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (sel(x, y))
                setpixel(out, x, y, bg);
    const int s = w * a / 100;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int tx = x, ty = y;
            if (perspective && horizontal) {
                const int u = a >= 0 ? a * x / (w - 1) : (w - 1 - x) * -a / (w - 1);
                ty = (100 - u) * (y - hh) / 100 + hh;
            } else if (perspective) {
                const int t = a >= 0 ? a * y / (h - 1) : (h - 1 - y) * -a / (h - 1);
                tx = (100 - t) * (x - hw) / 100 + hw;
            } else if (horizontal) {
                tx = x + s / 2 - s * y / h;
            } else {
                ty = y + s / 2 - s * x / w;
            }
            if (tx >= 0 && tx < w && ty >= 0 && ty < h && sel(tx, ty))
                setpixel(out, tx, ty, getpixel(old, x, y));
        }
    return out;
}

OpStatus Deform(TDib& dib, int a, bool perspective, bool horizontal, COLORREF bg, const TDib* mask = nullptr)
{
    const TDib backup = DeepCopy(dib);
    return Perspektive(dib, backup, a, perspective, horizontal, bg, mask);
}

} // namespace

TEST(Perspektive, StrengthZeroChangesNothing)
{
    const TDib old = Noise24(23, 17, 2);
    const TDib mask = MakeMask(23, 17, [](int x, int y) { return x > 4 && y < 12; });
    for (bool perspective : {true, false})
        for (bool horizontal : {true, false})
            for (const TDib* m : {static_cast<const TDib*>(nullptr), &mask}) {
                TDib pic = DeepCopy(old);
                ASSERT_EQ(Deform(pic, 0, perspective, horizontal, RGB(1, 2, 3), m), OpStatus::Done);
                EXPECT_EQ(PixelBytes(pic), PixelBytes(old)) << perspective << horizontal << (m != nullptr);
            }
}

TEST(Perspektive, EveryVariantFollowsTheRule)
{
    const TDib mask = MakeMask(61, 47, [](int x, int y) { return (x * 7 + y * 3) % 5 != 0; });
    for (int a : {100, 37, -55, -100})
        for (bool perspective : {true, false})
            for (bool horizontal : {true, false})
                for (const TDib* m : {static_cast<const TDib*>(nullptr), &mask}) {
                    const TDib old = Noise24(61, 47, static_cast<std::uint32_t>(a + 200));
                    TDib pic = DeepCopy(old);
                    ASSERT_EQ(Deform(pic, a, perspective, horizontal, RGB(1, 2, 3), m), OpStatus::Done);
                    ExpectSamePicture(DeformByTheRule(old, a, perspective, horizontal, RGB(1, 2, 3), m), pic,
                                      "strength " + std::to_string(a) + (perspective ? " perspective" : " skew") +
                                          (horizontal ? " horizontal" : " vertical") + (m ? " masked" : ""));
                }
}

// Hand-worked: the right edge column of a horizontal perspective at 100 %
// shrinks to the middle row, where its last source (the bottom row) wins; a
// skew by 20 % of a 10 x 10 picture shifts the top row by 1 and the bottom
// row by 0.
TEST(Perspektive, HandWorkedCases)
{
    const COLORREF bg = RGB(1, 2, 3);
    const TDib old = PositionPicture(10, 10);
    TDib pic = DeepCopy(old);
    ASSERT_EQ(Deform(pic, 100, true, true, bg), OpStatus::Done);
    for (int y = 0; y < 10; ++y) {
        EXPECT_EQ(getpixel(pic, 9, y), y == 5 ? getpixel(old, 9, 9) : bg) << y;
        EXPECT_EQ(getpixel(pic, 0, y), getpixel(old, 0, y)) << "the near edge stays, row " << y;
    }
    pic = DeepCopy(old);
    ASSERT_EQ(Deform(pic, 20, false, true, bg), OpStatus::Done);
    EXPECT_EQ(getpixel(pic, 0, 0), bg);
    EXPECT_EQ(getpixel(pic, 1, 0), getpixel(old, 0, 0));
    EXPECT_EQ(getpixel(pic, 0, 9), getpixel(old, 0, 9));
}

// A picture one pixel wide or high has no far edge; the rule would divide by
// W - 1 or H - 1 = 0. It is left as it is.
TEST(Perspektive, OnePixelAcrossIsNotShrunk)
{
    for (const auto& [w, h] : {std::pair{1, 9}, std::pair{9, 1}, std::pair{1, 1}})
        for (int a : {100, -100})
            for (bool horizontal : {true, false}) {
                const TDib old = Noise24(w, h, 5);
                TDib pic = DeepCopy(old);
                ASSERT_EQ(Deform(pic, a, true, horizontal, RGB(1, 2, 3)), OpStatus::Done);
                EXPECT_EQ(PixelBytes(pic), PixelBytes(old)) << w << "x" << h << " " << a;
            }
}

TEST(Perspektive, PalettePicturesAreLeftAlone)
{
    TDib pic = Sample(8, 8, 8);
    const auto bytes = PixelBytes(pic);
    EXPECT_EQ(Deform(pic, 50, true, true, 0), OpStatus::NotApplicable);
    EXPECT_EQ(PixelBytes(pic), bytes);
}

TEST(Woelben, KeepsTheMiddleAndMovesAlongOneAxisOnly)
{
    const int w = 41, h = 30;
    const TDib old = PositionPicture(w, h); // red = x, green = y
    for (double k : {1.4, 0.3, 10.0})
        for (int direction = 0; direction < 3; ++direction) {
            const bool horizontal = direction != 1, vertical = direction != 0;
            TDib pic = DeepCopy(old);
            ASSERT_EQ(Woelben(pic, old, horizontal, vertical, k), OpStatus::Done);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const COLORREF p = getpixel(pic, x, y);
                    const int sx = GetRValue(p), sy = GetGValue(p);
                    if (!horizontal) {
                        ASSERT_EQ(sx, x) << k << " at " << x << "," << y;
                    }
                    if (!vertical) {
                        ASSERT_EQ(sy, y) << k << " at " << x << "," << y;
                    }
                    if (horizontal && x == w / 2) {
                        ASSERT_EQ(sx, w / 2) << k << " at " << x << "," << y;
                    }
                    if (vertical && y == h / 2) {
                        ASSERT_EQ(sy, h / 2) << k << " at " << x << "," << y;
                    }
                    // k > 1 magnifies the middle: each pixel comes from nearer the middle.
                    if (k > 1 && horizontal) {
                        ASSERT_LE(std::abs(sx - w / 2), std::abs(x - w / 2)) << k << " at " << x << "," << y;
                    }
                    if (k < 1 && horizontal) {
                        ASSERT_GE(std::abs(sx - w / 2), std::abs(x - w / 2)) << k << " at " << x << "," << y;
                    }
                }
        }
}

// The bulged column by the rule: hw - trunc(hw (d / hw)^k) before the middle.
TEST(Woelben, HandWorkedColumnsAndTheSelection)
{
    const TDib old = PositionPicture(10, 3);
    const TDib mask = MakeMask(10, 3, [](int x, int y) { return y != 1 || x < 2; });
    TDib pic = DeepCopy(old);
    ASSERT_EQ(Woelben(pic, old, true, false, 2.0, &mask), OpStatus::Done);
    // hw = 5: x = 0 (d 5) reads 5 - 5 = 0; x = 2 (d 3) reads 5 - trunc(5 * 0.36) = 4;
    // x = 8 (d 3) reads 5 + 1 = 6; x = 9 (d 4) reads 5 + trunc(3.2) = 8.
    EXPECT_EQ(GetRValue(getpixel(pic, 0, 0)), 0);
    EXPECT_EQ(GetRValue(getpixel(pic, 2, 0)), 4);
    EXPECT_EQ(GetRValue(getpixel(pic, 8, 2)), 6);
    EXPECT_EQ(GetRValue(getpixel(pic, 9, 2)), 8);
    for (int x = 2; x < 10; ++x) // unselected: unchanged
        EXPECT_EQ(getpixel(pic, x, 1), getpixel(old, x, 1)) << x;

    TDib thin = Noise24(1, 5, 3);
    const TDib thinOld = DeepCopy(thin);
    ASSERT_EQ(Woelben(thin, thinOld, true, true, 3.0), OpStatus::Done);
    EXPECT_EQ(getpixel(thin, 0, 0), getpixel(thinOld, 0, 0)) << "one column: nothing beside the middle";
}

// ---- Threads ----

// The heavy operations share their rows out; with a progress listener they
// do so in slices. Both ways give the same picture as each other.
TEST(GeometryThreads, SlicedAndWholeRunsAgree)
{
    const TDib old = Noise24(301, 203, 11);
    std::vector<int> seen;
    const ProgressFn listen = [&](int p) { seen.push_back(p); };
    ExpectSamePicture(DibRotxxx(old, false, 30.0, RGB(1, 2, 3)), DibRotxxx(old, false, 30.0, RGB(1, 2, 3), listen), "rotation");
    ExpectSamePicture(Resize(old, 602, 406, true), Resize(old, 602, 406, true, listen), "bilinear");
    for (bool horizontal : {true, false}) {
        TDib a = DeepCopy(old), b = DeepCopy(old);
        Perspektive(a, old, 40, true, horizontal, 0);
        Perspektive(b, old, 40, true, horizontal, 0, nullptr, listen);
        ExpectSamePicture(a, b, "perspective");
    }
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), 0);
    EXPECT_EQ(seen.back(), 0);
    EXPECT_NE(std::find(seen.begin(), seen.end(), 100), seen.end());
}

// A band whose scratch memory runs out ends the run with false (the
// operations then report NoMemory) instead of leaving the exception to the
// caller; the bands already running finish first.
TEST(GeometryThreads, BandsWithoutMemoryReportFalse)
{
    for (bool withProgress : {false, true}) {
        const ProgressFn progress = withProgress ? ProgressFn([](int) {}) : ProgressFn{};
        std::atomic<int> rows{0};
        const bool done = ops::ForBands(200, progress, [&](int begin, int end) {
            if (begin <= 150 && 150 < end)
                throw std::bad_alloc();
            rows += end - begin;
        });
        EXPECT_FALSE(done) << withProgress;
        EXPECT_LT(rows.load(), 200) << withProgress;
        EXPECT_TRUE(ops::ForBands(200, progress, [&](int, int) {})) << withProgress;
    }
}
