// The nearest-colour search against the plain search over every entry, and
// ordered dithering (the wide path included) against its formula.
#include "raster/picture/nearest_colour.h"
#include "raster/picture/ordered_dither.h"
#include "raster/picture/standard_palettes.h"

#include "support/picture_copies.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tapetra;
using namespace tapetra::test;

namespace {

// The least sum of squared differences; the first entry found wins a tie.
int Nearest(const std::vector<Rgb>& palette, int r, int g, int b)
{
    int best = 0;
    long bestDistance = -1;
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const long d = (r - palette[i].r) * (r - palette[i].r) + (g - palette[i].g) * (g - palette[i].g) +
                       (b - palette[i].b) * (b - palette[i].b);
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

std::vector<Rgb> RandomPalette(std::size_t n, std::uint32_t seed, int spread = 256, int base = 0)
{
    Noise noise(seed);
    std::vector<Rgb> p(n);
    for (Rgb& c : p)
        c = Rgb{static_cast<std::uint8_t>(base + noise.next() % static_cast<unsigned>(spread)),
                static_cast<std::uint8_t>(base + noise.next() % static_cast<unsigned>(spread)),
                static_cast<std::uint8_t>(base + noise.next() % static_cast<unsigned>(spread))};
    return p;
}

} // namespace

// Every kind of palette, asked for colours all over the cube (the corners of
// the search's boxes included) and at random: always the plain search's
// answer, ties to the lowest index.
TEST(NearestColour, AnswersWhatTheFullSearchAnswers)
{
    struct Case {
        std::string name;
        std::vector<Rgb> palette;
    };
    std::vector<Case> cases = {
        {"black and white", {{0, 0, 0}, {255, 255, 255}}},
        {"standard 16", {kStandard16.begin(), kStandard16.end()}},
        {"halftone 256", {kHalftone256.begin(), kHalftone256.end()}},
        {"random 256", RandomPalette(256, 1)},
        {"random 37", RandomPalette(37, 2)},
        {"crowded in one corner", RandomPalette(256, 3, 12, 100)},
        {"one colour", std::vector<Rgb>(16, Rgb{200, 100, 50})},
        {"single entry", {{9, 250, 3}}},
    };
    // Repeats and exact ties: grey 128 lies as far from 120 as from 136.
    std::vector<Rgb> ties = RandomPalette(40, 4);
    ties.insert(ties.begin() + 5, Rgb{120, 128, 128});
    ties.insert(ties.begin() + 9, Rgb{136, 128, 128});
    ties.insert(ties.begin() + 12, ties[20]);
    ties.push_back(ties[0]);
    cases.push_back({"ties and repeats", ties});
    // Entries one apart, so that many fall into one box.
    std::vector<Rgb> dense;
    for (int i = 0; i < 256; ++i)
        dense.push_back(Rgb{static_cast<std::uint8_t>(60 + i % 7), static_cast<std::uint8_t>(61 + i / 7 % 6),
                            static_cast<std::uint8_t>(62 + i / 42)});
    cases.push_back({"dense", dense});

    for (const Case& c : cases) {
        const NearestColour search(c.palette);
        auto check = [&](int r, int g, int b) {
            ASSERT_EQ(search.Find(r, g, b), Nearest(c.palette, r, g, b)) << c.name << " at " << r << "," << g << "," << b;
            const NearestColour::Match m = search.Nearest(r, g, b);
            const Rgb& e = c.palette[m.index];
            ASSERT_TRUE(m.r == e.r && m.g == e.g && m.b == e.b) << c.name;
        };
        for (int r = 0; r < 256; r += 9)
            for (int g = 0; g < 256; g += 9)
                for (int b = 0; b < 256; b += 9)
                    check(r, g, b);
        for (int r : {0, 7, 8, 127, 128, 248, 255})
            for (int g : {0, 7, 8, 127, 128, 248, 255})
                for (int b : {0, 7, 8, 127, 128, 248, 255})
                    check(r, g, b);
        Noise noise(99);
        for (int i = 0; i < 20000; ++i)
            check(noise.byte(), noise.byte(), noise.byte());
    }
}

TEST(NearestColour, TiesGoToTheLowestIndex)
{
    const std::vector<Rgb> palette = {{10, 10, 10}, {120, 128, 128}, {136, 128, 128}, {120, 128, 128}};
    const NearestColour search(palette);
    EXPECT_EQ(search.Find(128, 128, 128), 1); // 64 from entries 1, 2 and 3
    EXPECT_EQ(search.Find(120, 128, 128), 1); // entry 3 repeats entry 1
    EXPECT_EQ(search.Find(137, 128, 128), 2);
    EXPECT_EQ(NearestByFullSearch(palette, 128, 128, 128), 1);
    EXPECT_EQ(NearestByFullSearch({}, 1, 2, 3), -1);
    EXPECT_EQ(NearestColour({}).Find(1, 2, 3), 0);
}

// Each pixel against the formula: level v div 51, one more when v mod 51
// exceeds the matrix value at 8 (x mod 8) + (row from the bottom mod 8);
// the levels pick the cube cell. Rows of many widths, so that the wide path
// and the plain loop for the rest both run.
TEST(OrderedDither, EveryPixelFollowsTheFormula)
{
    Noise noise(5);
    for (int width : {1, 7, 63, 64, 65, 130, 640}) {
        std::vector<std::uint8_t> bgr(3 * static_cast<std::size_t>(width));
        for (std::uint8_t& v : bgr)
            v = noise.byte();
        bgr.at(0) = 255, bgr.at(1) = 50, bgr.at(2) = 51; // the ends of the levels
        for (int bottomRow : {0, 3, 7, 8, 1001}) {
            std::vector<std::uint8_t> out(static_cast<std::size_t>(width), 0xEE);
            OrderedDitherRow(bgr.data(), out.data(), width, bottomRow);
            for (int x = 0; x < width; ++x) {
                const int m = kDitherMatrix[static_cast<std::size_t>(8 * (x % 8) + bottomRow % 8)];
                auto level = [m](int v) { return v / 51 + (v % 51 > m ? 1 : 0); };
                const std::uint8_t* p = &bgr[3 * static_cast<std::size_t>(x)];
                const int cell = level(p[2]) + 6 * level(p[1]) + 36 * level(p[0]);
                ASSERT_EQ(out[static_cast<std::size_t>(x)], kCubeToHalftone[static_cast<std::size_t>(cell)])
                    << "width " << width << " x " << x << " row " << bottomRow;
            }
        }
    }
}
