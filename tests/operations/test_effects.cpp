// The effects: drop shadow, button border, mosaic, adding and removing
// noise. Expected values are worked out by hand from the formulas, or come
// from the pixel rules written pixel by pixel with getpixel.
#include "operations/effects.h"

#include "raster/picture/rastra.h"
#include "support/codec_pictures.h"
#include "support/picture_copies.h"
#include "support/pictures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace tapetra;
using namespace tapetra::test;

namespace {

constexpr int kDepths[] = {1, 4, 8, 24};

TDib Sample(int w, int h, int bits, std::uint32_t seed = 3)
{
    return bits == 24 ? Noise24(w, h, seed) : PalettePicture(w, h, bits, seed);
}

TDib Grey(int w, int h, int v)
{
    return MakePicture(w, h, 24, [v](int, int) { return RGB(v, v, v); });
}

TDib Rectangle(int w, int h, int x0, int y0, int x1, int y1)
{
    return MakeMask(w, h, [=](int x, int y) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; });
}

// A round blob with a notch, so that the mask is not its own box.
bool Blob(int x, int y) { return (x - 8) * (x - 8) + (y - 6) * (y - 6) <= 20 && !(x == 8 && y < 5); }

int Channel(COLORREF c, int i) { return static_cast<int>((c >> (8 * i)) & 0xFF); }

} // namespace

// ---- DrawShadow ----

TEST(DrawShadow, ChangesNothingWithoutOffsetOrWithFullTransparency)
{
    const TDib mask = MakeMask(20, 14, Blob);
    for (int bits : kDepths) {
        const TDib old = Sample(20, 14, bits);
        TDib pic = DeepCopy(old);
        ASSERT_EQ(DrawShadow(pic, mask, 0, 0, 0, 0, 0), OpStatus::Done);
        EXPECT_EQ(PixelBytes(pic), PixelBytes(old)) << "offset 0,0 at " << bits << " bits";
    }
    const TDib old = Noise24(20, 14, 2);
    for (int s : {0, 50, 100}) {
        TDib pic = DeepCopy(old);
        ASSERT_EQ(DrawShadow(pic, mask, 3, 2, 100, s, RGB(0, 0, 0)), OpStatus::Done);
        EXPECT_EQ(PixelBytes(pic), PixelBytes(old)) << "transparency 100, softness " << s;
    }
}

// Softness 0 and transparency 0: the visible part of the moved mask takes
// the pure colour (on palette pictures its index), nothing else changes;
// parts beyond the left and top edges are left out.
TEST(DrawShadow, HardShadowFillsTheVisiblePartOfTheMovedMask)
{
    const TDib mask = MakeMask(20, 14, Blob);
    for (int bits : kDepths)
        for (const auto& [dx, dy] : {std::pair{3, 2}, std::pair{-7, -5}, std::pair{-2, 4}}) {
            const TDib old = Sample(20, 14, bits);
            const COLORREF colour = bits == 24 ? RGB(10, 20, 30) : 1u;
            TDib pic = DeepCopy(old);
            ASSERT_EQ(DrawShadow(pic, mask, dx, dy, 0, 0, colour), OpStatus::Done);
            for (int y = 0; y < 14; ++y)
                for (int x = 0; x < 20; ++x) {
                    const bool shadow = !Blob(x, y) && Blob(x - dx, y - dy);
                    ASSERT_EQ(getpixel(pic, x, y), shadow ? colour : getpixel(old, x, y))
                        << bits << " bits, offset " << dx << "," << dy << " at " << x << "," << y;
                }
        }
}

// Worked by hand: selection box 0..10 x 0..4, moved by (12, 0): hw = 5,
// hh = 2, centre (17, 2), R = max(hw, hh) = 5; softness 50, transparency 10,
// black on grey 200.
// - (17, 2): M = 0, the pure colour: (90 * 0 + 10 * 200) div 100 = 20.
// - (20, 3): box = max(3 * 100 div 5, 1 * 100 div 2) = 60, radial =
//   round(sqrt 10) * 100 div 5 = 60, M = 60, fade N = (60 - 50) * 100 div 50
//   = 20, shadow (80 * 0 + 20 * 200) div 100 = 40, result
//   (90 * 40 + 10 * 200) div 100 = 56.
// - (22, 2): box = radial = 100, N = 100: the rim's end shows the picture.
TEST(DrawShadow, SoftRimWorkedByHand)
{
    const TDib mask = Rectangle(30, 8, 0, 0, 10, 4);
    TDib pic = Grey(30, 8, 200);
    ASSERT_EQ(DrawShadow(pic, mask, 12, 0, 10, 50, RGB(0, 0, 0)), OpStatus::Done);
    EXPECT_EQ(getpixel(pic, 17, 2), RGB(20, 20, 20));
    EXPECT_EQ(getpixel(pic, 20, 3), RGB(56, 56, 56));
    EXPECT_EQ(getpixel(pic, 22, 2), RGB(200, 200, 200));
    EXPECT_EQ(getpixel(pic, 23, 2), RGB(200, 200, 200)) << "beyond the shadow";
}

// A box one pixel wide has no rim (hw = 0): the pure colour, blended by the
// transparency, whatever the softness.
TEST(DrawShadow, OnePixelBoxHasNoRim)
{
    for (const TDib& mask : {Rectangle(12, 12, 5, 5, 5, 5), Rectangle(12, 12, 5, 2, 5, 8), Rectangle(12, 12, 1, 5, 9, 5)}) {
        TDib pic = Grey(12, 12, 200);
        ASSERT_EQ(DrawShadow(pic, mask, 1, 1, 50, 100, RGB(0, 100, 0)), OpStatus::Done);
        EXPECT_EQ(getpixel(pic, 6, 6), RGB(100, 150, 100));
    }
}

TEST(DrawShadow, EmptySelectionChangesNothing)
{
    const TDib old = Noise24(6, 6, 1);
    TDib pic = DeepCopy(old);
    EXPECT_EQ(DrawShadow(pic, MakeMask(6, 6, [](int, int) { return false; }), 2, 2, 0, 0, 0), OpStatus::Done);
    EXPECT_EQ(PixelBytes(pic), PixelBytes(old));
    EXPECT_EQ(DrawShadow(pic, MakeMask(5, 6, [](int, int) { return true; }), 2, 2, 0, 0, 0), OpStatus::BadInput);
}

// ---- Buttonize ----

// A 100 x 50 selection (bw = 99, bh = 49) with border width 10: the top and
// bottom bands are round(10 * 49 / 99) = 5 rows high; with "Feste Umrandung"
// and transparency 0 the outer left column takes 255 - 10 * 255 div 20 = 128
// and the outer right column black.
TEST(Buttonize, HundredByFiftyWorkedByHand)
{
    const int x0 = 10, y0 = 5, x1 = 109, y1 = 54; // cx = 59, cy = 29
    const TDib mask = Rectangle(120, 60, x0, y0, x1, y1);
    TDib pic = Grey(120, 60, 100);
    ASSERT_EQ(Buttonize(pic, mask, 10, 0, true, RGB(255, 255, 255)), OpStatus::Done);
    struct Case {
        int x, y, value;
    };
    const std::vector<Case> cases = {
        {x0, 29, 128},      // outer left column: left(0)
        {x1, 29, 0},        // outer right column: right(0)
        {x0 + 10, 29, 255}, // inner edge of the left band: left(10)
        {x0 + 11, 29, 100}, // beyond the band
        {59, y0 + 5, 255},  // last row of the top band: top(5)
        {59, y0 + 6, 100},  // below it
        {59, y1, 0},        // outer bottom row: bottom(0)
        {59, y1 - 5, 128},  // bottom(5) = 255 - 5 * 255 div 10
        {59, y1 - 6, 100},
        {x0 - 1, 29, 100},  // outside the selection
    };
    for (const Case& c : cases)
        EXPECT_EQ(getpixel(pic, c.x, c.y), RGB(c.value, c.value, c.value)) << c.x << "," << c.y;
}

// Without "Feste Umrandung" each band fades into the picture toward its inner
// edge: at L = 5 of 10, E = 50: (50 * left(5) + 50 * 100) div 100, left(5) =
// 255 - 5 * 255 div 20 = 192. Unselected pixels of a band stay.
TEST(Buttonize, FadingBandsAndTheMask)
{
    TDib mask = Rectangle(120, 60, 10, 5, 109, 54);
    setpixel(mask, 15, 30, 0);
    TDib pic = Grey(120, 60, 100);
    ASSERT_EQ(Buttonize(pic, mask, 10, 0, false, RGB(255, 255, 255)), OpStatus::Done);
    EXPECT_EQ(getpixel(pic, 10, 29), RGB(128, 128, 128));
    EXPECT_EQ(getpixel(pic, 15, 29), RGB(146, 146, 146));
    EXPECT_EQ(getpixel(pic, 15, 30), RGB(100, 100, 100));
}

// Border width 0 and a box one pixel high draw nothing; a flat box whose top
// and bottom bands round to 0 rows gets its left and right bands only.
TEST(Buttonize, DegenerateBoxesAndWidths)
{
    const TDib old = Grey(120, 20, 100);
    for (const auto& [mask, w] : {std::pair{Rectangle(120, 20, 5, 5, 50, 12), 0},
                                  std::pair{Rectangle(120, 20, 5, 5, 50, 5), 10},
                                  std::pair{Rectangle(120, 20, 5, 5, 5, 15), 10}}) {
        TDib pic = DeepCopy(old);
        ASSERT_EQ(Buttonize(pic, mask, w, 0, false, RGB(255, 0, 0)), OpStatus::Done);
        EXPECT_EQ(PixelBytes(pic), PixelBytes(old));
    }
    // Box 10..109 x 5..6, w = 1: wy = round(1 * 1 / 99) = 0; centre (59, 5).
    TDib pic = DeepCopy(old);
    ASSERT_EQ(Buttonize(pic, Rectangle(120, 20, 10, 5, 109, 6), 1, 0, true, RGB(255, 255, 255)), OpStatus::Done);
    EXPECT_EQ(getpixel(pic, 59, 5), RGB(100, 100, 100)) << "no top band";
    EXPECT_EQ(getpixel(pic, 10, 5), RGB(128, 128, 128)) << "left band: 255 - 255 div 2";
    EXPECT_EQ(getpixel(pic, 109, 5), RGB(0, 0, 0)) << "right band";
    EXPECT_EQ(getpixel(pic, 10, 6), RGB(100, 100, 100)) << "v > u: the sector of the missing bottom band";
}

TEST(Buttonize, PalettePicturesAreLeftAlone)
{
    TDib pic = Sample(20, 20, 8);
    const auto bytes = PixelBytes(pic);
    EXPECT_EQ(Buttonize(pic, Rectangle(20, 20, 2, 2, 17, 17), 3, 0, true, 1), OpStatus::NotApplicable);
    EXPECT_EQ(PixelBytes(pic), bytes);
}

// ---- MosaikEffekt ----

// Each changed pixel takes the old top-left pixel of its block, also when
// that pixel is not selected; blocks at the right and bottom edges are
// narrower; the rows of blocks are shared out among the threads.
TEST(MosaikEffekt, SelectedPixelsTakeTheirBlocksTopLeftPixel)
{
    struct Case {
        int w, h, a, b;
        bool masked;
    };
    auto selected = [](int x, int y) { return x >= 6 && y >= 5 && (x + 2 * y) % 7 != 0; };
    for (const Case& c : {Case{19, 13, 4, 4, true}, Case{10, 7, 4, 3, false}, Case{130, 90, 7, 3, true},
                          Case{33, 21, 100, 100, false}})
        for (int bits : kDepths) {
            const TDib old = Sample(c.w, c.h, bits);
            const TDib mask = MakeMask(c.w, c.h, selected);
            TDib pic = DeepCopy(old);
            ASSERT_EQ(MosaikEffekt(pic, c.a, c.b, c.masked ? &mask : nullptr), OpStatus::Done);
            for (int y = 0; y < c.h; ++y)
                for (int x = 0; x < c.w; ++x) {
                    const bool changes = !c.masked || selected(x, y);
                    ASSERT_EQ(getpixel(pic, x, y), getpixel(old, changes ? c.a * (x / c.a) : x, changes ? c.b * (y / c.b) : y))
                        << bits << " bits, blocks " << c.a << "x" << c.b << " at " << x << "," << y;
                }
        }
    // The worked case: (6, 5) lies in the block from (4, 4), which is not selected.
    const TDib old = Sample(19, 13, 24);
    TDib pic = DeepCopy(old);
    const TDib mask = MakeMask(19, 13, selected);
    MosaikEffekt(pic, 4, 4, &mask);
    EXPECT_EQ(getpixel(pic, 6, 5), getpixel(old, 4, 4));
    EXPECT_EQ(getpixel(pic, 4, 4), getpixel(old, 4, 4));
}

TEST(MosaikEffekt, OneByOneChangesNothing)
{
    for (int bits : kDepths) {
        const TDib old = Sample(17, 9, bits);
        TDib pic = DeepCopy(old);
        ASSERT_EQ(MosaikEffekt(pic, 1, 1), OpStatus::Done);
        EXPECT_EQ(PixelBytes(pic), PixelBytes(old)) << bits;
    }
}

// ---- AddNoise ----

TEST(AddNoise, StrengthOneChangesNothing)
{
    const TDib old = Noise24(40, 30, 1);
    TDib pic = DeepCopy(old);
    ASSERT_EQ(AddNoise(pic, 1, 100, 12345), OpStatus::Done);
    EXPECT_EQ(PixelBytes(pic), PixelBytes(old));
}

TEST(AddNoise, ASeedRepeatsItsNoise)
{
    const TDib old = Grey(64, 48, 128);
    TDib a = DeepCopy(old), b = DeepCopy(old), c = DeepCopy(old);
    AddNoise(a, 96, 50, 7);
    AddNoise(b, 96, 50, 7);
    AddNoise(c, 96, 50, 8);
    EXPECT_EQ(PixelBytes(a), PixelBytes(b));
    EXPECT_NE(PixelBytes(a), PixelBytes(c));
}

// With probability 100 every pixel draws three offsets in -s div 2 … s - 1 -
// s div 2; with probability 1 about one pixel in a hundred changes.
TEST(AddNoise, OffsetsAndProbability)
{
    const int w = 200, h = 100;
    const TDib old = Grey(w, h, 128);
    TDib all = DeepCopy(old);
    ASSERT_EQ(AddNoise(all, 96, 100, 3), OpStatus::Done);
    int changed = 0;
    std::vector<int> seen(96, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const COLORREF p = getpixel(all, x, y);
            changed += p != RGB(128, 128, 128);
            for (int i = 0; i < 3; ++i) {
                const int offset = Channel(p, i) - 128;
                ASSERT_TRUE(offset >= -48 && offset <= 47) << offset;
                ++seen[static_cast<std::size_t>(offset + 48)];
            }
        }
    EXPECT_GT(changed, w * h * 95 / 100);
    for (int i = 0; i < 96; ++i)
        EXPECT_GT(seen[static_cast<std::size_t>(i)], 300) << "offset " << i - 48 << " is rare"; // 625 expected

    TDib few = DeepCopy(old);
    ASSERT_EQ(AddNoise(few, 96, 1, 3), OpStatus::Done);
    changed = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            changed += getpixel(few, x, y) != RGB(128, 128, 128);
    EXPECT_GT(changed, 100); // 200 expected
    EXPECT_LT(changed, 300);

    TDib bright = Grey(w, h, 250); // offsets are limited to 255
    AddNoise(bright, 256, 100, 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int i = 0; i < 3; ++i)
                ASSERT_GE(Channel(getpixel(bright, x, y), i), 250 - 128);
}

TEST(AddNoise, KeepsToTheSelectionAndTrueColour)
{
    const TDib old = Grey(30, 20, 128);
    const TDib mask = MakeMask(30, 20, [](int x, int y) { return x < 10 || y > 15; });
    TDib pic = DeepCopy(old);
    ASSERT_EQ(AddNoise(pic, 64, 100, 9, &mask), OpStatus::Done);
    int changedInside = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x) {
            const bool changed = getpixel(pic, x, y) != getpixel(old, x, y);
            if (!(x < 10 || y > 15)) {
                ASSERT_FALSE(changed) << x << "," << y;
            }
            changedInside += changed;
        }
    EXPECT_GT(changedInside, 200);
    TDib palette = Sample(8, 8, 8);
    const auto bytes = PixelBytes(palette);
    EXPECT_EQ(AddNoise(palette, 64, 100, 9), OpStatus::NotApplicable);
    EXPECT_EQ(PixelBytes(palette), bytes);
}

// ---- DelNoise ----

namespace {

// The rule pixel by pixel: the 5 x 5 means over the picture with its edge
// pixels repeated; a pixel whose channel is more than g from its mean takes
// all three means.
TDib DelNoiseByTheRule(const TDib& old, int g, const TDib* mask)
{
    TDib out = DeepCopy(old);
    const int w = DibWidth(old), h = DibHeight(old);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (mask && getpixel(*mask, x, y) != 1)
                continue;
            int sum[3] = {};
            for (int j = -2; j <= 2; ++j)
                for (int i = -2; i <= 2; ++i) {
                    const COLORREF p = getpixel(old, std::clamp(x + i, 0, w - 1), std::clamp(y + j, 0, h - 1));
                    for (int c = 0; c < 3; ++c)
                        sum[c] += Channel(p, c);
                }
            const COLORREF p = getpixel(old, x, y);
            bool noisy = false;
            for (int c = 0; c < 3; ++c)
                noisy = noisy || std::abs(sum[c] / 25 - Channel(p, c)) > g;
            if (noisy)
                setpixel(out, x, y, RGB(sum[0] / 25, sum[1] / 25, sum[2] / 25));
        }
    return out;
}

} // namespace

TEST(DelNoise, LeavesAFlatAreaAlone)
{
    for (int g : {1, 50, 255}) {
        const TDib old = MakePicture(23, 17, 24, [](int, int) { return RGB(30, 140, 250); });
        TDib pic = DeepCopy(old);
        ASSERT_EQ(DelNoise(pic, g), OpStatus::Done);
        EXPECT_EQ(PixelBytes(pic), PixelBytes(old)) << g;
    }
}

// A lone pixel of red 200 on grey 100: its window's red mean is
// (24 * 100 + 200) div 25 = 104, 96 away, so it takes (104, 100, 100); its
// neighbours' means are 4 away and stay within the threshold 10. At the
// corner the repeated edge counts it 9 times: (16 * 100 + 9 * 200) div 25 =
// 136; there the neighbours' means come up to 24 away (6 counts: 124), so
// the threshold is 30.
// Red 150 is 48 from its mean 102: threshold 48 keeps it, 47 mends it.
TEST(DelNoise, MendsALonePixel)
{
    struct Case {
        int x, y, red, g;
        COLORREF want;
    };
    for (const Case& c : {Case{5, 5, 200, 10, RGB(104, 100, 100)}, Case{0, 0, 200, 30, RGB(136, 100, 100)},
                          Case{5, 5, 150, 48, RGB(150, 100, 100)}, Case{5, 5, 150, 47, RGB(102, 100, 100)}}) {
        TDib pic = Grey(12, 10, 100);
        setpixel(pic, c.x, c.y, RGB(c.red, 100, 100));
        ASSERT_EQ(DelNoise(pic, c.g), OpStatus::Done);
        EXPECT_EQ(getpixel(pic, c.x, c.y), c.want) << c.red << " threshold " << c.g;
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 12; ++x)
                if (x != c.x || y != c.y) {
                    ASSERT_EQ(getpixel(pic, x, y), RGB(100, 100, 100)) << x << "," << y;
                }
    }
}

TEST(DelNoise, FollowsTheRuleInsideTheSelection)
{
    const TDib old = Noise24(97, 71, 6);
    const TDib mask = MakeMask(97, 71, [](int x, int y) { return (x / 9 + y / 7) % 2 == 0; });
    for (const TDib* m : {static_cast<const TDib*>(nullptr), &mask})
        for (int g : {40, 90}) {
            TDib pic = DeepCopy(old);
            ASSERT_EQ(DelNoise(pic, g, m), OpStatus::Done);
            ExpectSamePicture(DelNoiseByTheRule(old, g, m), pic, "threshold " + std::to_string(g) + (m ? " masked" : ""));
        }
    for (const auto& [w, h] : {std::pair{1, 1}, std::pair{1, 6}, std::pair{6, 1}}) {
        const TDib small = Noise24(w, h, 2);
        TDib pic = DeepCopy(small);
        ASSERT_EQ(DelNoise(pic, 5), OpStatus::Done);
        ExpectSamePicture(DelNoiseByTheRule(small, 5, nullptr), pic, "small");
    }
}

TEST(DelNoise, PalettePicturesAndNoWorkingCopy)
{
    TDib palette = Sample(8, 8, 8);
    const auto bytes = PixelBytes(palette);
    EXPECT_EQ(DelNoise(palette, 5), OpStatus::NotApplicable);
    EXPECT_EQ(PixelBytes(palette), bytes);

    TDib wide; // the working copy is 4 pixels wider than any picture may be
    newdib(wide, kMaxDibSide - 2, 1, 24, nullptr, 0);
    ASSERT_NE(wide.Bits, nullptr);
    setpixel(wide, 7, 0, RGB(255, 0, 0));
    const auto before = PixelBytes(wide);
    EXPECT_EQ(DelNoise(wide, 5), OpStatus::NoMemory);
    EXPECT_EQ(PixelBytes(wide), before);
}
