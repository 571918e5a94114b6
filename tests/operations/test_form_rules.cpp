// The size and depth dialogs' rules without a window: the aspect coupling,
// the limits of the edits, the enabling of the depth buttons and the
// settings handed to the operations.
#include "operations/depth_form_rules.h"
#include "operations/size_form_rules.h"

#include "raster/picture/rastra.h"

#include <gtest/gtest.h>

using namespace tapetra;

namespace {

TEST(ResizeFormRules, AspectCouplingTruncatesAndDoesNotFeedBack)
{
    // 300 × 200: width 100 gives trunc(100 · 200 / 300) = 66, and the 66 set
    // there must not turn the width into trunc(66 · 300 / 200) = 99.
    ResizeFormRules rules(300, 200, 24, true, true);
    EXPECT_EQ(rules.Width(), 300);
    EXPECT_EQ(rules.Height(), 200);
    rules.SetWidth(100);
    EXPECT_EQ(rules.Width(), 100);
    EXPECT_EQ(rules.Height(), 66);
    rules.SetHeight(101);
    EXPECT_EQ(rules.Height(), 101);
    EXPECT_EQ(rules.Width(), 151); // trunc(101 · 300 / 200)
}

TEST(ResizeFormRules, WithoutAspectTheSidesAreFree)
{
    ResizeFormRules rules(300, 200, 24, false, true);
    rules.SetWidth(50);
    rules.SetHeight(400);
    EXPECT_EQ(rules.Width(), 50);
    EXPECT_EQ(rules.Height(), 400);
    // Checking the box applies the width rule.
    rules.SetKeepAspect(true);
    EXPECT_EQ(rules.Width(), 50);
    EXPECT_EQ(rules.Height(), 33);
}

TEST(ResizeFormRules, SidesStayInsideTheEditsRange)
{
    struct Case {
        int refW, refH, width, wantW, wantH;
    };
    const Case cases[] = {
        {32767, 1, 2, 2, 1},          // trunc(2 / 32767) = 0 is raised to 1
        {1, 32767, 2, 2, 32767},      // 65534 is lowered to 32767
        {10, 10, 0, 1, 1},            // width below the range
        {10, 10, 40000, 32767, 32767}, // width above it
    };
    for (const Case& c : cases) {
        ResizeFormRules rules(c.refW, c.refH, 24, true, true);
        rules.SetWidth(c.width);
        EXPECT_EQ(rules.Width(), c.wantW) << c.refW << "x" << c.refH << " width " << c.width;
        EXPECT_EQ(rules.Height(), c.wantH) << c.refW << "x" << c.refH << " width " << c.width;
    }
}

TEST(ResizeFormRules, InterpolationOnlyAbove8Bits)
{
    for (int bits : {1, 4, 8, 24}) {
        ResizeFormRules rules(10, 10, bits, true, true);
        EXPECT_EQ(rules.InterpolateEnabled(), bits > 8) << bits;
        EXPECT_EQ(rules.Choice().interpolate, bits > 8) << bits;
    }
    ResizeFormRules off(10, 10, 24, true, false);
    EXPECT_FALSE(off.Choice().interpolate);
}

TEST(DepthChangeList, EntriesAndDirection)
{
    EXPECT_EQ(DepthListIndex(1), 0);
    EXPECT_EQ(DepthListIndex(4), 1);
    EXPECT_EQ(DepthListIndex(8), 2);
    EXPECT_EQ(DepthListIndex(24), 3);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(DepthListIndex(DepthOfListIndex(i)), i);
    EXPECT_EQ(DepthChangeFor(24, 8), DepthChange::Down);
    EXPECT_EQ(DepthChangeFor(4, 24), DepthChange::Up);
    EXPECT_EQ(DepthChangeFor(8, 8), DepthChange::None);
}

TEST(DepthDownFormRules, EnablingBeforeShowing)
{
    struct Case {
        int n;
        bool palette, dither, windows;
        int colours;
    };
    const Case cases[] = {
        {1, false, false, false, 2},
        {4, true, false, false, 16},
        {8, true, false, true, 256}, // optimised palette chosen: no dithering
    };
    for (const Case& c : cases) {
        DepthDownFormRules rules(c.n);
        EXPECT_EQ(rules.PaletteEnabled(), c.palette) << c.n;
        EXPECT_EQ(rules.DitherEnabled(), c.dither) << c.n;
        EXPECT_EQ(rules.WindowsColoursEnabled(), c.windows) << c.n;
        EXPECT_EQ(rules.Colours(), c.colours) << c.n;
        EXPECT_TRUE(rules.Optimized()) << c.n;
        EXPECT_EQ(rules.Method(), DepthMethod::FloydSteinberg) << c.n;
    }
}

TEST(DepthDownFormRules, PaletteClicksAt8Bits)
{
    DepthDownFormRules rules(8);
    rules.ChooseMethod(DepthMethod::Ordered); // not offered with the optimised palette
    EXPECT_EQ(rules.Method(), DepthMethod::FloydSteinberg);

    rules.ChoosePalette(false);
    EXPECT_TRUE(rules.DitherEnabled());
    EXPECT_FALSE(rules.WindowsColoursEnabled());
    rules.ChooseMethod(DepthMethod::Ordered);
    EXPECT_EQ(rules.Method(), DepthMethod::Ordered);
    DepthDownSettings s = rules.Settings();
    EXPECT_EQ(s.depth, 8);
    EXPECT_FALSE(s.optimized);
    EXPECT_EQ(s.method, DepthMethod::Ordered);
    EXPECT_FALSE(s.windowsColours); // disabled with the standard palette

    // Back to the optimised palette: the chosen dithering gives way.
    rules.ChoosePalette(true);
    EXPECT_FALSE(rules.DitherEnabled());
    EXPECT_TRUE(rules.WindowsColoursEnabled());
    EXPECT_EQ(rules.Method(), DepthMethod::FloydSteinberg);
    s = rules.Settings();
    EXPECT_TRUE(s.optimized);
    EXPECT_TRUE(s.windowsColours);

    rules.SetWindowsColours(false);
    rules.ChooseMethod(DepthMethod::Nearest);
    s = rules.Settings();
    EXPECT_FALSE(s.windowsColours);
    EXPECT_EQ(s.method, DepthMethod::Nearest);
}

TEST(DepthDownFormRules, SettingsConvertAPicture)
{
    // The settings the dialog hands on are accepted by DepthDownTo for every
    // depth and both palettes: 24 bits lowered to n bits.
    for (int n : {1, 4, 8}) {
        for (bool optimized : {true, false}) {
            DepthDownFormRules rules(n);
            rules.ChoosePalette(optimized);
            if (rules.DitherEnabled())
                rules.ChooseMethod(DepthMethod::Ordered);
            TDib dib;
            newdib(dib, 5, 3, 24, nullptr, 0);
            EXPECT_EQ(DepthDownTo(dib, rules.Settings()), OpStatus::Done) << n << " " << optimized;
            EXPECT_EQ(DibBitCount(dib), n);
        }
    }
}

} // namespace
