// The thumbnail grid: geometry, hit test, the arrow keys, the status text,
// and its painting checked pixel by pixel on the software device.
#include "browser_fixture.h"

#include "browser/grid_geometry.h"
#include "browser/grid_paint.h"
#include "browser/thumbnail.h"
#include "raster/device/bitmap_device.h"
#include "raster/picture/rastra.h"
#include "support/pictures.h"

using namespace tapetra;
using namespace tapetra::test;

TEST(Grid, ColumnsRowsAndHeight)
{
    // Columns are the width divided by 90, never fewer than one: 269 / 90 = 2 and 270 / 90 = 3.
    EXPECT_EQ(GridColumns(0), 1);
    EXPECT_EQ(GridColumns(89), 1);
    EXPECT_EQ(GridColumns(180), 2);
    EXPECT_EQ(GridColumns(269), 2);
    EXPECT_EQ(GridColumns(270), 3);
    // (count div c) x 110 + 110: a full last row still gets one more.
    EXPECT_EQ(GridHeight(0, 2), 110);
    // 3 entries in 2 columns make 3 / 2 = 1 full row, so 1 x 110 + 110 = 220; 4 entries give 2 x
    // 110 + 110 = 330.
    EXPECT_EQ(GridHeight(3, 2), 220);
    EXPECT_EQ(GridHeight(4, 2), 330);
    // Entry 4 of three columns sits in row 1, column 1, so its cell starts at 1 x 90 and 1 x 110.
    EXPECT_EQ(CellOrigin(4, 3).x, 90);
    EXPECT_EQ(CellOrigin(4, 3).y, 110);
    // The frame starts 2 pixels into the cell at the top and left.
    EXPECT_EQ(CellFrame(0, 3), (Rect{2, 2, 89, 109}));
}

TEST(Grid, AClickSelectsTheEntryWhoseFrameHoldsThePoint)
{
    // Entries count from 0 here, and only points inside a frame hit: x 2..88 and y 2..108 in the
    // first cell, so 1, 89 and 109 miss.
    const struct {
        int x, y, expected;
    } cases[] = {
        {2, 2, 0},    {88, 108, 0},  {1, 50, -1},  {89, 50, -1}, {50, 109, -1},
        {92, 5, 1},   {180, 5, -1},  {45, 115, 2}, {135, 160, 3}, {45, 225, 4},
        {135, 225, -1}, // a sixth cell that does not exist
        {-5, 5, -1},
    };
    // (135, 225) would be entry 5, in row 2 and column 1, but only five entries exist, so it gives
    // -1 like a point outside every frame.
    for (const auto& c : cases)
        EXPECT_EQ(EntryAt(c.x, c.y, 2, 5), c.expected) << c.x << "," << c.y;
}

TEST(Grid, ArrowKeysOnFiveThumbnailsInTwoColumns)
{
    // Selections count from 1 to the entry count. Up and Down move by the column count and stay
    // put when that would leave the range. Left and Right move by one, so 4 Right crosses into the
    // next row as 5.
    const struct {
        int selected;
        GridKey key;
        int expected;
    } cases[] = {
        {5, GridKey::Down, 5},  {5, GridKey::Up, 3},    {1, GridKey::Left, 1}, {1, GridKey::Up, 1},
        {1, GridKey::Right, 2}, {5, GridKey::Right, 5}, {4, GridKey::Down, 4}, {3, GridKey::Down, 5},
        {2, GridKey::Up, 2},    {3, GridKey::Up, 1},    {2, GridKey::Left, 1}, {4, GridKey::Right, 5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MoveSelection(c.selected, 5, 2, c.key), c.expected)
            << c.selected << " key " << static_cast<int>(c.key);
    // With no entries, the selection comes back as it was.
    EXPECT_EQ(MoveSelection(1, 0, 2, GridKey::Right), 1);
}

TEST(Grid, DisplaySizeAndPlaceInTheCell)
{
    EXPECT_EQ(DisplaySize(80, 40).cx, 80);
    EXPECT_EQ(DisplaySize(80, 40).cy, 40);
    EXPECT_EQ(DisplaySize(40, 80).cx, 40);
    EXPECT_EQ(DisplaySize(40, 80).cy, 80);
    // ThumbPlace counts from 0 and centres the thumbnail in an 80 x 80 box 5 pixels into the cell:
    // cell 1 starts at x 90, giving 95..175, and its 40 rows start at 5 + 20 = 25.
    EXPECT_EQ(ThumbPlace(1, 2, 80, 40), (Rect{95, 25, 175, 65}));
    EXPECT_EQ(ThumbPlace(2, 2, 40, 80), (Rect{25, 115, 65, 195}));
}

TEST(Grid, StatusTexts)
{
    const ThumbInfo info{24, 80, 40, 1000, 500, 16777216, 1464, 7};
    // The text takes the picture's width, height, colour count (2 to the 24th at 24 bits) and
    // KByte, then the selection number and the entry count.
    EXPECT_EQ(SelectionText(&info, 1, 1), "Thumbnail: 1000 x 500 x 16777216 - 1464 KByte  (1 von 1)");
    EXPECT_EQ(SelectionText(&info, 2, 7), "Thumbnail: 1000 x 500 x 16777216 - 1464 KByte  (2 von 7)");
    EXPECT_EQ(SelectionText(nullptr, 1, 0), "Bild: keins   ");
}

TEST(Grid, PaintsFramesSelectionThumbnailsAndNames)
{
    // Two entries side by side; the second selected.
    std::vector<BrowserEntry> entries(2);
    entries[0].name = "wide.bmp";
    entries[0].thumb = MakePicture(80, 40, 24, [](int, int) { return RGB(255, 0, 0); });
    entries[1].name = "tall.bmp";
    entries[1].thumb = MakePicture(40, 80, 24, [](int, int) { return RGB(0, 160, 0); });
    TDib page;
    newdib(page, 200, 120, 24, nullptr, 0);
    BitmapDevice dc(page);
    dc.FillRect({0, 0, 200, 120}, Brush::Solid(RGB(1, 2, 3)));
    // Selection 2 with 2 columns, painting the whole page; the background colour marks whatever
    // painting leaves alone.
    PaintGrid(dc, entries, 2, 2, {0, 0, 200, 120});

    const COLORREF white = RGB(255, 255, 255), grey = RGB(128, 128, 128), silver = RGB(192, 192, 192),
                   blue = RGB(0, 0, 255), back = RGB(1, 2, 3);
    const struct {
        int x, y;
        COLORREF expected;
        const char* what;
    } pixels[] = {
        {2, 2, white, "frame top-left"},     {50, 2, white, "frame top"},       {2, 60, white, "frame left"},
        {88, 60, grey, "frame right"},       {50, 108, grey, "frame bottom"},   {88, 2, grey, "frame corner"},
        {1, 1, back, "outside the frame"},   {89, 50, back, "between cells"},   {3, 3, silver, "cell"},
        {45, 24, silver, "above the thumb"}, {5, 25, RGB(255, 0, 0), "thumbnail"},      {84, 64, RGB(255, 0, 0), "thumbnail end"},
        {45, 65, silver, "below the thumb"}, {93, 3, blue, "selected cell"},    {114, 50, blue, "left of thumb"},
        {115, 50, RGB(0, 160, 0), "thumb"},  {155, 50, blue, "right of thumb"}, {150, 108, grey, "frame"},
    };
    // The frame is white on the top and left and grey on the right and bottom, and the grey edge
    // wins at the top-right corner. The red 80 x 40 thumbnail covers x 5..84 and y 25..64, the
    // green one x 115..154.
    for (const auto& p : pixels)
        EXPECT_EQ(dc.GetPixel(p.x, p.y), p.expected) << p.what << " at " << p.x << "," << p.y;

    // The names: dark letters on silver, light ones on blue, within the name area.
    int dark = 0, light = 0;
    // The name pixels are counted, not matched, so the check does not depend on the font's shapes;
    // rows 90..107 lie below the thumbnail box and inside the frame.
    for (int y = 90; y < 108; ++y)
        for (int x = 3; x < 88; ++x)
            dark += dc.GetPixel(x, y) != silver && GetRValue(dc.GetPixel(x, y)) < 96;
    for (int y = 90; y < 108; ++y)
        for (int x = 93; x < 178; ++x)
            light += dc.GetPixel(x, y) != blue && GetRValue(dc.GetPixel(x, y)) > 160;
    EXPECT_GT(dark, 20);
    EXPECT_GT(light, 20);
}

TEST(Grid, RepaintingOneCellLeavesTheOthersAlone)
{
    std::vector<BrowserEntry> entries(3);
    for (auto& e : entries)
        e.thumb = MakePicture(80, 80, 24, [](int, int) { return RGB(10, 20, 30); });
    TDib page;
    newdib(page, 270, 110, 24, nullptr, 0);
    BitmapDevice dc(page);
    dc.FillRect({0, 0, 270, 110}, Brush::Solid(RGB(1, 2, 3)));
    // CellRect(2, 3) limits painting to the third cell, x 180..269, so only its thumbnail,
    // starting at x 185, appears.
    PaintGrid(dc, entries, 1, 3, CellRect(2, 3));
    EXPECT_EQ(dc.GetPixel(10, 10), RGB(1, 2, 3));
    EXPECT_EQ(dc.GetPixel(100, 10), RGB(1, 2, 3));
    EXPECT_EQ(dc.GetPixel(190, 10), RGB(10, 20, 30));
}

TEST(Grid, LongNamesAreCutToTheCell)
{
    TDib page;
    newdib(page, 300, 40, 24, nullptr, 0);
    BitmapDevice dc(page);
    const std::string name = "ein_sehr_langer_Dateiname_mit_Ümlauten_äöü.jpg";
    // The cut must be a prefix of the name, fit in 84 pixels and be the longest such prefix: one
    // more byte no longer fits.
    const std::string cut = FittingName(dc, name, 84);
    EXPECT_LT(cut.size(), name.size());
    EXPECT_EQ(name.rfind(cut, 0), 0u);
    EXPECT_LE(dc.GetTextExtent(cut).cx, 84);
    EXPECT_GT(dc.GetTextExtent(name.substr(0, cut.size() + 1)).cx, 84);
    // A name that already fits comes back unchanged.
    EXPECT_EQ(FittingName(dc, "a.jpg", 84), "a.jpg");
}
