// The vector import dialog's size rules, as numbers (the fields that clamp
// them to 1 … 32767 are tested with the dialog's model).
#include "intake/render_size.h"

#include <gtest/gtest.h>

using namespace tapetra;

TEST(RenderSizeRules, TheOtherSideFollowsByTheAspectRatioTruncated)
{
    const struct {
        std::int64_t side, from, to, other;
    } cases[] = {
        {400, 800, 600, 300},
        {150, 600, 800, 200},
        {401, 800, 600, 300}, // trunc(300.75)
        {1, 800, 600, 0},     // trunc(0.75)
        {32767, 1, 32767, 32767LL * 32767}, // beyond 32 bits
    };
    for (const auto& c : cases)
        EXPECT_EQ(CoupledSide(c.side, c.from, c.to), c.other) << c.side << " of " << c.from << " to " << c.to;
}

TEST(RenderSizeRules, LargerAndSmallerByTenPercent)
{
    const struct {
        double width, larger, smaller;
    } cases[] = {
        {5, 6, 4},        // trunc(5.5) = 5 equals the old width: one more
        {1, 2, 0},        // trunc(1.1) = 1; trunc(0.9) = 0
        {10, 11, 9},      {11, 12, 10},
        {100, 110, 90},   // trunc(110.00000000000001); trunc(90.9)
        {110, 121, 99},   // 110 / 1.1 comes out a hair below 100
        {32767, 36043, 29788},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LargerWidth(c.width), c.larger) << c.width;
        EXPECT_EQ(SmallerWidth(c.width), c.smaller) << c.width;
    }
}

TEST(RenderSizeRules, DrawingsBeyondThePictureLimitKeepTheirAspect)
{
    const struct {
        std::int64_t w, h, offeredW, offeredH;
    } cases[] = {
        {800, 600, 800, 600},
        {40000, 20000, 32767, 16383},
        {20000, 40000, 16383, 32767},
        {100000, 1, 32767, 1},
        {1, 100000, 1, 32767},
        {32767, 32767, 32767, 32767},
        {32768, 32768, 32767, 32767},
        {1, 1, 1, 1},
        {0, -5, 1, 1}, // no size at all: one pixel
    };
    for (const auto& c : cases) {
        const PixelSize s = OfferedRenderSize(c.w, c.h);
        EXPECT_EQ(s.width, c.offeredW) << c.w << "x" << c.h;
        EXPECT_EQ(s.height, c.offeredH) << c.w << "x" << c.h;
    }
}
