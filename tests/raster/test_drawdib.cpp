/*
 * Checks DrawDib, which copies part of a device-independent picture onto a device, together with
 * its helpers ClipDrawRect and DrawDibRows24. RecordingDevice draws into a page picture and logs
 * each transfer call with its rectangles, depth and DIB size, and it can be told to fail chosen
 * calls. That lets the tests tell which path was taken: row calls on displays and memory devices,
 * StretchDIBits for printers and 1- or 4-bit pictures, a halftoned copy on 8-bit desktops, or a
 * fallback. A PositionPicture pixel holds its own column and row as RGB(x, y, 77), so pixel checks
 * can name the source pixel directly.
 */
#include "raster/device/drawdib.h"
#include "raster/picture/rastra.h"
#include "raster/picture/standard_palettes.h"
#include "support/pictures.h"
#include "support/recording_device.h"
#include "support/recording_messages.h"

#include <gtest/gtest.h>

using namespace tapetra;
using namespace tapetra::test;

namespace {

// Holds a destination rectangle and a source rectangle, before and after clipping against a dibW
// by dibH picture; each DrawRect gives the destination's x, y, width and height, then the source's
// x, y, width and height, with source y counted from the picture's bottom.
struct ClipCase {
    const char* what;
    int dibW, dibH;
    DrawRect in, out;
};

// Sets the desktop depth for one test.
class DesktopDepth {
public:
    explicit DesktopDepth(int bits) { SetDesktopDepth(bits); }
    // The destructor sets the depth back to 24 rather than to the depth it found, so each test is
    // taken to start at 24 bits.
    ~DesktopDepth() { SetDesktopDepth(24); }
};

// A 24-bit picture's raw value is already a COLORREF; any other depth yields a palette index,
// which is looked up in bmiColors (RGBQUAD stores blue before red).
COLORREF PixelOf(const TDib& dib, int x, int y)
{
    const std::uint32_t v = getpixel(dib, x, y);
    if (DibBitCount(dib) == 24)
        return v;
    const RGBQUAD q = dib.Info->bmiColors[v];
    return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
}

} // namespace

TEST(ClipDrawRect, EachEdgeAndItsRounding)
{
    // Worked right edge: source x 80 plus width 40 ends at 120 in a 100-wide picture, so the
    // source width drops to 20 and the destination width scales by 20 / 40, from 80 to 40.
    // Clipping the source's high y moves the destination's top down, while clipping below y 0 only
    // shortens it. Scaled sizes that land on .5 go to the even integer.
    const ClipCase cases[] = {
        {"inside", 100, 100, {0, 0, 50, 50, 10, 10, 20, 20}, {0, 0, 50, 50, 10, 10, 20, 20}},
        {"right edge shrinks the width", 100, 100, {5, 5, 80, 80, 80, 0, 40, 40}, {5, 5, 40, 80, 80, 0, 20, 40}},
        {"bottom edge shrinks the height, top stays", 100, 100, {5, 5, 80, 80, 0, -10, 40, 40},
         {5, 5, 80, 60, 0, 0, 40, 30}},
        {"top edge shrinks and moves down", 100, 100, {5, 10, 80, 80, 0, 70, 40, 40}, {5, 30, 80, 60, 0, 70, 40, 30}},
        {"left edge shrinks and moves right", 100, 100, {5, 5, 80, 80, -10, 0, 40, 40},
         {25, 5, 60, 80, 0, 0, 30, 40}},
        {"tie rounds to even (2.5 -> 2)", 1, 100, {0, 0, 5, 5, 0, 0, 2, 5}, {0, 0, 2, 5, 0, 0, 1, 5}},
        {"tie rounds to even (3.5 -> 4)", 1, 100, {0, 0, 7, 5, 0, 0, 2, 5}, {0, 0, 4, 5, 0, 0, 1, 5}},
        {"all four edges", 10, 10, {0, 0, 140, 140, -2, -2, 14, 14}, {20, 20, 100, 100, 0, 0, 10, 10}},
        {"zero source width stays as it is", 10, 10, {0, 0, 5, 5, 20, 0, 0, 5}, {0, 0, 5, 5, 20, 0, 0, 5}},
    };
    for (const ClipCase& c : cases)
        EXPECT_EQ(ClipDrawRect(c.dibW, c.dibH, c.in), c.out) << c.what;
}

// At the default 24-bit desktop halftoning does not apply, so the display takes the row routine:
// one SetDIBitsToDevice call for each of the 9 destination rows and no StretchDIBits.
TEST(DrawDibRows, ScalesByNearestNeighbourOnDisplays)
{
    const TDib pic = PositionPicture(7, 5);
    TDib page = WhitePage(40, 30);
    RecordingDevice dc(page, CapsFor(Technology::Display));
    // Top-left 6 x 4 part of the picture (srcY counts from the bottom: 5 - 0 - 4 = 1) into 17 x 9.
    DrawDib(dc, 3, 2, 17, 9, pic, 0, 1, 6, 4, true, SRCCOPY, true, nullptr);
    EXPECT_EQ(dc.count("SetDIBitsToDevice"), 9);
    EXPECT_EQ(dc.count("StretchDIBits"), 0);
    for (int j = 0; j < 9; ++j)
        for (int i = 0; i < 17; ++i)
            ASSERT_EQ(dc.GetPixel(3 + i, 2 + j), RGB(6 * i / 17, 4 * j / 9, 77)) << i << "," << j;
    // Pixels just left of, right of and below the 17 x 9 destination must stay white.
    EXPECT_EQ(dc.GetPixel(2, 2), RGB(255, 255, 255));
    EXPECT_EQ(dc.GetPixel(20, 2), RGB(255, 255, 255));
    EXPECT_EQ(dc.GetPixel(3, 11), RGB(255, 255, 255));
}

TEST(DrawDibRows, RepeatedRowsAreSentAgainWithoutRecopying)
{
    // Four source rows stretched to 12 destination rows give each source row three destination
    // rows, which should share one row buffer.
    const TDib pic = PositionPicture(4, 4);
    TDib page = WhitePage(4, 12);
    RecordingDevice dc(page, CapsFor(Technology::Memory));
    dc.scribbleOnRows = true; // the device spoils each row buffer after using it
    DrawDib(dc, 0, 0, 4, 12, pic, 0, 0, 4, 4, false, SRCCOPY, true, nullptr);
    for (int j = 0; j < 12; ++j) {
        // The first of three destination rows is copied from the picture, the
        // two repeats reuse the (spoilt) buffer.
        const COLORREF expect = j % 3 == 0 ? RGB(1, j / 3, 77) : RGB(0xEE, 0xEE, 0xEE);
        // Rows 0, 3, 6 and 9 show picture row j / 3, and the rest show the 0xEE scribble, which
        // can only happen if the buffer is sent again without being refilled.
        EXPECT_EQ(dc.GetPixel(1, j), expect) << j;
    }
}

TEST(DrawDibRows, RowsAndColumnsOutsideThePictureAreBlack)
{
    // DrawDibRows24 is called directly with a source rectangle that reaches past the picture on
    // three sides.
    const TDib pic = PositionPicture(4, 4);
    TDib page = WhitePage(6, 8);
    BitmapDevice dc(page);
    // Two rows above and two below the picture, one column left of it.
    DrawDibRows24(dc, 0, 0, 5, 8, pic, -1, -2, 5, 8);
    for (int j = 0; j < 8; ++j) {
        for (int i = 0; i < 5; ++i) {
            // Destination pixel (i, j) lies on the picture from column 1 and in rows 2 to 5, where
            // it shows picture pixel (i - 1, j - 2); the rest must be black, not left white.
            const bool inside = j >= 2 && j < 6 && i >= 1;
            const COLORREF expect = inside ? RGB(i - 1, j - 2, 77) : RGB(0, 0, 0);
            ASSERT_EQ(dc.GetPixel(i, j), expect) << i << "," << j;
        }
        // Column 5 is outside the 5-wide destination.
        EXPECT_EQ(dc.GetPixel(5, j), RGB(255, 255, 255));
    }
}

TEST(DrawDibRows, EightBitPicturesGoThroughTheirPalette)
{
    // Pixel values are 10 y + x, so picture pixel (1, 1) holds index 11.
    TDib pic = MakePicture(3, 2, 8, [](int x, int y) { return static_cast<std::uint32_t>(10 * y + x); });
    // RGBQUAD lists blue, green, red, so this entry is RGB(3, 2, 1).
    pic.Info->bmiColors[11] = RGBQUAD{1, 2, 3, 0};
    TDib page = WhitePage(6, 4);
    RecordingDevice dc(page, CapsFor(Technology::Display));
    DrawDib(dc, 0, 0, 6, 4, pic, 0, 0, 3, 2, true, SRCCOPY, true, nullptr);
    // The 8-bit picture keeps the row routine, one call per destination row, and its rows go out
    // at 8 bits instead of being expanded.
    EXPECT_EQ(dc.count("SetDIBitsToDevice"), 4);
    EXPECT_EQ(dc.calls.front().bits, 8);
    // At twice the size, page pixel (2, 2) shows picture pixel (1, 1), index 11.
    EXPECT_EQ(dc.GetPixel(2, 2), RGB(3, 2, 1));
    EXPECT_EQ(dc.GetPixel(0, 0), PixelOf(pic, 0, 0));
}

TEST(DrawDib, OneAndFourBitPicturesNeverUseTheRowRoutines)
{
    // Whatever the technology, 1- and 4-bit pictures go through one StretchDIBits call at their
    // own depth; at scale 2 page pixel (x, y) shows picture pixel (x / 2, y / 2).
    for (const Technology t : {Technology::Display, Technology::Memory, Technology::RasterPrinter}) {
        for (const int bits : {1, 4}) {
            const TDib pic = MakePicture(5, 3, bits, [](int x, int y) { return static_cast<std::uint32_t>((x + y) % 2); });
            TDib page = WhitePage(10, 6);
            RecordingDevice dc(page, CapsFor(t));
            DrawDib(dc, 0, 0, 10, 6, pic, 0, 0, 5, 3, true, SRCCOPY, true, nullptr);
            EXPECT_EQ(dc.count("SetDIBitsToDevice"), 0);
            ASSERT_EQ(dc.count("StretchDIBits"), 1);
            EXPECT_EQ(dc.calls[0].bits, bits);
            for (int y = 0; y < 6; ++y)
                for (int x = 0; x < 10; ++x)
                    ASSERT_EQ(dc.GetPixel(x, y), PixelOf(pic, x / 2, y / 2)) << bits << ": " << x << "," << y;
        }
    }
}

TEST(DrawDib, PrintersGetTheWholePictureThroughStretchDIBits)
{
    for (const int bits : {8, 24}) {
        const TDib pic = MakePicture(8, 6, bits, [](int x, int y) { return static_cast<std::uint32_t>(x + 8 * y); });
        TDib page = WhitePage(20, 20);
        RecordingDevice dc(page, CapsFor(Technology::RasterPrinter));
        // A raster printer gets one StretchDIBits call with both rectangles exactly as passed and
        // the stretch mode set to COLORONCOLOR, for 8 and 24 bits alike.
        DrawDib(dc, 1, 2, 16, 12, pic, 2, 1, 4, 3, false, SRCCOPY, true, nullptr);
        ASSERT_EQ(dc.calls.size(), 1u);
        const TransferCall& c = dc.calls[0];
        EXPECT_EQ(c.name, "StretchDIBits");
        EXPECT_EQ((std::vector<int>{c.x, c.y, c.w, c.h, c.sx, c.sy, c.sw, c.sh}),
                  (std::vector<int>{1, 2, 16, 12, 2, 1, 4, 3}));
        EXPECT_EQ(dc.StretchBltMode(), COLORONCOLOR);
        // Source rows 1..3 from the bottom are picture rows 2..4 from the top.
        EXPECT_EQ(dc.GetPixel(1, 2), PixelOf(pic, 2, 2));
        // Source columns 2 to 5 fill destination columns 1 to 16, so the last destination pixel
        // (16, 13) shows picture (5, 4).
        EXPECT_EQ(dc.GetPixel(16, 13), PixelOf(pic, 5, 4));
    }
}

TEST(DrawDib, HalftonesOnScreensOf256ColoursOrFewer)
{
    // With an 8-bit desktop a 24-bit picture drawn with halftoning on is halftoned before it
    // reaches the device.
    const DesktopDepth depth(8);
    const TDib pic = PositionPicture(40, 30);
    {
        // Reduced: halftoned at the reduced size, then copied one to one.
        TDib page = WhitePage(60, 60);
        RecordingDevice dc(page, CapsFor(Technology::Display));
        DrawDib(dc, 0, 0, 10, 15, pic, 20, 0, 20, 30, true, SRCCOPY, true, nullptr);
        ASSERT_EQ(dc.calls.size(), 1u);
        const TransferCall& c = dc.calls[0];
        EXPECT_EQ(c.name, "StretchDIBits");
        EXPECT_EQ(c.bits, 8);
        EXPECT_EQ(c.dibW, 20); // Round(40 * 10 / 20)
        EXPECT_EQ(c.dibH, 15); // Round(30 * 15 / 30)
        // The source rectangle is scaled by the same half: x 20 to 10, width 20 to 10, height 30
        // to 15, matching the 10 x 15 destination pixel for pixel.
        EXPECT_EQ((std::vector<int>{c.sx, c.sy, c.sw, c.sh, c.w, c.h}), (std::vector<int>{10, 0, 10, 15, 10, 15}));
        // Every pixel drawn is a colour of the halftone palette.
        for (int y = 0; y < 15; ++y)
            for (int x = 0; x < 10; ++x) {
                const COLORREF p = dc.GetPixel(x, y);
                bool found = false;
                for (const Rgb& h : kHalftone256)
                    found = found || RGB(h.r, h.g, h.b) == p;
                ASSERT_TRUE(found) << x << "," << y;
            }
    }
    {
        // Enlarged: the halftoned copy at full size with the source rectangle as given.
        TDib page = WhitePage(90, 90);
        RecordingDevice dc(page, CapsFor(Technology::Display));
        // Doubled from 40 x 30 to 80 x 60, the halftoned copy keeps the picture's 40-pixel width
        // and the device enlarges it.
        DrawDib(dc, 0, 0, 80, 60, pic, 0, 0, 40, 30, true, SRCCOPY, true, nullptr);
        ASSERT_EQ(dc.calls.size(), 1u);
        EXPECT_EQ(dc.calls[0].dibW, 40);
        EXPECT_EQ(dc.calls[0].sw, 40);
        EXPECT_EQ(dc.calls[0].bits, 8);
    }
    {
        // Halftone off: the row routine as usual.
        TDib page = WhitePage(40, 30);
        RecordingDevice dc(page, CapsFor(Technology::Display));
        DrawDib(dc, 0, 0, 40, 30, pic, 0, 0, 40, 30, false, SRCCOPY, true, nullptr);
        // One row call for each of the 30 destination rows.
        EXPECT_EQ(dc.count("SetDIBitsToDevice"), 30);
    }
}

TEST(DrawDib, LeavesTheDevicePaletteAsItFoundIt)
{
    TDib pic = MakePicture(4, 4, 8, [](int x, int) { return static_cast<std::uint32_t>(x); });
    TDib page = WhitePage(4, 4);
    BitmapDevice dc(page);
    LOGPALETTE other{};
    // Only the handle is compared afterwards, so the palette's contents do not matter.
    const PaletteHandle mine = CreatePalette(other);
    dc.SelectPalette(mine, false);
    // An 8-bit picture first, then a halftoned, reduced 24-bit one on an 8-bit desktop; after each
    // the device must still have this palette selected.
    DrawDib(dc, 0, 0, 4, 4, pic, 0, 0, 4, 4, true, SRCCOPY, true, nullptr);
    EXPECT_EQ(dc.SelectedPalette(), mine);
    const DesktopDepth depth(8);
    const TDib pic24 = PositionPicture(4, 4);
    DrawDib(dc, 0, 0, 2, 2, pic24, 0, 0, 4, 4, true, SRCCOPY, false, nullptr);
    EXPECT_EQ(dc.SelectedPalette(), mine);
}

TEST(DrawDib, PicturesWithoutPixelsAreNotDrawn)
{
    TDib page = WhitePage(4, 4);
    RecordingDevice dc(page, CapsFor(Technology::Display));
    // An empty TDib has no pixels and must produce no transfer call.
    DrawDib(dc, 0, 0, 4, 4, TDib{}, 0, 0, 4, 4, true, SRCCOPY, true, nullptr);
    // A source entirely outside the picture draws nothing either.
    const TDib pic = PositionPicture(4, 4);
    // Source x 10 lies beyond the 4-pixel width, so clipping leaves nothing.
    DrawDib(dc, 0, 0, 4, 4, pic, 10, 0, 4, 4, true, SRCCOPY, true, nullptr);
    // dc.calls logs every transfer, so an empty list shows that neither draw reached the device.
    EXPECT_TRUE(dc.calls.empty());
}

// --- the fallback when the device cannot stretch DIB bits ---------------------

TEST(DrawDibFallback, ScaledCopySetOneToOneWhenTheDeviceTakesDibBits)
{
    // A raster printer whose StretchDIBits fails makes DrawDib scale the picture itself and set
    // the copy one to one, at every depth.
    for (const int bits : {1, 4, 8, 24}) {
        const TDib pic = MakePicture(9, 7, bits, [bits](int x, int y) {
            // Palette pictures get indices that fit the depth: modulo 2 for 1 bit and modulo 16
            // otherwise.
            return bits == 24 ? RGB(x, y, 5) : static_cast<std::uint32_t>((x + 3 * y) % (bits == 1 ? 2 : 16));
        });
        TDib page = WhitePage(30, 30);
        RecordingDevice dc(page, CapsFor(Technology::RasterPrinter));
        dc.failStretchDIBits = true;
        RecordingMessages messages;
        // Source: columns 2..6, rows 1..5 from the top (srcY = 7 - 1 - 5 = 1).
        DrawDib(dc, 3, 4, 13, 11, pic, 2, 1, 5, 5, false, SRCCOPY, true, nullptr);
        ASSERT_EQ(dc.count("SetDIBitsToDevice"), 1) << bits;
        // The second logged call is read, so the one-to-one copy must follow exactly one earlier
        // transfer.
        const TransferCall& c = dc.calls[1];
        // The copy already has the destination's 13 x 11 size and the picture's depth; no device
        // bitmap is made and no message appears.
        EXPECT_EQ(c.dibW, 13);
        EXPECT_EQ(c.dibH, 11);
        EXPECT_EQ(c.bits, bits);
        EXPECT_EQ(dc.count("CreateCompatibleBitmap"), 0);
        EXPECT_TRUE(messages.shown.empty());
        // Row j of the copy (from the bottom) shows source row 4 j div 10 + 1 (from the bottom).
        for (int j = 0; j < 11; ++j)
            for (int i = 0; i < 13; ++i) {
                // This path maps ends onto ends: column i of 13 reads source column 2 + 4 i / 12,
                // so i = 0 gives 2 and i = 12 gives 6; rows use 4 j / 10 across the 11 rows.
                const int sx = 4 * i / 12 + 2;
                const int bottomRow = 4 * j / 10 + 1;
                // Row j from the bottom is page row 4 + 10 - j, and bottom row b of the 7-high
                // picture is top row 6 - b.
                ASSERT_EQ(dc.GetPixel(3 + i, 4 + 10 - j), PixelOf(pic, sx, 6 - bottomRow))
                    << bits << ": " << i << "," << j;
            }
    }
}

TEST(DrawDibFallback, DeviceBitmapStretchedByTheDevice)
{
    const TDib pic = PositionPicture(9, 7);
    // When both DIB transfers fail, the picture goes through a device bitmap that StretchBlt
    // stretches; SetDIBitsToDevice is only tried when the caps include RC_DIBTODEV.
    for (const bool dibToDev : {true, false}) {
        TDib page = WhitePage(30, 30);
        RecordingDevice dc(page, CapsFor(Technology::RasterPrinter, dibToDev ? RC_DIBTODEV : 0));
        dc.failStretchDIBits = true;
        dc.failSetDIBitsToDevice = true;
        RecordingMessages messages;
        DrawDib(dc, 0, 0, 10, 10, pic, 2, 1, 5, 5, false, SRCCOPY, true, nullptr);
        EXPECT_EQ(dc.count("SetDIBitsToDevice"), dibToDev ? 1 : 0);
        ASSERT_EQ(dc.count("StretchBlt"), 1);
        EXPECT_TRUE(messages.shown.empty());
        // The same part of the picture as the other paths: top row 1, column 2.
        EXPECT_EQ(dc.GetPixel(0, 0), RGB(2, 1, 77));
        EXPECT_EQ(dc.GetPixel(9, 9), RGB(6, 5, 77));
    }
}

TEST(DrawDibFallback, EachFailureShowsItsMessage)
{
    struct Case {
        bool createFails, setBitsFails, stretchBltFails;
        const char* message;
    };
    // Each case makes one step of the device-bitmap path fail and expects exactly one OK message
    // with that step's text; with caps 0 SetDIBitsToDevice is not tried.
    const Case cases[] = {
        {true, false, false, "Konnte Bitmap nicht erzeugen!"},
        {false, true, false, "Das Gerät unterstützt die Funtkion setdibits nicht!"},
        {false, false, true, "Das Gerät unterstützt die Funktion StretchBlt nicht!"},
    };
    const TDib pic = PositionPicture(4, 4);
    for (const Case& c : cases) {
        TDib page = WhitePage(8, 8);
        RecordingDevice dc(page, CapsFor(Technology::RasterPrinter, 0));
        dc.failStretchDIBits = true;
        dc.failCreateBitmap = c.createFails;
        dc.failSetDIBits = c.setBitsFails;
        dc.failStretchBlt = c.stretchBltFails;
        RecordingMessages messages;
        DrawDib(dc, 0, 0, 8, 8, pic, 0, 0, 4, 4, false, SRCCOPY, true, nullptr);
        ASSERT_EQ(messages.shown.size(), 1u) << c.message;
        EXPECT_EQ(messages.shown[0].text, c.message);
        EXPECT_EQ(messages.shown[0].caption, "");
        EXPECT_EQ(messages.shown[0].buttons, MsgButtons::Ok);
    }
}

namespace {

TDib FilledPage(int w, int h, COLORREF colour)
{
    // With RGB(1, 2, 3) in every pixel, untouched pixels can be told from drawn ones.
    return MakePicture(w, h, 24, [colour](int, int) { return colour; });
}

} // namespace

// A window's paint event asks for its exposed rectangle only: drawing with the
// clip box set must give exactly the pixels of a whole drawing there, and
// nothing elsewhere.
TEST(DrawDib, ClipBoxGivesTheSamePixelsAsAWholeDrawing)
{
    struct Case {
        const char* what;
        int bits;
        int desktop; // screen depth: 8 halftones 24-bit pictures
        int destW, destH;
        // Left, top, right, bottom in device coordinates, with right and bottom exclusive.
        Rect clip;
    };
    const Case cases[] = {
        {"24 bits enlarged", 24, 24, 97, 61, {13, 7, 50, 40}},
        {"24 bits reduced", 24, 24, 23, 17, {3, 2, 20, 9}},
        {"24 bits, clip beyond the destination", 24, 24, 40, 30, {-5, 20, 100, 100}},
        {"24 bits, one pixel", 24, 24, 40, 30, {39, 29, 40, 30}},
        {"8 bits enlarged", 8, 24, 97, 61, {13, 7, 50, 40}},
        {"4 bits through the device", 4, 24, 80, 50, {11, 5, 33, 41}},
        {"1 bit through the device", 1, 24, 80, 50, {11, 5, 33, 41}},
        {"24 bits halftoned and reduced", 24, 8, 23, 17, {3, 2, 20, 9}},
        {"24 bits halftoned and enlarged", 24, 8, 97, 61, {13, 7, 50, 40}},
    };
    // Each case draws the same picture twice, whole and with the clip box, and compares every
    // pixel of the two pages.
    for (const Case& c : cases) {
        // Made inside the loop, so each case's depth ends with its iteration.
        DesktopDepth depth(c.desktop);
        // The largest value at the depth, keeping indices in range: 1 for 1 bit, 15 for 4 bits,
        // 255 for 8 bits.
        const int maxValue = c.bits == 24 ? 0xFFFFFF : (1 << c.bits) - 1;
        const TDib pic = MakePicture(37, 29, c.bits, [&](int x, int y) {
            return c.bits == 24 ? RGB(x * 7, y * 9, (x * y) & 0xFF) : static_cast<std::uint32_t>((x + 3 * y) % (maxValue + 1));
        });
        // Drawing at (5, 5) makes the destination's origin differ from the device's, where the
        // clip box is given.
        const int offset = 5; // the destination does not start at the device's corner
        TDib whole = FilledPage(120, 80, RGB(1, 2, 3));
        BitmapDevice all(whole);
        DrawDib(all, offset, offset, c.destW, c.destH, pic, 0, 0, 37, 29, true, SRCCOPY, true, nullptr);
        TDib part = FilledPage(120, 80, RGB(1, 2, 3));
        BitmapDevice clipped(part);
        clipped.SetClipBox(c.clip);
        DrawDib(clipped, offset, offset, c.destW, c.destH, pic, 0, 0, 37, 29, true, SRCCOPY, true, nullptr);
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 120; ++x) {
                // Inside the clip box the clipped page must match the whole drawing; outside it
                // the page keeps its fill colour even where the whole drawing changed pixels.
                const bool inside = x >= c.clip.left && x < c.clip.right && y >= c.clip.top && y < c.clip.bottom;
                const COLORREF expected = inside ? getpixel(whole, x, y) : RGB(1, 2, 3);
                ASSERT_EQ(getpixel(part, x, y), expected) << c.what << " at " << x << "," << y;
            }
    }
}

// The row routines compute only the visible rows and columns.
TEST(DrawDibRows, OnlyTheVisiblePartIsComputed)
{
    const TDib pic = PositionPicture(50, 40);
    // The 200 x 160 destination at (10, 10) is cut by the clip box to columns 30 to 69 and rows 40
    // to 44.
    RecordingDevice dc(WhitePage(300, 300), BitmapDevice::MemoryCaps());
    dc.SetClipBox(Rect{30, 40, 70, 45});
    DrawDib(dc, 10, 10, 200, 160, pic, 0, 0, 50, 40, true, SRCCOPY, true, nullptr);
    // Only the 5 visible rows are sent, each trimmed to x 30 and width 40 instead of the full 200.
    ASSERT_EQ(dc.count("SetDIBitsToDevice"), 5);
    for (const TransferCall& call : dc.calls) {
        EXPECT_EQ(call.x, 30);
        EXPECT_EQ(call.w, 40);
        EXPECT_GE(call.y, 40);
        EXPECT_LT(call.y, 45);
    }
    RecordingDevice outside(WhitePage(300, 300), BitmapDevice::MemoryCaps());
    // This clip box starts beyond the destination's far corner (210, 170), so no row is sent.
    outside.SetClipBox(Rect{250, 250, 300, 300});
    DrawDib(outside, 10, 10, 200, 160, pic, 0, 0, 50, 40, true, SRCCOPY, true, nullptr);
    EXPECT_EQ(outside.count("SetDIBitsToDevice"), 0);
}
