// The selection outline that UpdateSelddib derives from the mask: every
// selected pixel that lies on the picture's edge or has an unselected
// neighbour to its left, right, top or bottom, and the bounding box of the
// selection. The masks cross byte boundaries, touch the edges and are
// scattered, since the scan skips clear bytes and rows.
#include "editor_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>
#include <utility>

using namespace tapetra;
using namespace tapetra::test;

namespace {

using Mask = std::function<bool(int x, int y)>;

Mask RectMask(int x0, int y0, int x1, int y1)
{
    return [=](int x, int y) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; };
}

// The outline by its definition, straight from the mask function.
std::set<std::pair<int, int>> ExpectedOutline(const Mask& selected, int w, int h)
{
    std::set<std::pair<int, int>> out;
    auto sel = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && selected(x, y); };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!sel(x, y))
                continue;
            const bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1;
            if (edge || !sel(x - 1, y) || !sel(x + 1, y) || !sel(x, y - 1) || !sel(x, y + 1))
                out.insert({x, y});
        }
    return out;
}

} // namespace

TEST(SelectionOutline, PointsAndBoundingBoxFollowTheMask)
{
    const int w = 37, h = 19; // rows of 5 bytes, the last one partly used
    struct Case {
        const char* what;
        Mask mask;
    };
    const Case cases[] = {
        {"one pixel at a byte's last bit", RectMask(7, 5, 7, 5)},
        {"one pixel at a byte's first bit", RectMask(8, 5, 8, 5)},
        {"a rectangle across two byte boundaries", RectMask(6, 3, 17, 9)},
        {"a rectangle from a byte's first bit", RectMask(8, 3, 20, 9)},
        {"the whole picture", RectMask(0, 0, w - 1, h - 1)},
        {"the last column", RectMask(w - 1, 0, w - 1, h - 1)},
        {"the bottom row", RectMask(0, h - 1, w - 1, h - 1)},
        {"a one-pixel wide cross", [](int x, int y) { return x == 15 || y == 9; }},
        {"scattered pixels", [](int x, int y) { return (x * 7 + y * 13) % 11 == 0 || (x ^ y) % 9 == 4; }},
    };
    for (const Case& c : cases) {
        EditorFixture e(PositionPicture(w, h));
        std::memset(e.frame.SelDib.Bits, 0, DibImageSize(e.frame.SelDib));
        int minX = w, minY = h, maxX = -1, maxY = -1;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (c.mask(x, y)) {
                    setpixel(e.frame.SelDib, x, y, 1);
                    minX = std::min(minX, x), minY = std::min(minY, y);
                    maxX = std::max(maxX, x), maxY = std::max(maxY, y);
                }
        e.frame.UpdateSelddib();
        const std::set<std::pair<int, int>> got = [&] {
            std::set<std::pair<int, int>> s;
            for (const Point& p : e.frame.SelPoints)
                s.insert({p.x, p.y});
            return s;
        }();
        EXPECT_EQ(got, ExpectedOutline(c.mask, w, h)) << c.what;
        EXPECT_TRUE(e.frame.HasSelection) << c.what;
        EXPECT_EQ(e.frame.SelMinX, minX) << c.what;
        EXPECT_EQ(e.frame.SelMinY, minY) << c.what;
        EXPECT_EQ(e.frame.SelMaxX, maxX) << c.what;
        EXPECT_EQ(e.frame.SelMaxY, maxY) << c.what;
    }
}

TEST(SelectionOutline, AnEmptyMaskIsNoSelection)
{
    EditorFixture e(PositionPicture(40, 20));
    std::memset(e.frame.SelDib.Bits, 0, DibImageSize(e.frame.SelDib));
    e.frame.UpdateSelddib();
    EXPECT_FALSE(e.frame.HasSelection);
    EXPECT_TRUE(e.frame.SelPoints.empty());
}
