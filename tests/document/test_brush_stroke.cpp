// The brush tip and the stroke's path: tip extents and softness maps worked
// out by hand from the tip rules, and the order in which a segment's stamps
// are laid.
#include "document/tools/brush_stroke.h"
#include "document/tools/brush_tip.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tapetra;

namespace {

std::vector<std::pair<int, int>> Walk(Point from, Point to)
{
    std::vector<std::pair<int, int>> points;
    WalkStroke(from, to, [&](Point p) { points.emplace_back(p.x, p.y); });
    return points;
}

} // namespace

TEST(BrushTip, ExtentCoversExactlySOffsetsAroundTheCentre)
{
    struct Case {
        int size, lo, hi;
    };
    for (const Case c : {Case{1, 0, 0}, Case{2, 0, 1}, Case{3, -1, 1}, Case{4, -1, 2}, Case{7, -3, 3}, Case{200, -99, 100}}) {
        const BrushTip tip = MakeBrushTip(c.size, TipForm::Quadrat, 50, true);
        ASSERT_FALSE(tip.Empty()) << c.size;
        EXPECT_EQ(tip.lo, c.lo) << c.size;
        EXPECT_EQ(tip.hi, c.hi) << c.size;
        EXPECT_EQ(tip.hi - tip.lo + 1, c.size);
        // A square tip covers all of it.
        for (int j = 0; j < c.size; ++j)
            for (int i = 0; i < c.size; ++i)
                ASSERT_TRUE(tip.Inside(i, j)) << c.size << ": " << i << "," << j;
    }
}

TEST(BrushTip, SoftnessOnlyForLargerTipsOfTrueColourPictures)
{
    for (int s : {1, 2, 3})
        EXPECT_TRUE(MakeBrushTip(s, TipForm::Kreis, 0, true).softness.empty()) << s;
    EXPECT_FALSE(MakeBrushTip(4, TipForm::Kreis, 0, true).softness.empty());
    EXPECT_TRUE(MakeBrushTip(9, TipForm::Kreis, 0, false).softness.empty()); // palette pictures
}

TEST(BrushTip, SoftnessGrowsFromTheCentreToTheRimByTheForm)
{
    struct Case {
        const char* what;
        int size;
        TipForm form;
        int hardness;
        int dx, dy, softness;
    };
    // s = 5: m = 2, offsets -2 … 2. Square: (|dx| + |dy|) · 100 div 4; circle:
    // round(√(dx² + dy²)) · 100 div 2; both capped at 100, then · (100 − h) div 100.
    const Case cases[] = {
        {"centre", 5, TipForm::Quadrat, 0, 0, 0, 0},
        {"one step", 5, TipForm::Quadrat, 0, 1, 0, 25},
        {"diagonal step", 5, TipForm::Quadrat, 0, -1, 1, 50},
        {"edge middle", 5, TipForm::Quadrat, 0, 2, 0, 50},
        {"edge", 5, TipForm::Quadrat, 0, 2, -1, 75},
        {"corner", 5, TipForm::Quadrat, 0, -2, -2, 100},
        {"half hard", 5, TipForm::Quadrat, 50, 2, -1, 37},
        {"fully hard", 5, TipForm::Quadrat, 100, -2, -2, 0},
        {"circle step", 5, TipForm::Kreis, 0, 0, 1, 50},
        {"circle diagonal: √2 rounds to 1", 5, TipForm::Kreis, 0, 1, 1, 50},
        {"circle: √5 rounds to 2", 5, TipForm::Kreis, 0, 2, 1, 100},
        {"circle corner capped", 5, TipForm::Kreis, 0, 2, 2, 100},
        {"circle, hardness 30", 5, TipForm::Kreis, 30, 1, 0, 35},
        // s = 4: m = 2, offsets -1 … 2; the square's reach is 2m = 4.
        {"even size", 4, TipForm::Vertikal, 0, -1, -1, 50},
        {"even size far corner", 4, TipForm::Vertikal, 0, 2, 2, 100},
    };
    for (const Case& c : cases) {
        const BrushTip tip = MakeBrushTip(c.size, c.form, c.hardness, true);
        ASSERT_FALSE(tip.softness.empty()) << c.what;
        EXPECT_EQ(tip.Softness(c.dx - tip.lo, c.dy - tip.lo), c.softness) << c.what;
    }
}

TEST(BrushTip, FormsDrawTheirShapesIntoTheSquare)
{
    // s = 6: rows 2 … 4 for "Horizontal" (h div 3 … 2h div 3), columns for
    // "Vertikal"; "Quer1" and "Quer2" are two-pixel diagonals, the second
    // drawn from the bottom edge one row below the square.
    auto rows = [](const BrushTip& t) {
        std::vector<std::string> r;
        for (int j = 0; j < t.size; ++j) {
            std::string s;
            for (int i = 0; i < t.size; ++i)
                s += t.Inside(i, j) ? '#' : '.';
            r.push_back(s);
        }
        return r;
    };
    using R = std::vector<std::string>;
    EXPECT_EQ(rows(MakeBrushTip(6, TipForm::Horizontal, 100, false)),
              (R{"......", "......", "######", "######", "######", "......"}));
    EXPECT_EQ(rows(MakeBrushTip(6, TipForm::Vertikal, 100, false)),
              (R{"..###.", "..###.", "..###.", "..###.", "..###.", "..###."}));
    EXPECT_EQ(rows(MakeBrushTip(4, TipForm::Quer1, 100, false)), (R{"#...", "##..", ".##.", "..##"}));
    EXPECT_EQ(rows(MakeBrushTip(4, TipForm::Quer2, 100, false)), (R{"....", "...#", "..##", ".##."}));
}

TEST(BrushStroke, StampsRunFromTheFirstPointToTheSecond)
{
    using P = std::vector<std::pair<int, int>>;
    struct Case {
        const char* what;
        Point from, to;
        P points;
    };
    // Error term 2·minor − major, + 2·minor while negative, else a minor
    // step and + 2·(minor − major).
    const Case cases[] = {
        {"a click", {3, 4}, {3, 4}, {{3, 4}}},
        {"shallow, rightwards", {0, 0}, {4, 2}, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
        // Walked from (0,0) and mirrored through the centre (2,1).
        {"shallow, leftwards", {4, 2}, {0, 0}, {{4, 2}, {3, 1}, {2, 1}, {1, 0}, {0, 0}}},
        {"steep, downwards", {0, 0}, {1, 3}, {{0, 0}, {0, 1}, {1, 2}, {1, 3}}},
        {"steep, upwards", {1, 3}, {0, 0}, {{1, 3}, {1, 2}, {0, 1}, {0, 0}}},
        {"horizontal leftwards", {2, 5}, {-1, 5}, {{2, 5}, {1, 5}, {0, 5}, {-1, 5}}},
        {"diagonal, minor axis going up", {0, 2}, {2, 0}, {{0, 2}, {1, 1}, {2, 0}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Walk(c.from, c.to), c.points) << c.what;
}
