// The tool "Stift": tip sizes and softness on true-colour pictures, exact
// indices on palette pictures, strokes along the edge, the selection, the
// spray preset's density with a fixed seed, undo and the repainted parts.
#include "brush_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace tapetra;
using namespace tapetra::test;

namespace {

// Given as RGB values, so they compare directly with getpixel on the 24-bit pictures.
constexpr std::uint32_t kWhite = RGB(255, 255, 255);
constexpr std::uint32_t kBlack = RGB(0, 0, 0);

} // namespace

TEST(BrushTool, TipSizesCoverTheirOffsetsAroundTheClick)
{
    struct Case {
        int size;
        int first, last; // painted columns and rows for a click at 5
    };
    // s = 1: the point; 2: offsets 0 and 1; 3: -1 … 1; 4: -1 … 2; 5: -2 … 2.
    for (const Case c : {Case{1, 5, 5}, Case{2, 5, 6}, Case{3, 4, 6}, Case{4, 4, 7}, Case{5, 3, 7}}) {
        // Each size gets a fresh white 12 x 12 picture, so no earlier click shows up in the rows.
        BrushFixture e(Solid(12, 12, 24, kWhite));
        e.useTool(ToolButton::BrushBtn);
        // Hardness 100 leaves no soft rim, so only pixels that are exactly black count as painted.
        e.set({{"FormBox", "Quadrat"}, {"SizeEdit", std::to_string(c.size).c_str()}, {"HardEdit", "100"}});
        // Sets the colour the left button paints.
        e.frame.setcol1(static_cast<int>(kBlack));
        e.click(5, 5);
        EXPECT_EQ(RowsOf(e.frame.Dib, kBlack), BoxRows(12, 12, c.first, c.first, c.last, c.last)) << c.size;
    }
}

TEST(BrushTool, SoftnessAndTransparencyBlendEachStampOverTheOldBytes)
{
    struct Case {
        const char* what;
        const char* form;
        int hardness, transparency;
        int dx, dy;
        int value; // each channel after the click's two stamps
    };
    // Black over white, s = 5 (m = 2): g = e when T = 0, e + (100 − e)·T div 100
    // otherwise; one stamp makes v = g·v div 100, the click stamps twice:
    // g = 0 → 0, 25 → 63 → 15, 40 → 102 → 40, 50 → 127 → 63, 75 → 191 → 143.
    const Case cases[] = {
        {"hard centre", "Quadrat", 0, 0, 0, 0, 0},
        {"square, e = 25", "Quadrat", 0, 0, 1, 0, 15},
        {"square, e = 50", "Quadrat", 0, 0, -1, -1, 63},
        {"square, e = 75", "Quadrat", 0, 0, 2, -1, 143},
        {"square corner, e = 100", "Quadrat", 0, 0, 2, 2, 255},
        {"circle, e = 50", "Kreis", 0, 0, 1, 1, 63},
        {"hardness 100, T = 40", "Quadrat", 100, 40, 2, 2, 40},
        {"hardness 100, T = 0 paints exactly", "Quadrat", 100, 0, -2, 2, 0},
        {"T = 100 leaves the picture", "Quadrat", 100, 100, 0, 0, 255},
        // e = 25 with T = 40: g = 25 + 75·40 div 100 = 55 → 140 → 77.
        {"soft and transparent", "Quadrat", 0, 40, 0, 1, 77},
    };
    // A fresh picture for each case, and the click at (5,5) with its two stamps.
    for (const Case& c : cases) {
        BrushFixture e(Solid(11, 11, 24, kWhite));
        e.useTool(ToolButton::BrushBtn);
        e.set({{"FormBox", c.form},
               {"SizeEdit", "5"},
               {"HardEdit", std::to_string(c.hardness).c_str()},
               {"OpaCityEdit", std::to_string(c.transparency).c_str()}});
        e.frame.setcol1(static_cast<int>(kBlack));
        e.click(5, 5);
        // The expected value is the same grey on all three channels.
        const auto v = static_cast<std::uint32_t>(c.value);
        EXPECT_EQ(e.at(5 + c.dx, 5 + c.dy), RGB(v, v, v)) << c.what;
    }
}

TEST(BrushTool, PalettePicturesTakeTheIndexWithoutBlending)
{
    for (const int bits : {1, 4, 8}) {
        // Each index fits its depth: 1 for 1 bit, 9 for 4 bits and 200 for 8 bits.
        const std::uint32_t paint = bits == 1 ? 1 : bits == 4 ? 9 : 200;
        BrushFixture e(Solid(12, 10, bits, 0));
        e.useTool(ToolButton::BrushBtn);
        // Soft and transparent options count only on 24-bit pictures.
        e.set({{"FormBox", "Quadrat"}, {"SizeEdit", "5"}, {"HardEdit", "0"}, {"OpaCityEdit", "60"}});
        e.frame.setcol1(static_cast<int>(paint));
        // A size-5 tip has offsets -2 … 2, so the stroke from x = 3 to 7 on row 4 covers columns 1
        // … 9 and rows 2 … 6. Every pixel there must hold the index exactly, despite hardness 0
        // and transparency 60.
        e.stroke({{3, 4}, {7, 4}});
        EXPECT_EQ(RowsOf(e.frame.Dib, paint), BoxRows(12, 10, 1, 2, 9, 6)) << bits;
    }
}

TEST(BrushTool, AStrokeAlongTheEdgePaintsOnlyInsideThePicture)
{
    struct Case {
        const char* what;
        Point from, to;
        int x0, y0, x1, y1; // the painted box, clipped to 20 x 8
    };
    // Boxes are worked from offsets -2 … 2 and clipped. A centre on row 0 gives rows 0 … 2, a
    // centre on row 9 gives only row 7, and a centre in column 21 gives only column 19.
    const Case cases[] = {
        {"along the top row", {0, 0}, {19, 0}, 0, 0, 19, 2},
        {"centre beyond the bottom", {-4, 9}, {25, 9}, 0, 7, 19, 7},
        {"down the right edge", {21, -3}, {21, 12}, 19, 0, 19, 7},
        {"into a corner and out", {-10, -10}, {30, 30}, 0, 0, 19, 7},
    };
    for (const int bits : {24, 8}) {
        const std::uint32_t paint = bits == 24 ? kBlack : 7;
        for (const Case& c : cases) {
            BrushFixture e(Solid(20, 8, bits, bits == 24 ? kWhite : 0));
            e.useTool(ToolButton::BrushBtn);
            e.set({{"FormBox", "Quadrat"}, {"SizeEdit", "5"}, {"HardEdit", "100"}});
            e.frame.setcol1(static_cast<int>(paint));
            e.stroke({c.from, c.to});
            // The diagonal case is no box, so it is checked as a band instead. Squares centred on
            // x = y with offsets ±2 join into the pixels where |x − y| ≤ 4.
            if (std::string(c.what) == "into a corner and out") {
                // The diagonal with its 5-pixel band: |x − y| ≤ 4.
                for (int y = 0; y < 8; ++y)
                    for (int x = 0; x < 20; ++x)
                        EXPECT_EQ(e.at(x, y) == paint, std::abs(x - y) <= 4) << bits << " " << x << "," << y;
            } else {
                EXPECT_EQ(RowsOf(e.frame.Dib, paint), BoxRows(20, 8, c.x0, c.y0, c.x1, c.y1)) << bits << " " << c.what;
            }
        }
    }
}

TEST(BrushTool, PaintsOnlySelectedPixels)
{
    BrushFixture e(Solid(20, 12, 24, kWhite));
    // The select tool is used first, so the brush later sees the frame's selection.
    e.useTool(ToolButton::SelectBtn);
    e.press(2, 2);
    e.move(9, 7);
    e.release(9, 7); // selects 2..8 x 2..6
    ASSERT_TRUE(e.frame.HasSelection);
    e.useTool(ToolButton::BrushBtn);
    // A size-9 tip along row 4 covers rows 0 … 8 across the whole width. The selection must cut
    // that down to its own box.
    e.set({{"FormBox", "Quadrat"}, {"SizeEdit", "9"}, {"HardEdit", "100"}});
    e.frame.setcol1(static_cast<int>(kBlack));
    e.stroke({{0, 4}, {19, 4}});
    EXPECT_EQ(RowsOf(e.frame.Dib, kBlack), BoxRows(20, 12, 2, 2, 8, 6));
}

TEST(BrushTool, TheSprayPresetPaintsAboutNineTenthsMixedWithTheOldColour)
{
    // "Spreedose": hardness 0, density 90, transparency 87. White over black,
    // one stamp of a 61-pixel square (m = 30): a painted pixel holds
    // (100 − g)·255 div 100 with e = (|dx| + |dy|)·100 div 60 and
    // g = e + (100 − e)·87 div 100; an unpainted one stays black.
    const int s = 61, m = 30, c = 40;
    // The value each tip pixel holds once painted. The reach is 2m = 60, so e reaches 100 when
    // |dx| + |dy| ≥ 60. For example, at dx = 30, dy = 0 e is 50, g is 50 + 50·87 div 100 = 93, and
    // the value is 7·255 div 100 = 17.
    auto expected = [&](int dx, int dy) {
        const int e = std::min(100, (std::abs(dx) + std::abs(dy)) * 100 / (2 * m));
        const int g = e + (100 - e) * 87 / 100;
        return static_cast<std::uint32_t>((100 - g) * 255 / 100);
    };
    // Seeding the frame's generator before the press makes the spray's choice of pixels the same
    // on every run. The lambda returns a copy of the picture after the stamps.
    auto run = [&](std::uint32_t seed, bool release, int& painted, int& candidates) {
        BrushFixture e(Solid(2 * c, 2 * c, 24, kBlack));
        e.useTool(ToolButton::BrushBtn);
        e.set({{"BrushTypBox", "Spreedose"}, {"FormBox", "Quadrat"}, {"SizeEdit", std::to_string(s).c_str()}});
        e.frame.setcol1(static_cast<int>(kWhite));
        e.frame.Random.seed(seed);
        e.press(c, c);
        painted = candidates = 0;
        // Without a release, only the press's single stamp is counted.
        if (!release) {
            for (int dy = -m; dy <= m; ++dy)
                for (int dx = -m; dx <= m; ++dx) {
                    const std::uint32_t want = expected(dx, dy);
                    const std::uint32_t got = e.at(c + dx, c + dy);
                    if (want == 0)
                        continue; // painted or not, it stays black
                    ++candidates;
                    if (got != kBlack) {
                        ++painted;
                        EXPECT_EQ(got, RGB(want, want, want)) << dx << "," << dy;
                    }
                }
            // The first pixel past the tip's right edge stays black.
            EXPECT_EQ(e.at(c + m + 1, c), kBlack);
        } else {
            e.release(c, c);
            for (int dy = -m; dy <= m; ++dy)
                for (int dx = -m; dx <= m; ++dx)
                    if (expected(dx, dy) > 1) {
                        ++candidates;
                        painted += e.at(c + dx, c + dy) != kBlack;
                    }
        }
        return TDib(MakeDIBCopy(e.frame.Dib));
    };
    int painted = 0, candidates = 0;
    const TDib first = run(1234, false, painted, candidates);
    // More than 2000 candidates keep the share close to the density of 90.
    ASSERT_GT(candidates, 2000);
    const double share = static_cast<double>(painted) / candidates;
    EXPECT_GT(share, 0.87);
    EXPECT_LT(share, 0.93);
    // The same seed paints the same pixels; another seed others.
    int p2 = 0, c2 = 0;
    // The same seed gives identical bytes, and another seed gives different ones.
    EXPECT_EQ(PixelBytes(run(1234, false, p2, c2)), PixelBytes(first));
    EXPECT_NE(PixelBytes(run(99, false, p2, c2)), PixelBytes(first));
    // A click's second stamp misses only where both stamps missed: about 1 %.
    run(1234, true, painted, candidates);
    EXPECT_GT(static_cast<double>(painted) / candidates, 0.975);
}

TEST(BrushTool, AStrokeIsOneUndoStep)
{
    // A picture of varied pixels, so restoring it from undo can be told apart from a blank one.
    BrushFixture e(PositionPicture(30, 20));
    const TDib before = MakeDIBCopy(e.frame.Dib);
    e.useTool(ToolButton::BrushBtn);
    e.frame.setcol1(static_cast<int>(kBlack));
    e.stroke({{3, 3}, {10, 8}, {20, 15}});
    // A stroke through three points still leaves a single undo step.
    EXPECT_EQ(e.frame.UndoCount(), 1);
    EXPECT_TRUE(e.frame.Modified);
    // The release clears the drag state and the mouse-down flag.
    EXPECT_EQ(e.frame.DragMode, kDragNone);
    EXPECT_FALSE(e.frame.MouseIsDown);
    EXPECT_EQ(e.at(10, 8), kBlack);
    e.frame.LoadFromUndo();
    // Loading from undo brings back every pixel byte as it was before the stroke.
    EXPECT_EQ(PixelBytes(e.frame.Dib), PixelBytes(before));
}

TEST(BrushTool, EachSegmentRepaintsARectangleHoldingItsChangedPixels)
{
    // Each zoom pair n:d maps picture point p to paint-box point p·n div d. For example (10,10) is
    // (20,20) at 2:1 and (5,5) at 1:2.
    for (const auto& [n, d] : {std::pair{1, 1}, std::pair{2, 1}, std::pair{1, 2}, std::pair{3, 1}}) {
        BrushFixture e(PositionPicture(60, 40), 400, 300);
        e.shell.SetZoom(n, d);
        e.useTool(ToolButton::BrushBtn);
        e.set({{"SizeEdit", "7"}});
        e.frame.setcol1(static_cast<int>(kBlack));
        auto toBox = [&](int x, int y) { return Point{x * n / d, y * n / d}; };
        const Point path[] = {{10, 10}, {25, 14}, {30, 30}, {58, 38}};
        // The copy of the picture before each segment, so each segment is checked only on the
        // pixels it changed itself.
        TDib last = MakeDIBCopy(e.frame.Dib);
        for (std::size_t k = 0; k < std::size(path); ++k) {
            e.window.repaintRects.clear();
            const Point p = toBox(path[k].x, path[k].y);
            if (k == 0)
                e.press(p.x, p.y);
            else
                e.move(p.x, p.y);
            ASSERT_FALSE(e.window.repaintRects.empty());
            for (int y = 0; y < 40; ++y)
                for (int x = 0; x < 60; ++x) {
                    if (getpixel(last, x, y) == e.at(x, y))
                        continue;
                    // The changed pixel's paint-box square lies in one of the rectangles.
                    const Point a = toBox(x, y), b = toBox(x + 1, y + 1);
                    const bool shown = std::any_of(e.window.repaintRects.begin(), e.window.repaintRects.end(),
                                                   [&](const std::optional<Rect>& r) {
                                                       return r && r->left <= a.x && r->top <= a.y &&
                                                              std::max(b.x, a.x + 1) <= r->right &&
                                                              std::max(b.y, a.y + 1) <= r->bottom;
                                                   });
                    ASSERT_TRUE(shown) << n << ":" << d << " segment " << k << " pixel " << x << "," << y;
                }
            // A segment repaints a part, not the whole view.
            for (const auto& r : e.window.repaintRects)
                EXPECT_TRUE(r.has_value());
            // Taken after the check, so the next segment is compared against this segment's
            // result.
            last = MakeDIBCopy(e.frame.Dib);
        }
        // Releases at the last point, in paint-box coordinates, to end the stroke.
        e.release(toBox(58, 38).x, toBox(58, 38).y);
    }
}
