/*
 * Checks the sheet-image side of the poster. The page number edit is clamped to the sheet count,
 * PageImageSize scales the paper by the quality, RenderPageImage picks its sheet by print order,
 * and SaveSheetImage writes the file and reports through message boxes. Each test builds its own
 * PosterFixture; RecordingMessages captures the messages, and TempDir holds the written files.
 */
#include "poster/sheet_composition.h"
#include "poster/sheet_export.h"
#include "poster_fixture.h"
#include "raster/files/dibfile.h"
#include "support/files.h"
#include "support/recording_messages.h"

#include <gtest/gtest.h>

using namespace tapetra;
using namespace tapetra::test;

TEST(SheetExport, PageNumberIsLoweredToTheNumberOfSheets)
{
    PosterFixture f(Page(4800, 6800));
    int repaints = 0;
    f.layout.OnPageViewChanged = [&] { ++repaints; };
    f.layout.NotVerzCheck.SetChecked(false);
    f.layout.BreitEd.SetValue(3);
    f.layout.HochEd.SetValue(2);
    // Three columns by two rows give six sheets, so 9 is lowered to 6 and the repaint callback
    // fires.
    f.layout.thepageed.SetValue(9);
    EXPECT_EQ(f.layout.thepageed.Value(), 6);
    EXPECT_GE(repaints, 1);
    f.layout.thepageed.SetValue(0);
    EXPECT_EQ(f.layout.thepageed.Value(), 1); // the edit's own lower bound
}

TEST(SheetExport, ImageSizeFollowsTheQualityAndThePrintOrder)
{
    PosterFixture f(Page(4800, 6800, 600));
    // The quality 96.9 is truncated to 96: 4800 * 96 / 600 = 768, and 6800 * 96 / 600 = 1088.
    EXPECT_EQ(PageImageSize(MakePosterPlan(f.layout), 96.9).cx, 768); // Trunc(96) * 4800 / 600
    EXPECT_EQ(PageImageSize(MakePosterPlan(f.layout), 96.9).cy, 1088);
    f.layout.TakeOverPicture(MakePicture(60, 40, 24, [](int x, int) { return RGB(4 * x, 0, 0); }));
    f.layout.NotVerzCheck.SetChecked(false);
    f.layout.BreitEd.SetValue(3);
    f.layout.HochEd.SetValue(2);
    // Sheet 2 is column 1 row-wise and column 0 (second row) column-wise. The
    // sheets share out 59 of the 60 columns (the last column's glue strip shows
    // the rest), 19 each: column 1 starts at picture column 19.
    const TDib rowWise = RenderPageImage(UpdatedPosterPlan(f.layout), 30, 2);
    f.layout.PrintOrder.SetChecked(1, true);
    const TDib columnWise = RenderPageImage(UpdatedPosterPlan(f.layout), 30, 2);
    ASSERT_NE(rowWise.Bits, nullptr);
    // The picture's red is 4 * x, so column 19 gives 76. Column-wise, sheet 2 is column 0, whose
    // first pixel is red 0.
    EXPECT_EQ(GetRValue(getpixel(rowWise, 2, 2)), 4 * 19);
    EXPECT_EQ(GetRValue(getpixel(columnWise, 2, 2)), 0);
}

TEST(SheetExport, SavesUnderExactlyTheChosenNameWithItsMessages)
{
    PosterFixture f(Page(480, 680, 60));
    TempDir dir;
    RecordingMessages messages;
    f.layout.QualiED.SetValue(30);
    ASSERT_TRUE(SaveSheetImage(f.layout, dir / "sheet"));
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"sheet"});
    TDib back;
    OpenDib(back, dir / "sheet", kFileTypeAuto);
    ASSERT_NE(back.Bits, nullptr);
    // At quality 30 on 60 dpi paper: 480 * 30 / 60 = 240 and 680 * 30 / 60 = 340.
    EXPECT_EQ(DibWidth(back), 240);
    EXPECT_EQ(DibHeight(back), 340);
    // The name has no extension, yet the file still starts with the bitmap signature.
    EXPECT_EQ(ReadBytes(dir / "sheet")[0], 'B');
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "Bild wurde erfolgreich gespeichert!");
    EXPECT_EQ(messages.shown[0].caption, "Ok");
    EXPECT_EQ(messages.shown[0].icon, MsgIcon::Information);

    // A page image too large to make: the button's error and no file.
    f.layout.QualiED.SetValue(2880);
    PosterFixture huge(Page(32000, 32000, 10));
    // 32000 pixels at 10 dpi raised to quality 2880 would make the page image 9,216,000 pixels
    // wide, so it cannot be made.
    huge.layout.QualiED.SetValue(2880);
    EXPECT_FALSE(SaveSheetImage(huge.layout, dir / "huge.bmp"));
    EXPECT_EQ(messages.shown.back().text,
              "Konnte Bitmap nicht erstellen. Sie müssen eine niedrigere Qualität auswählen!");
    EXPECT_EQ(messages.shown.back().icon, MsgIcon::Error);
    EXPECT_FALSE(std::filesystem::exists(dir / "huge.bmp"));
}
