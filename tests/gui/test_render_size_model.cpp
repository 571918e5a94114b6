// The vector import dialog's model: its two fields follow each other by the
// drawing's aspect ratio, within their range, without echoes.
#include "wizard/render_size_form.h"

#include <gtest/gtest.h>

using namespace tapetra;

TEST(RenderSize, WidthAndHeightFollowEachOtherByTheAspectRatio)
{
    RenderSizeModel m;
    m.SetSourceSize(800, 600);
    EXPECT_EQ(m.BreitEdit.Value(), 800);
    EXPECT_EQ(m.HochEdit.Value(), 600);
    m.BreitEdit.SetValue(400);
    EXPECT_EQ(m.HochEdit.Value(), 300);
    m.HochEdit.SetValue(150);
    EXPECT_EQ(m.BreitEdit.Value(), 200);
    m.BreitEdit.SetValue(401); // trunc(401 * 600 / 800) = trunc(300.75)
    EXPECT_EQ(m.HochEdit.Value(), 300);
    m.BreitEdit.SetValue(1); // trunc(0.75) = 0, held at the lower limit
    EXPECT_EQ(m.HochEdit.Value(), 1);
}

TEST(RenderSize, GuardNeverSwallowsTheNextChange)
{
    // A write to the other field that changes nothing must not leave the
    // guard set, or the user's next entry would be lost.
    RenderSizeModel m;
    m.SetSourceSize(800, 600);
    m.BreitEdit.SetValue(400);     // height 300
    m.BreitEdit.SetValue(401);     // height stays 300: no echo comes back
    m.HochEdit.SetValue(60);       // the user's next change
    EXPECT_EQ(m.BreitEdit.Value(), 80);
}

TEST(RenderSize, LargerAndSmallerByTenPercent)
{
    const struct {
        int width;
        bool larger;
        int expected;
    } cases[] = {
        {5, true, 6},       // trunc(5.5) = 5 equals the old width: one more
        {1, true, 2},       // trunc(1.1) = 1
        {10, true, 11},     {100, true, 110},   {32767, true, 32767}, // held at the upper limit
        {1, false, 1},      // trunc(0.9) = 0, held at the lower limit
        {11, false, 10},    {110, false, 99}, // 110 / 1.1 comes out a hair below 100
        {5, false, 4},
    };
    for (const auto& c : cases) {
        RenderSizeModel m;
        m.SetSourceSize(32767, 32767);
        m.BreitEdit.SetValue(c.width);
        if (c.larger)
            m.SpeedButton1Click();
        else
            m.SpeedButton2Click();
        EXPECT_EQ(m.BreitEdit.Value(), c.expected) << c.width << (c.larger ? " larger" : " smaller");
        EXPECT_EQ(m.HochEdit.Value(), c.expected) << "the height follows the width";
    }
}

TEST(RenderSize, DrawingsBeyondThePictureLimitKeepTheirAspect)
{
    const struct {
        std::int64_t w, h, fieldW, fieldH;
    } cases[] = {
        {40000, 20000, 32767, 16383},
        {20000, 40000, 16383, 32767},
        {100000, 1, 32767, 1},
        {32767, 32767, 32767, 32767},
        {1, 1, 1, 1},
    };
    for (const auto& c : cases) {
        RenderSizeModel m;
        m.SetSourceSize(c.w, c.h);
        EXPECT_EQ(m.BreitEdit.Value(), c.fieldW) << c.w << "x" << c.h;
        EXPECT_EQ(m.HochEdit.Value(), c.fieldH) << c.w << "x" << c.h;
    }
}

TEST(RenderSize, ReopeningWithTheSameWidthStillSetsTheHeight)
{
    RenderSizeModel m;
    m.SetSourceSize(800, 600);
    m.SetSourceSize(800, 300); // width unchanged: no coupling runs from it
    EXPECT_EQ(m.BreitEdit.Value(), 800);
    EXPECT_EQ(m.HochEdit.Value(), 300);
}
