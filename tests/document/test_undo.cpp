// The undo store and the caption: three steps at most, each a private copy;
// undo restores the picture, its size and the selection; the caption shows
// the name, the "*" of a changed document and the zoom.
#include "editor_fixture.h"

#include "document/undo_store.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace tapetra;
using namespace tapetra::test;

namespace {

// One change: an undo step, then the pixel (0, 0) set to `value`.
void change(TMDIChild& frame, std::uint32_t value)
{
    frame.SaveForUndo();
    setpixel(frame.Dib, 0, 0, value);
}

} // namespace

TEST(Caption, NameStarAndZoom)
{
    EditorFixture e(PositionPicture(20, 10));
    EXPECT_EQ(e.shell.CaptionText(), "Tapetra: Pinselwerk - NONAME [1:1]");
    change(e.frame, 1);
    EXPECT_EQ(e.shell.CaptionText(), "Tapetra: Pinselwerk - NONAME* [1:1]");
    e.shell.SetZoom(1, 5);
    EXPECT_EQ(e.shell.CaptionText(), "Tapetra: Pinselwerk - NONAME* [1:5]");
    // A new picture is unchanged and 1:1 again.
    e.shell.NewWindow(PositionPicture(5, 5), "NONAME");
    EXPECT_EQ(e.shell.CaptionText(), "Tapetra: Pinselwerk - NONAME [1:1]");
}

TEST(Undo, AFourthChangeDropsTheOldestStep)
{
    EditorFixture e(PositionPicture(8, 8));
    const std::uint32_t original = getpixel(e.frame.Dib, 0, 0);
    for (std::uint32_t v = 1; v <= 4; ++v)
        change(e.frame, v);
    EXPECT_EQ(e.frame.UndoCount(), 3);
    for (int i = 0; i < 3; ++i)
        e.shell.Rckgngig1Click();
    EXPECT_EQ(getpixel(e.frame.Dib, 0, 0), 1u); // the state after the first change
    EXPECT_NE(getpixel(e.frame.Dib, 0, 0), original);
    EXPECT_EQ(e.frame.UndoCount(), 0);
    EXPECT_FALSE(e.shell.Menus().Enabled("Rckgngig1"));
    // A fourth undo does nothing.
    e.shell.Rckgngig1Click();
    EXPECT_EQ(getpixel(e.frame.Dib, 0, 0), 1u);
    // The document stays changed until it is saved.
    EXPECT_TRUE(e.frame.Modified);
}

TEST(Undo, StepsHoldPrivateCopies)
{
    TDib source = MakePicture(5, 3, 8, [](int x, int y) { return static_cast<std::uint32_t>(x + 10 * y); });
    source.Info->bmiColors[7] = RGBQUAD{1, 2, 3, 0};
    SyncLogPalFromColorTable(source);
    TDib copy = MakeDIBCopy(source);
    ASSERT_NE(copy.Bits, nullptr);
    EXPECT_NE(copy.Bits, source.Bits);
    EXPECT_EQ(std::memcmp(copy.Bits, source.Bits, DibImageSize(source)), 0);
    EXPECT_EQ(copy.LogPal.palPalEntry[7].peRed, 3);
    setpixel(copy, 0, 0, 99);
    EXPECT_EQ(getpixel(source, 0, 0), 0u);
    EXPECT_EQ(MakeDIBCopy(TDib{}).Bits, nullptr);

    // The live picture changes after a step without changing the step.
    EditorFixture e(PositionPicture(4, 4));
    e.frame.SaveForUndo();
    setpixel(e.frame.Dib, 1, 1, RGB(9, 9, 9));
    EXPECT_EQ(getpixel(e.frame.UndoSteps.Step(1).picture, 1, 1), RGB(1, 1, 77));
}

TEST(Undo, UndoingASizeChangeRestoresTheSizeThePaintBoxAndAMaskOfThatSize)
{
    EditorFixture e(PositionPicture(40, 30));
    e.shell.SetZoom(2, 1);
    e.frame.SaveForUndo();
    // A size change as the geometry commands make it.
    e.frame.Dib = PositionPicture(90, 70);
    ASSERT_TRUE(e.frame.MakeEmptySelection());
    e.frame.SizePaintBox();
    EXPECT_EQ(e.frame.ScrollBox1.rangeX, 180);

    e.shell.Rckgngig1Click();
    EXPECT_EQ(DibWidth(e.frame.Dib), 40);
    EXPECT_EQ(DibHeight(e.frame.Dib), 30);
    EXPECT_EQ(e.frame.ScrollBox1.rangeX, 80);
    EXPECT_EQ(e.frame.ScrollBox1.rangeY, 60);
    EXPECT_EQ(DibWidth(e.frame.SelDib), 40);
    EXPECT_EQ(DibHeight(e.frame.SelDib), 30);
    EXPECT_FALSE(e.frame.HasSelection);
    EXPECT_EQ(e.shell.Controls().ZoomBox.Text(), "2:1");
}

TEST(Undo, TheSelectionComesBackWithItsStep)
{
    EditorFixture e(PositionPicture(16, 8));
    setpixel(e.frame.SelDib, 3, 2, 1);
    setpixel(e.frame.SelDib, 4, 2, 1);
    e.frame.UpdateSelddib();
    ASSERT_TRUE(e.frame.HasSelection);
    e.frame.SaveForUndo();
    std::memset(e.frame.SelDib.Bits, 0, DibImageSize(e.frame.SelDib));
    e.frame.UpdateSelddib();
    ASSERT_FALSE(e.frame.HasSelection);

    e.shell.Rckgngig1Click();
    EXPECT_TRUE(e.frame.HasSelection);
    EXPECT_TRUE(e.frame.IsSelected({3, 2}));
    EXPECT_TRUE(e.frame.IsSelected({4, 2}));
    EXPECT_FALSE(e.frame.IsSelected({5, 2}));
    EXPECT_EQ(e.frame.SelMinX, 3);
    EXPECT_EQ(e.frame.SelMaxX, 4);
    EXPECT_EQ(e.frame.SelMinY, 2);
    EXPECT_EQ(e.frame.SelMaxY, 2);
}

TEST(Undo, AnEmptyStoreChangesNothingButTheMenus)
{
    EditorFixture e(PositionPicture(4, 4));
    const int repaints = e.window.repaints;
    e.shell.Rckgngig1Click();
    EXPECT_EQ(e.window.repaints, repaints);
    EXPECT_EQ(getpixel(e.frame.Dib, 2, 3), RGB(2, 3, 77));
    EXPECT_FALSE(e.frame.Modified);
}

TEST(Undo, ANewPictureEmptiesTheStore)
{
    EditorFixture e(PositionPicture(4, 4));
    change(e.frame, 5);
    change(e.frame, 6);
    e.shell.NewWindow(PositionPicture(6, 6), "x");
    EXPECT_EQ(e.frame.UndoCount(), 0);
    EXPECT_FALSE(e.frame.Modified);
    EXPECT_FALSE(e.shell.Menus().Enabled("Rckgngig1"));
}
