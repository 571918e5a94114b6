// The zoomed view: the 31 zoom levels and the zoom selector, the mapping of
// points, the rectangle the view draws, and the zoom tool's recentring.
#include "recording_window.h"

#include "document/editor_shell.h"
#include "document/scroll_box.h"
#include "document/zoom.h"
#include "raster/device/bitmap_device.h"
#include "support/pictures.h"

#include <gtest/gtest.h>

using namespace tapetra;
using namespace tapetra::test;

namespace {

struct Editor {
    RecordingWindow window;
    MemorySettings settings;
    EditorShell shell{window, settings, "/tmp/"};
    TMDIChild& frame = shell.Frame();

    // A picture of w x h, shown in a scroll box of view x view pixels.
    Editor(int w, int h, int viewW, int viewH)
    {
        shell.NewWindow(PositionPicture(w, h), "NONAME");
        frame.ScrollBox1.SetSize(viewW, viewH, viewW, viewH);
    }
    void click(int x, int y, MouseButton b = MouseButton::Left)
    {
        frame.PaintBox1MouseDown({b, 0, x, y});
        frame.PaintBox1MouseUp({b, 0, x, y});
    }
};

} // namespace

TEST(Zoom, TheZoomSelectorListsTheThirtyOneLevelsFromSixteenToOneToOneToSixteen)
{
    std::vector<std::string> expected;
    for (int n = 16; n >= 1; --n)
        expected.push_back(std::to_string(n) + ":1");
    for (int d = 2; d <= 16; ++d)
        expected.push_back("1:" + std::to_string(d));
    ASSERT_EQ(expected.size(), static_cast<std::size_t>(kZoomBoxCount));
    EditorControls controls;
    EXPECT_EQ(controls.ZoomBox.Entries(), expected);
    EXPECT_EQ(controls.ZoomBox.Text(), "1:1");
    for (int i = 0; i < kZoomBoxCount; ++i) {
        Zoom z;
        ASSERT_TRUE(ParseZoom(expected[static_cast<std::size_t>(i)], z));
        EXPECT_EQ(ZoomFromIndex(i), z) << i;
        EXPECT_EQ(ZoomBoxIndex(z), i) << i;
    }
    EXPECT_EQ(ZoomBoxIndex({4, 1}), 12);
    EXPECT_EQ(ZoomBoxIndex({1, 3}), 17);
    Zoom z;
    for (const char* bad : {"0:1", "17:1", "2:2", "1:0", "4", "4:1x", ":"})
        EXPECT_FALSE(ParseZoom(bad, z)) << bad;
}

TEST(Zoom, StepsRunThroughEveryLevelAndStopAtBothEnds)
{
    Zoom z{1, 16};
    EXPECT_EQ(ZoomedOut(z), z);
    std::vector<std::string> seen{ZoomText(z)};
    for (int i = 0; i < 30; ++i) {
        z = ZoomedIn(z);
        seen.push_back(ZoomText(z));
    }
    EXPECT_EQ(z, (Zoom{16, 1}));
    EXPECT_EQ(ZoomedIn(z), z);
    EXPECT_EQ(seen[15], "1:1");
    EXPECT_EQ(seen[16], "2:1");
    for (int i = 0; i < 30; ++i)
        z = ZoomedOut(z);
    EXPECT_EQ(z, (Zoom{1, 16}));
}

TEST(Zoom, MenuZoomSizesThePaintBoxAndSelectsTheZoomBoxEntry)
{
    Editor e(200, 100, 400, 300);
    EXPECT_FALSE(e.shell.Menus().Enabled("Nichtvergrert111")); // at 1:1
    EXPECT_EQ(e.shell.MenuItemClick("N411"), MenuResult::Done);
    EXPECT_EQ(e.shell.Controls().ZoomBox.Index(), 12);
    EXPECT_EQ(e.shell.Controls().ZoomBox.Text(), "4:1");
    EXPECT_EQ(e.frame.ScrollBox1.rangeX, 800);
    EXPECT_EQ(e.frame.ScrollBox1.rangeY, 400);
    EXPECT_TRUE(e.shell.Menus().Enabled("Nichtvergrert111"));
    EXPECT_EQ(e.shell.CaptionText(), "Tapetra: Pinselwerk - NONAME [4:1]");
    EXPECT_EQ(e.shell.MenuItemClick("N131"), MenuResult::Done);
    EXPECT_EQ(e.shell.Controls().ZoomBox.Index(), 17);
    EXPECT_EQ(e.frame.ScrollBox1.rangeX, 66);
    EXPECT_EQ(e.frame.ScrollBox1.rangeY, 33);
    // The zoom selector runs the same command.
    ASSERT_TRUE(e.shell.SetControl("ZoomBox", "2:1", nullptr));
    EXPECT_EQ(e.frame.CurrentZoom(), (Zoom{2, 1}));
    EXPECT_EQ(e.frame.ScrollBox1.rangeX, 400);
    EXPECT_EQ(e.shell.MenuItemClick("Nichtvergrert111"), MenuResult::Done);
    EXPECT_EQ(e.frame.CurrentZoom(), (Zoom{1, 1}));
}

TEST(Zoom, ZoomingWhileTheRightHalfShowsCentresAtMostOnThePictureMiddle)
{
    Editor e(2000, 1000, 400, 300);
    e.frame.ScrollBox1.SetPosX(1600); // the right edge shows
    e.shell.SetZoom(2, 1);
    // The middle of the view (1800) is limited to the picture's middle (1000).
    EXPECT_EQ(e.frame.ScrollBox1.posX, 1000 * 2 - 200);
}

TEST(ZoomTool, AClickZoomsOneStepAndCentresTheClickedPoint)
{
    Editor e(1000, 800, 400, 300);
    e.click(500, 400);
    EXPECT_EQ(e.frame.CurrentZoom(), (Zoom{2, 1}));
    EXPECT_EQ(e.frame.ScrollBox1.posX, 1000 - 200);
    EXPECT_EQ(e.frame.ScrollBox1.posY, 800 - 150);
    EXPECT_EQ(e.shell.Controls().ZoomBox.Text(), "2:1");
    EXPECT_EQ(e.shell.CaptionText(), "Tapetra: Pinselwerk - NONAME [2:1]");
    // A right click zooms out again around the picture point under it.
    e.click(1000, 800, MouseButton::Right);
    EXPECT_EQ(e.frame.CurrentZoom(), (Zoom{1, 1}));
    EXPECT_EQ(e.frame.ScrollBox1.posX, 500 - 200);
    EXPECT_EQ(e.frame.ScrollBox1.posY, 400 - 150);
    // Other buttons do nothing; nothing of this is a change of the document.
    e.click(10, 10, MouseButton::Middle);
    EXPECT_EQ(e.frame.CurrentZoom(), (Zoom{1, 1}));
    EXPECT_EQ(e.frame.UndoCount(), 0);
    EXPECT_FALSE(e.frame.Modified);
}

TEST(ZoomTool, AtTheEndsTheZoomStaysButTheViewStillCentresOnThePoint)
{
    Editor e(300, 200, 400, 300);
    e.shell.SetZoom(16, 1);
    e.frame.ScrollBox1.SetPosX(0);
    e.frame.ScrollBox1.SetPosY(0);
    e.click(16 * 100, 16 * 50);
    EXPECT_EQ(e.frame.CurrentZoom(), (Zoom{16, 1}));
    EXPECT_EQ(e.frame.ScrollBox1.posX, 1600 - 200);
    EXPECT_EQ(e.frame.ScrollBox1.posY, 800 - 150);

    Editor out(3000, 2000, 20, 16);
    out.shell.SetZoom(1, 16);
    out.frame.ScrollBox1.SetPosX(0);
    out.frame.ScrollBox1.SetPosY(0);
    out.click(150, 100, MouseButton::Right); // picture point (2400, 1600)
    EXPECT_EQ(out.frame.CurrentZoom(), (Zoom{1, 16}));
    EXPECT_EQ(out.frame.ScrollBox1.posX, 150 - 10);
    EXPECT_EQ(out.frame.ScrollBox1.posY, 100 - 8);
}

TEST(ZoomTool, NearTheBottomEdgeEachPositionIsLimitedOnItsOwn)
{
    Editor e(1000, 800, 400, 300);
    e.click(500, 790);
    const ScrollBox& box = e.frame.ScrollBox1;
    EXPECT_EQ(box.posX, 1000 - 200); // its own target
    EXPECT_LE(box.posY, box.rangeY - 1);
    EXPECT_EQ(box.posY, box.rangeY - box.clientHeight); // as far down as can be shown
}

TEST(View, TheDrawnRectangleIsTheVisiblePartWidenedToWholeZoomedPixels)
{
    ScrollBox box;
    box.SetSize(100, 50, 100, 50);
    box.SetRange(1000, 1000);
    box.SetPosX(7);
    box.SetPosY(5);
    // At 3:1 the first whole pixels start at 6 and 3; the widths grow by the
    // part of a pixel cut off on the left and the top and are rounded up.
    const DrawRect r = VisiblePictureRect(box, {3, 1}, 40);
    EXPECT_EQ(r, (DrawRect{6, 3, 102, 54, 2, 40 - 18 - 1, 34, 18}));
    // At 1:4 every screen pixel is four picture pixels.
    const DrawRect s = VisiblePictureRect(box, {1, 4}, 4000);
    EXPECT_EQ(s, (DrawRect{7, 5, 100, 50, 28, 4000 - 200 - 20, 400, 200}));
}

TEST(View, ZoomedPixelsAreDrawnSharpAndOnlyTheExposedPartIsTouched)
{
    Editor e(30, 20, 40, 24);
    e.shell.SetZoom(4, 1);
    e.frame.ScrollBox1.SetPosX(9);
    e.frame.ScrollBox1.SetPosY(6);
    // The paint box as a page: device coordinates are paint-box coordinates.
    const COLORREF grey = RGB(1, 2, 3);
    TDib page = MakePicture(120, 80, 24, [&](int, int) { return grey; });
    BitmapDevice dc(page);
    dc.SetClipBox(Rect{9, 6, 9 + 20, 6 + 24}); // the left half of what shows was exposed
    e.frame.DrawView(dc);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 120; ++x) {
            const bool exposed = x >= 9 && x < 29 && y >= 6 && y < 30;
            const COLORREF want = exposed ? RGB(x / 4, y / 4, 77) : grey;
            ASSERT_EQ(getpixel(page, x, y), want) << x << "," << y;
        }

    // At 1:2 each screen pixel shows one picture pixel of every 2 x 2.
    e.shell.SetZoom(1, 2);
    e.frame.ScrollBox1.SetPosX(0);
    e.frame.ScrollBox1.SetPosY(0);
    TDib small = MakePicture(15, 10, 24, [&](int, int) { return grey; });
    BitmapDevice dc2(small);
    e.frame.DrawView(dc2);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 15; ++x)
            ASSERT_EQ(getpixel(small, x, y), RGB(2 * x, 2 * y, 77)) << x << "," << y;
}
