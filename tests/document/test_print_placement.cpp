// Printing the editor's picture on one page: size and place, the preview's
// page rectangle and the coupling of the two percentages.
#include "document/print_placement.h"

#include <gtest/gtest.h>

using namespace tapetra;

TEST(PrintPlacement, FullPageKeepingTheAspectAndCentred)
{
    const Rect r = PlacePicture(PrintChoice{}, 4000, 6000, 400, 200);
    EXPECT_EQ(r, (Rect{0, 2000, 4000, 4000}));
    // A tall picture fills the height.
    EXPECT_EQ(PlacePicture(PrintChoice{}, 4000, 6000, 100, 300), (Rect{1000, 0, 3000, 6000}));
    // Without the aspect the whole page.
    PrintChoice stretch;
    stretch.keepAspect = false;
    EXPECT_EQ(PlacePicture(stretch, 4000, 6000, 100, 300), (Rect{0, 0, 4000, 6000}));
    // Not centred: at the top-left corner.
    PrintChoice corner;
    corner.centre = false;
    EXPECT_EQ(PlacePicture(corner, 4000, 6000, 400, 200), (Rect{0, 0, 4000, 2000}));
}

TEST(PrintPlacement, UserDefinedPercentagesRoundHalvesToEven)
{
    PrintChoice c;
    c.useFull = false;
    c.centre = false;
    EXPECT_EQ(PlacePicture(c, 4000, 6000, 100, 100), (Rect{0, 0, 2000, 3000})); // the top-left quarter
    c.breit = 25;
    c.hoch = 50;
    EXPECT_EQ(PlacePicture(c, 10, 7, 1, 1), (Rect{0, 0, 2, 4})); // 2.5 → 2, 3.5 → 4
    c.centre = true;
    EXPECT_EQ(PlacePicture(c, 10, 7, 1, 1), (Rect{4, 1, 6, 5}));
}

TEST(PrintPlacement, ThePreviewPageFitsTheBox)
{
    EXPECT_EQ(PreviewPage(190, 190, 6000, 4000), (Rect{0, 32, 190, 32 + 126})); // landscape: as wide as the box
    EXPECT_EQ(PreviewPage(190, 190, 4000, 6000), (Rect{32, 0, 32 + 126, 190}));
}

TEST(PrintPercentages, TheHeightFollowsTheWidthWhileTheAspectIsKept)
{
    PrintPercentages p(100, 100, 4000, 6000);
    p.BreitEditChange(60);
    EXPECT_EQ(p.Choice().hoch, 40);
    EXPECT_EQ(p.Choice().breit, 60);
    p.HochEditChange(20);
    EXPECT_EQ(p.Choice().breit, 30);

    // 100 % wide would need 200 % high: the height stops at 100 and the width follows.
    PrintPercentages tall(100, 300, 4000, 6000);
    tall.BreitEditChange(100);
    EXPECT_EQ(tall.Choice().hoch, 100);
    EXPECT_EQ(tall.Choice().breit, 50);

    // Without the aspect the fields are free.
    PrintPercentages free(100, 300, 4000, 6000);
    free.Choice().keepAspect = false;
    free.BreitEditChange(100);
    EXPECT_EQ(free.Choice().hoch, 50);
    EXPECT_EQ(free.Choice().breit, 100);
}
