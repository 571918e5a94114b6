// The optimised palette: its histogram with the halving at 65535, its
// quicksort with the tie order that decides which empty cells fill the
// palette, and the colours it gives.
#include "operations/optimized_palette.h"

#include "raster/picture/rastra.h"
#include "support/picture_copies.h"
#include "support/pictures.h"

#include <gtest/gtest.h>

#include <functional>
#include <numeric>
#include <vector>

using namespace tapetra;
using namespace tapetra::test;

namespace {

int CellOf(COLORREF c, int s)
{
    return ((GetRValue(c) >> s) << 10) | ((GetGValue(c) >> s) << 5) | (GetBValue(c) >> s);
}

// The counting as written: every pixel in reading order, all counters
// halved when a full one is to be raised.
std::vector<std::uint16_t> CountOneByOne(const TDib& dib, int s)
{
    std::vector<std::uint16_t> counts(32768, 0);
    for (int y = 0; y < DibHeight(dib); ++y)
        for (int x = 0; x < DibWidth(dib); ++x) {
            COLORREF c = getpixel(dib, x, y);
            if (DibBitCount(dib) <= 8) {
                const PALETTEENTRY& e = dib.LogPal.palPalEntry[c];
                c = RGB(e.peRed, e.peGreen, e.peBlue);
            }
            const int cell = CellOf(c, s);
            if (counts[static_cast<std::size_t>(cell)] == 65535)
                for (std::uint16_t& n : counts)
                    n = static_cast<std::uint16_t>(n / 2);
            ++counts[static_cast<std::size_t>(cell)];
        }
    return counts;
}

// The quicksort as written, both parts by recursion.
void QuickSort(std::vector<int>& counts, std::vector<int>& cells, int lo, int hi)
{
    const int pivot = counts[static_cast<std::size_t>((lo + hi) / 2)];
    int i = lo, j = hi;
    do {
        while (counts[static_cast<std::size_t>(i)] < pivot)
            ++i;
        while (counts[static_cast<std::size_t>(j)] > pivot)
            --j;
        if (i <= j) {
            std::swap(counts[static_cast<std::size_t>(i)], counts[static_cast<std::size_t>(j)]);
            std::swap(cells[static_cast<std::size_t>(i)], cells[static_cast<std::size_t>(j)]);
            ++i;
            --j;
        }
    } while (i <= j);
    if (lo < j)
        QuickSort(counts, cells, lo, j);
    if (i < hi)
        QuickSort(counts, cells, i, hi);
}

TDib Rows(int width, const std::vector<std::pair<int, COLORREF>>& runs)
{
    int total = 0;
    for (const auto& r : runs)
        total += r.first;
    TDib dib;
    newdib(dib, width, total / width, 24, nullptr, 0);
    int at = 0;
    for (const auto& r : runs)
        for (int k = 0; k < r.first; ++k, ++at)
            setpixel(dib, at % width, at / width, r.second);
    return dib;
}

} // namespace

// Traced by hand: counters 2 0 1 0 2 at cells 0 … 4.
TEST(OptimizedPalette, QuickSortLeavesTiesInItsOwnOrder)
{
    std::vector<std::uint16_t> counts = {2, 0, 1, 0, 2};
    std::vector<std::uint16_t> cells = {0, 1, 2, 3, 4};
    SortCounters(counts, cells);
    EXPECT_EQ(counts, (std::vector<std::uint16_t>{0, 0, 1, 2, 2}));
    EXPECT_EQ(cells, (std::vector<std::uint16_t>{1, 3, 2, 4, 0}));
}

// The same order as the sort written with two recursive calls, for
// counters full of ties and for sorted, reversed and equal ones.
TEST(OptimizedPalette, QuickSortMatchesTheRecursiveOne)
{
    Noise noise(17);
    std::vector<std::function<int(int)>> kinds = {
        [&](int) { return static_cast<int>(noise.next() % 4); },
        [&](int) { return static_cast<int>(noise.next() % 65536); },
        [](int i) { return i % 7 == 0 ? i : 0; },
        [](int i) { return i; },
        [](int i) { return 32767 - i; },
        [](int) { return 5; },
    };
    for (std::size_t k = 0; k < kinds.size(); ++k) {
        std::vector<int> wantCounts(32768), wantCells(32768);
        std::iota(wantCells.begin(), wantCells.end(), 0);
        for (int i = 0; i < 32768; ++i)
            wantCounts[static_cast<std::size_t>(i)] = kinds[k](i);
        std::vector<std::uint16_t> counts(wantCounts.begin(), wantCounts.end()), cells(32768);
        std::iota(cells.begin(), cells.end(), std::uint16_t{0});
        QuickSort(wantCounts, wantCells, 0, 32767);
        SortCounters(counts, cells);
        EXPECT_TRUE(std::equal(cells.begin(), cells.end(), wantCells.begin())) << "kind " << k;
        EXPECT_TRUE(std::is_sorted(counts.begin(), counts.end())) << "kind " << k;
    }
}

// Counted by hand: 1000 B, then 65535 A fill A's counter; the next A halves
// all counters (A 32767, B 500) before it counts; 464 more A and 1000 B.
TEST(OptimizedPalette, AFullCounterHalvesThemAll)
{
    const COLORREF a = RGB(200, 30, 90), b = RGB(20, 230, 10);
    const TDib dib = Rows(1000, {{1000, b}, {66000, a}, {1000, b}});
    const std::vector<std::uint16_t> counts = ColourCellCounts(dib, 4);
    ASSERT_EQ(counts.size(), 32768u);
    EXPECT_EQ(counts[static_cast<std::size_t>(CellOf(a, 4))], 65535 / 2 + 1 + 464);
    EXPECT_EQ(counts[static_cast<std::size_t>(CellOf(b, 4))], 1000 / 2 + 1000);
    EXPECT_EQ(std::accumulate(counts.begin(), counts.end(), 0), 33232 + 1500);
}

// Large pictures are counted in bands on all cores; the counters must be
// those of counting one pixel after another, halvings and all.
TEST(OptimizedPalette, BandsCountLikeOnePixelAfterAnother)
{
    // One colour: 65535, then blocks of 32768 (each starting with a halving),
    // then 5089 more: 32768 + 5088.
    const TDib plain = MakePicture(1000, 300, 24, [](int, int) { return RGB(1, 2, 3); });
    EXPECT_EQ(ColourCellCounts(plain, 4)[static_cast<std::size_t>(CellOf(RGB(1, 2, 3), 4))], 37856);

    // A sky of one cell over noise, and a palette picture.
    Noise noise(3);
    const TDib sky = MakePicture(700, 800, 24, [&](int x, int y) {
        return y < 300 || (x + y) % 5 == 0 ? RGB(90, 140, 230) : noise.next();
    });
    for (int s : {4, 5})
        EXPECT_EQ(ColourCellCounts(sky, s), CountOneByOne(sky, s)) << "shift " << s;
    TDib indexed;
    newdib(indexed, 640, 500, 8, nullptr, 0);
    for (int y = 0; y < 500; ++y)
        for (int x = 0; x < 640; ++x)
            setpixel(indexed, x, y, y < 200 ? 7 : noise.next() % 256);
    EXPECT_EQ(ColourCellCounts(indexed, 4), CountOneByOne(indexed, 4));
}

// One colour (200, 100, 50): entry 0 is its cell (192, 96, 32); the other
// places are filled by cells that do not occur, in the sort's order.
TEST(OptimizedPalette, FewCellsAreFilledUpWithEmptyOnes)
{
    const TDib dib = MakePicture(9, 4, 24, [](int, int) { return RGB(200, 100, 50); });
    const std::vector<Rgb> colours = OptimizedPalette(dib, 16, 5);
    ASSERT_EQ(colours.size(), 16u);
    EXPECT_EQ(colours[0].r, 192);
    EXPECT_EQ(colours[0].g, 96);
    EXPECT_EQ(colours[0].b, 32);

    std::vector<int> counts(32768, 0), cells(32768);
    std::iota(cells.begin(), cells.end(), 0);
    counts[static_cast<std::size_t>(CellOf(RGB(200, 100, 50), 5))] = 36;
    QuickSort(counts, cells, 0, 32767);
    for (std::size_t t = 1; t < 16; ++t) {
        const int c = cells[32767 - t];
        EXPECT_EQ(counts[32767 - t], 0);
        // Each channel shifted back, within 8 bits.
        EXPECT_EQ(colours[t].r, ((c >> 10) << 5) & 255) << t;
        EXPECT_EQ(colours[t].g, (((c >> 5) & 31) << 5) & 255) << t;
        EXPECT_EQ(colours[t].b, ((c & 31) << 5) & 255) << t;
    }
}

// The most frequent cells first, their channels multiples of 16 (shift 4)
// or 32 (shift 5); the halving keeps the order of frequent colours.
TEST(OptimizedPalette, MostFrequentFirst)
{
    const COLORREF a = RGB(250, 250, 250), b = RGB(17, 33, 49), c = RGB(100, 0, 200);
    const TDib dib = Rows(1000, {{30000, c}, {40000, b}, {70000, a}, {1000, c}});
    const std::vector<Rgb> four = OptimizedPalette(dib, 3, 4);
    ASSERT_EQ(four.size(), 3u);
    EXPECT_TRUE(four[0].r == 240 && four[0].g == 240 && four[0].b == 240);
    EXPECT_TRUE(four[1].r == 16 && four[1].g == 32 && four[1].b == 48);
    EXPECT_TRUE(four[2].r == 96 && four[2].g == 0 && four[2].b == 192);
    const std::vector<Rgb> five = OptimizedPalette(dib, 1, 5);
    ASSERT_EQ(five.size(), 1u);
    EXPECT_TRUE(five[0].r == 224 && five[0].g == 224 && five[0].b == 224);
    EXPECT_TRUE(OptimizedPalette(TDib{}, 16, 5).empty());
    EXPECT_TRUE(ColourCellCounts(dib, 2).empty()) << "cells of more than 5 bits do not fit";
}
