#include "operations/color_adjustments.h"
#include "operations/filters.h"

#include "support/picture_copies.h"
#include "support/pictures.h"
#include "support/recording_messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <vector>

using namespace tapetra;
using namespace tapetra::test;

namespace {

TDib Flat(int w, int h, COLORREF c)
{
    return MakePicture(w, h, 24, [c](int, int) { return c; });
}

TFilterRecord Single(int column, int row, std::int32_t weight, std::int32_t divisor = 1, std::int32_t bias = 0)
{
    TFilterRecord f;
    f.Divisor = divisor;
    f.Bias = bias;
    f.SetWeight(column, row, weight);
    return f;
}

const FixedFilter& Fixed(const char* caption)
{
    const FixedFilter* f = FindFixedFilter(caption);
    EXPECT_NE(f, nullptr) << caption;
    return *f;
}

} // namespace

TEST(FilterWorkingCopy, BorderRepeatsTheNearestEdgePixel)
{
    const TDib pic = MakePicture(3, 2, 24, [](int x, int y) { return RGB(10 * x + 1, 100 + y, 7); });
    TDib copy;
    ASSERT_TRUE(MakeFilterWorkingCopy(pic, copy));
    ASSERT_EQ(DibWidth(copy), 7);
    ASSERT_EQ(DibHeight(copy), 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 7; ++x)
            EXPECT_EQ(getpixel(copy, x, y), getpixel(pic, std::clamp(x - 2, 0, 2), std::clamp(y - 2, 0, 1)))
                << x << "," << y;

    TDib pal = MakePicture(3, 2, 8, [](int, int) { return 1u; });
    EXPECT_FALSE(MakeFilterWorkingCopy(pal, copy));
    EXPECT_EQ(copy.Bits, nullptr);
}

// Weight i belongs to column i div 5 and row i mod 5: a filter with one weight
// of 1 moves the picture, and at the edges the repeated border shows.
TEST(DibFilter, WeightIndexIsColumnTimesFivePlusRow)
{
    for (int i : {0, 4, 5, 7, 12, 20, 24}) {
        const int c = i / 5, r = i % 5;
        TFilterRecord f;
        f.Weights[static_cast<std::size_t>(i)] = 1;
        TDib pic = PositionPicture(7, 6);
        const TDib original = DeepCopy(pic);
        ASSERT_EQ(DibFilter(pic, f), OpStatus::Done);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 7; ++x)
                ASSERT_EQ(getpixel(pic, x, y),
                          getpixel(original, std::clamp(x + c - 2, 0, 6), std::clamp(y + r - 2, 0, 5)))
                    << "weight " << i << " at " << x << "," << y;
    }
}

TEST(DibFilter, FlatAreasUnderEveryFixedFilter)
{
    const COLORREF colour = RGB(30, 100, 220);
    struct Case {
        const char* caption;
        COLORREF result;
    };
    const std::vector<Case> cases = {
        {"Ecken hervorheben", colour},          {"Ecken finden", RGB(0, 0, 0)},
        {"Horizontale Ecken finden", RGB(0, 0, 0)}, {"Vertikale Ecken finden", RGB(0, 0, 0)},
        {"Konturen zeichnen", RGB(255, 255, 255)},  {"Schwach Weichzeichnen", colour},
        {"Weichzeichnen", colour},              {"Stark Weichzeichnen", colour},
        {"Schärfen", colour},                   {"Stark Schärfen", colour},
        {"Emboss Horizontal", RGB(128, 128, 128)}, {"Emboss Vertikal", RGB(128, 128, 128)},
    };
    ASSERT_EQ(cases.size(), FixedFilters().size());
    for (const Case& c : cases) {
        // Up to the edges and corners: the border repeats the same colour.
        TDib pic = Flat(9, 7, colour);
        EXPECT_EQ(ApplyFixedFilter(pic, Fixed(c.caption)), OpStatus::Done) << c.caption;
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 9; ++x)
                ASSERT_EQ(getpixel(pic, x, y), c.result) << c.caption << " at " << x << "," << y;
    }
}

TEST(DibFilter, FixedFiltersInMenuOrder)
{
    const std::vector<std::string> items = {
        "Eckenhervorheben1", "Eckenfinden1", "HorizontaleEckenfinden1", "VertikaleEckenfinden1",
        "Konturenzeichnen1", "SchwachWeichzeichnen1", "Soften1", "StarkSoften1",
        "Sharpen1", "StarkSchrfen1", "Emboss1", "EmbossVertikal1"};
    for (std::size_t i = 0; i < items.size(); ++i)
        EXPECT_EQ(FixedFilters()[i].menuItem, items[i]);
    EXPECT_EQ(FindFixedFilter("Sch&ärfen"), &FixedFilters()[8]);
    EXPECT_EQ(FindFixedFilter("Stark Schärfen"), &FixedFilters()[9]);
    EXPECT_EQ(FindFixedFilter("Schaerfen"), nullptr);
    EXPECT_EQ(StripAccelerator("Rot && &Grün"), "Rot & Grün");
    for (const FixedFilter& f : FixedFilters()) { // name and caption fields stay empty
        EXPECT_EQ(f.filter.Name[0], 0);
        EXPECT_EQ(f.filter.Caption[0], 0);
    }
}

TEST(DibFilter, KnownNeighbourhoods)
{
    // One white pixel in black: the 3 x 3 box spreads 255 div 9 = 28.
    {
        TDib pic = MakePicture(7, 7, 24, [](int x, int y) { return x == 3 && y == 3 ? RGB(255, 255, 255) : 0u; });
        ASSERT_EQ(ApplyFixedFilter(pic, Fixed("Weichzeichnen")), OpStatus::Done);
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 7; ++x) {
                const int v = std::abs(x - 3) <= 1 && std::abs(y - 3) <= 1 ? 28 : 0;
                ASSERT_EQ(getpixel(pic, x, y), RGB(v, v, v)) << x << "," << y;
            }
    }
    // The strong sharpen: 60 * 255 div 36 clamps to 255; the ring gets
    // -255 div 36 = -7, clamped to 0; an isolated value of 36 survives as 60.
    {
        TDib pic = MakePicture(7, 7, 24, [](int x, int y) { return x == 3 && y == 3 ? RGB(255, 36, 0) : 0u; });
        ASSERT_EQ(ApplyFixedFilter(pic, Fixed("Stark Schärfen")), OpStatus::Done);
        EXPECT_EQ(getpixel(pic, 3, 3), RGB(255, 60, 0));
        EXPECT_EQ(getpixel(pic, 1, 1), 0u);
    }
    // Left-to-right differences of a ramp 0, 10, … 40: 60 inside; at the
    // edges the repeated column halves the step.
    {
        TDib pic = MakePicture(5, 3, 24, [](int x, int) { return RGB(10 * x, 0, 0); });
        ASSERT_EQ(ApplyFixedFilter(pic, Fixed("Horizontale Ecken finden")), OpStatus::Done);
        const int want[5] = {30, 60, 60, 60, 30};
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                ASSERT_EQ(getpixel(pic, x, y), RGB(want[x], 0, 0)) << x << "," << y;
    }
}

TEST(DibFilter, DivisionTruncatesTowardZeroBeforeTheBias)
{
    struct Case {
        const char* what;
        TFilterRecord filter;
        int in;
        int out;
    };
    const std::vector<Case> cases = {
        {"-7 div 2 = -3, + 10", Single(2, 2, -7, 2, 10), 1, 7},
        {"-21 div 2 = -10, + 10", Single(2, 2, -7, 2, 10), 3, 0},
        {"7 div 2 = 3", Single(2, 2, 7, 2, 0), 1, 3},
        {"negative divisor inverts", Single(2, 2, 1, -1, 255), 55, 200},
        {"-7 div -2 = 3", Single(2, 2, -7, -2, 0), 1, 3},
        {"large bias clamps", Single(2, 2, 1, 1, std::numeric_limits<std::int32_t>::max()), 0, 255},
        {"large negative bias clamps", Single(2, 2, 1, 1, std::numeric_limits<std::int32_t>::min()), 255, 0},
    };
    for (const Case& c : cases) {
        TDib pic = Flat(3, 3, RGB(c.in, c.in, c.in));
        ASSERT_EQ(DibFilter(pic, c.filter), OpStatus::Done) << c.what;
        EXPECT_EQ(getpixel(pic, 1, 1), RGB(c.out, c.out, c.out)) << c.what;
    }
}

// Sums beyond 16 and 32 bits are still exact; nothing overflows (the
// sanitizer build checks that too).
TEST(DibFilter, LargeWeightsStayExact)
{
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    const TDib noise = NoisePicture(11, 5, 9);
    struct Case {
        const char* what;
        TFilterRecord filter;
    };
    std::vector<Case> cases = {
        {"128: the widest 16-bit sums", Single(2, 2, 128, 128)},
        {"200: 32-bit sums", Single(2, 2, 200, 200)},
        {"4000: a table of a million sums", Single(2, 2, 4000, 4000)},
        {"the largest weight: 64-bit sums", Single(2, 2, kMax, kMax)},
    };
    for (const Case& c : cases) {
        TDib pic = DeepCopy(noise);
        ASSERT_EQ(DibFilter(pic, c.filter), OpStatus::Done) << c.what;
        EXPECT_EQ(PixelBytes(pic), PixelBytes(noise)) << c.what;
    }
    // Centre minus left neighbour with weights of ±(2^31 - 1) and that
    // divisor; two more pairs in single columns cancel on a horizontal ramp.
    TFilterRecord diff = Single(2, 2, kMax, kMax);
    diff.SetWeight(1, 2, -kMax);
    diff.SetWeight(4, 0, kMax);
    diff.SetWeight(4, 4, -kMax);
    diff.SetWeight(0, 0, kMax);
    diff.SetWeight(0, 4, -kMax);
    TDib ramp = MakePicture(6, 5, 24, [](int x, int) { return RGB(40 * x, 0, 0); });
    ASSERT_EQ(DibFilter(ramp, diff), OpStatus::Done);
    EXPECT_EQ(getpixel(ramp, 0, 2), RGB(0, 0, 0));
    EXPECT_EQ(getpixel(ramp, 3, 2), RGB(40, 0, 0));
    TDib down = MakePicture(6, 5, 24, [](int x, int) { return RGB(200 - 40 * x, 0, 0); });
    ASSERT_EQ(DibFilter(down, diff), OpStatus::Done);
    EXPECT_EQ(getpixel(down, 3, 2), RGB(0, 0, 0)); // -40 clamped
    // Exact quotients whose floating-point estimate falls just short: 49 p
    // divided by 49 must give p (1 / 49 in doubles is a little too small),
    // for every p. Two opposite taps of 2^30 in one column cancel on
    // vertical stripes but force sums beyond 32 bits.
    TFilterRecord exact = Single(2, 2, 49, 49);
    exact.SetWeight(2, 0, 1 << 30);
    exact.SetWeight(2, 4, -(1 << 30));
    TDib stripes = MakePicture(256, 5, 24, [](int x, int) { return RGB(x, 255 - x, x); });
    const TDib before = DeepCopy(stripes);
    ASSERT_EQ(DibFilter(stripes, exact), OpStatus::Done);
    EXPECT_EQ(PixelBytes(stripes), PixelBytes(before));
}

// Kernels whose sums need more than 32 bits, with weights of mixed signs
// and sizes: inside the picture every channel is the plain 25-term sum in
// 64 bits, divided towards zero, plus the bias, limited to 0 … 255.
TEST(DibFilter, HugeMixedWeightsGiveThePlainSums)
{
    const TDib noise = NoisePicture(13, 11, 5);
    struct Case {
        const char* what;
        std::int32_t divisor, bias;
        std::function<std::int32_t(int c, int r)> weight;
    };
    const std::vector<Case> cases = {
        {"zero-sum edge kernel of weights 5 * 10^7", 2000000000, 128,
         [](int c, int r) { return c == 2 && r == 2 ? 1200000000 : -50000000; }},
        {"uneven weights near 10^7", 200000000, 100,
         [](int c, int r) { return (c - 2) * (r + 1) * 1000003 + (c * r) % 7; }},
        {"extremes, negative divisor", -1234567, 128,
         [](int c, int r) {
             return (c * 5 + r) % 2 ? std::numeric_limits<std::int32_t>::max() - c
                                    : std::numeric_limits<std::int32_t>::min() + r;
         }},
        {"one huge tap among small ones", 3, -20, [](int c, int r) { return c == 1 && r == 3 ? 1 << 30 : c - r; }},
    };
    for (const Case& k : cases) {
        TFilterRecord f;
        f.Divisor = k.divisor;
        f.Bias = k.bias;
        for (int c = 0; c < 5; ++c)
            for (int r = 0; r < 5; ++r)
                f.SetWeight(c, r, k.weight(c, r));
        TDib pic = DeepCopy(noise);
        ASSERT_EQ(DibFilter(pic, f), OpStatus::Done) << k.what;
        for (int y = 2; y < 9; ++y)
            for (int x = 2; x < 11; ++x)
                for (int shift : {0, 8, 16}) {
                    std::int64_t sum = 0;
                    for (int c = 0; c < 5; ++c)
                        for (int r = 0; r < 5; ++r)
                            sum += std::int64_t{k.weight(c, r)} *
                                   ((getpixel(noise, x + c - 2, y + r - 2) >> shift) & 255);
                    const std::int64_t want = std::clamp<std::int64_t>(sum / k.divisor + k.bias, 0, 255);
                    ASSERT_EQ((getpixel(pic, x, y) >> shift) & 255, want) << k.what << " at " << x << "," << y;
                }
    }
}

// A picture large enough to be filtered in several bands on the thread
// pool: every pixel, the edges and the rows at the band boundaries included,
// is the plain 25-term sum over the picture with its edge pixels repeated.
TEST(DibFilter, EveryPixelOfABandedPictureGivesThePlainSum)
{
    const int w = 160, h = 101;
    const TDib noise = NoisePicture(w, h, 3);
    auto weight = [](int c, int r) { return (c + 1) * (r % 3 == 0 ? 3 : -2) + c * r; };
    TFilterRecord f;
    f.Divisor = 7;
    f.Bias = 60;
    for (int c = 0; c < 5; ++c)
        for (int r = 0; r < 5; ++r)
            f.SetWeight(c, r, weight(c, r));
    TDib pic = DeepCopy(noise);
    ASSERT_EQ(DibFilter(pic, f), OpStatus::Done);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int shift : {0, 8, 16}) {
                int sum = 0;
                for (int c = 0; c < 5; ++c)
                    for (int r = 0; r < 5; ++r) {
                        const int sx = std::clamp(x + c - 2, 0, w - 1), sy = std::clamp(y + r - 2, 0, h - 1);
                        sum += weight(c, r) * static_cast<int>((getpixel(noise, sx, sy) >> shift) & 255);
                    }
                const int want = std::clamp(sum / f.Divisor + f.Bias, 0, 255);
                ASSERT_EQ(static_cast<int>((getpixel(pic, x, y) >> shift) & 255), want) << x << "," << y;
            }
}

TEST(DibFilter, RefusesWhatItCannotFilter)
{
    TDib pal = MakePicture(5, 5, 8, [](int x, int) { return static_cast<std::uint32_t>(x); });
    const auto palBytes = PixelBytes(pal);
    EXPECT_EQ(DibFilter(pal, Fixed("Weichzeichnen").filter), OpStatus::NotApplicable);
    EXPECT_EQ(DibErodeFilter(pal), OpStatus::NotApplicable);
    EXPECT_EQ(DibDilateFilter(pal), OpStatus::NotApplicable);
    EXPECT_EQ(PixelBytes(pal), palBytes);

    TDib pic = NoisePicture(5, 5, 4);
    const auto bytes = PixelBytes(pic);
    TFilterRecord zero = Single(2, 2, 1);
    zero.Divisor = 0;
    EXPECT_EQ(DibFilter(pic, zero), OpStatus::BadInput);
    const TDib wrongMask = MakeMask(4, 5, [](int, int) { return true; });
    EXPECT_EQ(DibFilter(pic, Single(2, 2, 1), &wrongMask), OpStatus::BadInput);
    EXPECT_EQ(DibErodeFilter(pic, &wrongMask), OpStatus::BadInput);
    EXPECT_EQ(PixelBytes(pic), bytes);
}

// The widest picture there is cannot get a working copy 4 pixels wider: the
// picture stays, and no message box interrupts (a preview may run the filter
// again and again; the caller tells the user).
// The filters keep only a few original rows at a time, so a picture as wide
// as a picture may be is filtered too (a whole working copy, 4 pixels wider,
// could not exist); away from its right edge it gives the pixels of a
// narrower picture with the same start.
TEST(DibFilter, TheWidestPictureIsFiltered)
{
    const int wideW = kMaxDibSide, narrowW = 300, h = 7;
    TDib wide, narrow;
    newdib(wide, wideW, h, 24, nullptr, 0);
    newdib(narrow, narrowW, h, 24, nullptr, 0);
    ASSERT_NE(wide.Bits, nullptr);
    ASSERT_NE(narrow.Bits, nullptr);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < narrowW; ++x) {
            const COLORREF c = RGB((x * 37 + y * 11) & 255, (x * 5 + y * 90) & 255, (x ^ y) & 255);
            setpixel(wide, x, y, c);
            setpixel(narrow, x, y, c);
        }
    const std::vector<std::pair<const char*, std::function<OpStatus(TDib&)>>> ops = {
        {"Weichzeichnen", [](TDib& d) { return DibFilter(d, Fixed("Weichzeichnen").filter); }},
        {"Stark Schärfen", [](TDib& d) { return DibFilter(d, Fixed("Stark Schärfen").filter); }},
        {"erode", [](TDib& d) { return DibErodeFilter(d); }},
        {"dilate", [](TDib& d) { return DibDilateFilter(d); }},
    };
    for (const auto& [what, op] : ops) {
        TDib w = DeepCopy(wide), n = DeepCopy(narrow);
        ASSERT_NE(w.Bits, nullptr);
        RecordingMessages messages;
        ASSERT_EQ(op(w), OpStatus::Done) << what;
        ASSERT_EQ(op(n), OpStatus::Done) << what;
        EXPECT_TRUE(messages.shown.empty()) << what;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < narrowW - 2; ++x)
                ASSERT_EQ(getpixel(w, x, y), getpixel(n, x, y)) << what << " at " << x << "," << y;
    }
}

TEST(ErodeDilate, FlatGreysAndColours)
{
    struct Case {
        const char* what;
        bool erode;
        COLORREF in;
        COLORREF out;
    };
    const std::vector<Case> cases = {
        {"erode 90 -> 45", true, RGB(90, 90, 90), RGB(45, 45, 45)},
        {"erode 95 -> 47", true, RGB(95, 95, 95), RGB(47, 47, 47)},
        {"erode 96 stays", true, RGB(96, 96, 96), RGB(96, 96, 96)},
        {"erode black stays black", true, RGB(0, 0, 0), RGB(0, 0, 0)},
        {"erode white stays white", true, RGB(255, 255, 255), RGB(255, 255, 255)},
        {"erode blue halves per channel", true, RGB(0, 0, 255), RGB(0, 0, 127)},
        {"dilate 200 -> 250", false, RGB(200, 200, 200), RGB(250, 250, 250)},
        {"dilate 204 -> 255", false, RGB(204, 204, 204), RGB(255, 255, 255)},
        {"dilate 160 stays", false, RGB(160, 160, 160), RGB(160, 160, 160)},
        {"dilate 161 -> 201", false, RGB(161, 161, 161), RGB(201, 201, 201)},
        {"dilate colour to grey", false, RGB(180, 170, 160), RGB(214, 214, 214)},
        {"dilate dark stays", false, RGB(100, 0, 250), RGB(100, 0, 250)},
    };
    for (const Case& c : cases) {
        TDib pic = Flat(6, 4, c.in);
        ASSERT_EQ(c.erode ? DibErodeFilter(pic) : DibDilateFilter(pic), OpStatus::Done) << c.what;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x)
                ASSERT_EQ(getpixel(pic, x, y), c.out) << c.what << " at " << x << "," << y;
    }
}

TEST(ErodeDilate, WindowReachesTwoPixelsEachWay)
{
    // One white pixel in black: every window that holds it sums 255 per
    // channel, mean luminance 10, so those pixels become 255 div 50 = 5.
    TDib pic = MakePicture(8, 7, 24, [](int x, int y) { return x == 3 && y == 3 ? RGB(255, 255, 255) : 0u; });
    ASSERT_EQ(DibErodeFilter(pic), OpStatus::Done);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 8; ++x) {
            const int v = std::abs(x - 3) <= 2 && std::abs(y - 3) <= 2 ? 5 : 0;
            ASSERT_EQ(getpixel(pic, x, y), RGB(v, v, v)) << x << "," << y;
        }
}

// Inside the mask a pixel gets what the unmasked filter gives it, windows
// reaching into unselected pixels included; outside every byte stays.
TEST(FilterMasks, OutsidePixelsKeepTheirBytes)
{
    std::vector<std::pair<std::string, std::function<OpStatus(TDib&, const TDib*)>>> ops;
    for (const FixedFilter& f : FixedFilters())
        ops.emplace_back(f.caption, [&f](TDib& d, const TDib* m) { return ApplyFixedFilter(d, f, m); });
    ops.emplace_back("erode", [](TDib& d, const TDib* m) { return DibErodeFilter(d, m); });
    ops.emplace_back("dilate", [](TDib& d, const TDib* m) { return DibDilateFilter(d, m); });
    TFilterRecord user = Single(0, 4, 3, 2, -20);
    user.SetWeight(4, 0, -1);
    ops.emplace_back("user", [user](TDib& d, const TDib* m) { return DibFilter(d, user, m); });

    const int w = 19, h = 9;
    auto selected = [](int x, int y) { return (x >= 4 && x < 13 && y >= 2 && y < 7) || x == 18 || (x + y) % 7 == 0; };
    TDib mask = MakeMask(w, h, selected);
    for (int y = 0; y < h; ++y) // bits beyond the width are no pixels
        DibRow(mask, y)[2] |= 0x1F;
    // Bright and dark areas, so that erode and dilate find work.
    const TDib original = MakePicture(w, h, 24, [](int x, int y) {
        return x < 9 ? RGB(20 + 5 * y, 30 + x, 10) : RGB(240 - 3 * y, 200 + x, 230);
    });
    for (const auto& [name, op] : ops) {
        TDib full = DeepCopy(original);
        TDib masked = DeepCopy(original);
        for (int y = 0; y < h; ++y)
            DibRow(masked, y)[57] = 0x5A; // a fill byte
        ASSERT_EQ(op(full, nullptr), OpStatus::Done) << name;
        ASSERT_EQ(op(masked, &mask), OpStatus::Done) << name;
        int changed = 0;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const COLORREF want = selected(x, y) ? getpixel(full, x, y) : getpixel(original, x, y);
                ASSERT_EQ(getpixel(masked, x, y), want) << name << " at " << x << "," << y;
                changed += getpixel(masked, x, y) != getpixel(original, x, y);
            }
            ASSERT_EQ(DibRow(masked, y)[57], 0x5A) << name << ": fill byte of row " << y;
        }
        EXPECT_GT(changed, 0) << name << " changed nothing: the test would prove little";
    }
}

TEST(DibFilter, ProgressCountsTheRows)
{
    std::vector<int> seen;
    TDib pic = NoisePicture(4, 3, 1);
    DibFilter(pic, Fixed("Weichzeichnen").filter, nullptr, [&](int p) { seen.push_back(p); });
    EXPECT_EQ(seen, (std::vector<int>{0, 0, 50, 100, 0}));
}
