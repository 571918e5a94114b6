// The clipboard commands on the editor's in-memory clipboard: the blocks
// that copy writes, cut and delete, the pastes as a new picture and as a
// floating selection, depth conversion, and blocks from elsewhere.
#include "editor_fixture.h"

#include "document/clipboard_blocks.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <random>

using namespace tapetra;
using namespace tapetra::test;

namespace {

// Copies the first 40 bytes of a block into a header with memcpy, which avoids an unaligned cast
// of the vector's bytes. The block must hold at least sizeof(BITMAPINFOHEADER) bytes.
BITMAPINFOHEADER HeaderOf(const std::vector<std::uint8_t>& block)
{
    BITMAPINFOHEADER h{};
    std::memcpy(&h, block.data(), sizeof h);
    return h;
}

// Reads one pixel of a bottom-up 1-bit block. Row y from the top is stored at row h-1-y, and the
// bits run from the most significant bit down. Example: with h=20, the point (10,0) is stored at
// offset + 19*rowBytes + 1, and its mask is 0x80>>2 = 0x20.
bool BlockBit(const std::vector<std::uint8_t>& block, std::size_t offset, int rowBytes, int h, int x, int y)
{
    const std::uint8_t b = block[offset + static_cast<std::size_t>((h - 1 - y) * rowBytes + x / 8)];
    return (b & (0x80 >> (x % 8))) != 0;
}

} // namespace

TEST(Clipboard, CopyWithoutSelectionOfA4BitPicture)
{
    // Each pixel's index is (x+y)%16, so the top row's pixel 1 holds index 1, as the last check
    // expects.
    EditorFixture e(MakePicture(33, 10, 4, [](int x, int y) { return static_cast<std::uint32_t>((x + y) % 16); }));
    e.shell.CopyItemClick();
    const ClipboardBlocks blocks = *e.shell.Clipboard().Get();
    ASSERT_FALSE(blocks.selection.has_value());
    const BITMAPINFOHEADER h = HeaderOf(blocks.dib);
    EXPECT_EQ(h.biWidth, 33);
    EXPECT_EQ(h.biHeight, 10);
    EXPECT_EQ(h.biBitCount, 4);
    // 16 colours, rows of 17 pixel bytes padded to 20.
    EXPECT_EQ(blocks.dib.size(), 40u + 16 * 4 + 20 * 10);
    // The 16 palette entries of 4 bytes each (64 bytes) follow the 40-byte header and must equal
    // the frame's own colour table.
    EXPECT_EQ(std::memcmp(blocks.dib.data() + 40, e.frame.Dib.Info->bmiColors, 64), 0);
    // A copy without a selection is expected to select the whole picture: the box becomes 0..32 ×
    // 0..9.
    EXPECT_EQ(e.frame.SelMinX, 0);
    EXPECT_EQ(e.frame.SelMinY, 0);
    EXPECT_EQ(e.frame.SelMaxX, 32);
    EXPECT_EQ(e.frame.SelMaxY, 9);
    EXPECT_TRUE(e.shell.Menus().Enabled("PasteItem"));
    // The top row is the last stored row; pixel 1 is the low nibble of its first byte.
    EXPECT_EQ(blocks.dib[40 + 64 + 9 * 20] & 0x0F, 1);
}

TEST(Clipboard, CopyOfAnEllipticalSelectionCarriesItsShape)
{
    EditorFixture e(PositionPicture(80, 40));
    e.useTool(ToolButton::SelectBtn);
    ASSERT_TRUE(e.shell.SetControl("TypBox", "Ellipse", nullptr));
    e.press(10, 5);
    e.move(60, 25);
    e.release(60, 25); // the box 10..59 × 5..24: 50 x 20
    ASSERT_EQ(e.frame.SelMaxX - e.frame.SelMinX + 1, 50);
    ASSERT_EQ(e.frame.SelMaxY - e.frame.SelMinY + 1, 20);
    e.shell.CopyItemClick();
    const ClipboardBlocks blocks = *e.shell.Clipboard().Get();
    EXPECT_EQ(HeaderOf(blocks.dib).biWidth, 50);
    EXPECT_EQ(HeaderOf(blocks.dib).biHeight, 20);
    // A 24-bit row of 50 pixels takes 150 bytes, padded to 152 for 4-byte alignment. There is no
    // colour table, so the block is only the header plus 152*20 bytes.
    EXPECT_EQ(HeaderOf(blocks.dib).biSizeImage, 152u * 20);
    EXPECT_EQ(blocks.dib.size(), 40u + 152 * 20);
    ASSERT_TRUE(blocks.selection.has_value());
    const std::vector<std::uint8_t>& shape = *blocks.selection;
    // The shape block is a 1-bit image: 40 header bytes plus two 4-byte palette entries (52), then
    // rows of 50 bits (7 bytes, padded to 8) for 20 rows, which is 160 bytes.
    EXPECT_EQ(shape.size(), 52u + 20 * 8);
    EXPECT_EQ(HeaderOf(shape).biBitCount, 1);
    EXPECT_EQ(HeaderOf(shape).biWidth, 50);
    EXPECT_EQ(HeaderOf(shape).biSizeImage, 160u);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 50; ++x) {
            const bool in = e.frame.IsSelected({10 + x, 5 + y});
            EXPECT_EQ(BlockBit(shape, 52, 8, 20, x, y), in) << x << "," << y;
            // The copied pixels are stored bottom-up as 3 bytes per pixel in blue, green, red
            // order, hence row 19-y and RGB(p[2], p[1], p[0]).
            const std::uint8_t* p = blocks.dib.data() + 40 + (19 - y) * 152 + 3 * x;
            const COLORREF got = RGB(p[2], p[1], p[0]);
            // Pixels inside the box but outside the ellipse are written as zero rather than
            // copied.
            EXPECT_EQ(got, in ? getpixel(e.frame.Dib, 10 + x, 5 + y) : 0u) << x << "," << y;
        }
}

TEST(Clipboard, CutFillsTheSelectedPixelsOrTheWholePicture)
{
    EditorFixture e(PositionPicture(20, 10));
    const TDib before = MakeDIBCopy(e.frame.Dib);
    // The background colour is set to a distinct value, so that the pixels the cut fills can be
    // told apart from the picture's own pixels.
    e.frame.setcol2(static_cast<int>(RGB(1, 1, 1)));
    e.useTool(ToolButton::SelectBtn);
    ASSERT_TRUE(e.shell.SetControl("TypBox", "Ellipse", nullptr));
    e.press(2, 1);
    e.move(18, 9);
    e.release(18, 9);
    e.shell.CutItemClick();
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
            EXPECT_EQ(getpixel(e.frame.Dib, x, y), e.frame.IsSelected({x, y}) ? RGB(1, 1, 1) : getpixel(before, x, y))
                << x << "," << y;
    EXPECT_EQ(e.frame.UndoCount(), 2);
    // Removing the selection makes the next cut act on the whole picture, so every pixel must turn
    // RGB(1,1,1).
    e.shell.Nichtauswhlen1Click();
    e.shell.CutItemClick();
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
            EXPECT_EQ(getpixel(e.frame.Dib, x, y), RGB(1, 1, 1));
}

TEST(Clipboard, PasteAsSelectionFloatsWithItsShapeInAnotherEditor)
{
    EditorFixture source(PositionPicture(40, 30));
    source.useTool(ToolButton::SelectBtn);
    ASSERT_TRUE(source.shell.SetControl("TypBox", "Ellipse", nullptr));
    source.press(5, 5);
    source.move(25, 19);
    source.release(25, 19);
    source.shell.CopyItemClick();

    EditorFixture target(WhitePage(50, 50));
    // The source editor's blocks are put into the target's clipboard, so the paste reads a shape
    // and pixels that the target did not copy itself.
    ASSERT_TRUE(target.shell.Clipboard().Put(*source.shell.Clipboard().Get()));
    // Pasting as a selection leaves the block following the mouse (kDragPlace) with a mask from
    // the shape block, and is expected to save exactly one undo step.
    target.shell.AlsAuswahl1Click();
    EXPECT_EQ(target.frame.DragMode, kDragPlace);
    EXPECT_TRUE(target.frame.FloatHasMask);
    EXPECT_EQ(target.frame.UndoCount(), 1);
    // The move brings the block to (10,20), and the press places it there. Its 20 × 14 box (5..24
    // × 5..18 in the source) then maps to (10..29, 20..33).
    target.move(10, 20);
    target.press(10, 20);
    EXPECT_TRUE(target.frame.Floating);
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 20; ++x) {
            const bool in = source.frame.IsSelected({5 + x, 5 + y});
            // The shape travels with the pixels: a target point is selected exactly when the
            // matching source point was selected.
            EXPECT_EQ(target.frame.IsSelected({10 + x, 20 + y}), in) << x << "," << y;
            EXPECT_EQ(getpixel(target.frame.Dib, 10 + x, 20 + y),
                      in ? getpixel(source.frame.Dib, 5 + x, 5 + y) : RGB(255, 255, 255))
                << x << "," << y;
        }
    // Delete while it floats: the picture is as it was before the paste.
    target.shell.Lschen1Click();
    EXPECT_FALSE(target.frame.Floating);
    EXPECT_FALSE(target.frame.HasSelection);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 50; ++x)
            ASSERT_EQ(getpixel(target.frame.Dib, x, y), RGB(255, 255, 255)) << x << "," << y;

    // Also while it still follows the mouse.
    target.shell.AlsAuswahl1Click();
    target.move(3, 3);
    target.shell.Lschen1Click();
    EXPECT_EQ(target.frame.DragMode, kDragNone);
    EXPECT_FALSE(target.frame.MouseIsDown);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 50; ++x)
            ASSERT_EQ(getpixel(target.frame.Dib, x, y), RGB(255, 255, 255)) << x << "," << y;
}

TEST(Clipboard, PastesTakeTheDocumentsDepthOrKeepTheirOwn)
{
    // A 24-bit picture pasted into an 8-bit document maps to its palette.
    EditorFixture source(MakePicture(6, 4, 24, [](int x, int y) { return RGB(x * 40, y * 60, 200); }));
    source.shell.CopyItemClick();
    EditorFixture doc(MakePicture(10, 10, 8, [](int, int) { return 0u; }));
    doc.shell.Clipboard().Put(*source.shell.Clipboard().Get());
    doc.shell.AlsAuswahl1Click();
    // DragDib holds the floating pixels. They are converted to the document's 8 bits rather than
    // kept at 24.
    ASSERT_EQ(DibBitCount(doc.frame.DragDib), 8);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) {
            const COLORREF c = RGB(x * 40, y * 60, 200);
            // Each converted pixel must be the nearest of the 256 palette entries to its original
            // colour.
            EXPECT_EQ(getpixel(doc.frame.DragDib, x, y),
                      static_cast<std::uint32_t>(NearestPaletteIndex(doc.frame.Dib.LogPal, 256, c)));
        }

    // "Als neues Bild" with an 8-bit picture keeps its depth and colours, without a name.
    TDib eight = MakePicture(7, 3, 8, [](int x, int) { return static_cast<std::uint32_t>(x); });
    for (int i = 0; i < 7; ++i)
        eight.LogPal.palPalEntry[i] = {static_cast<std::uint8_t>(i * 30), 7, 9, 0};
    SyncPaletteFromLogPal(eight);
    EditorFixture first(eight);
    first.shell.CopyItemClick();
    EditorFixture second(WhitePage(5, 5));
    second.shell.Clipboard().Put(*first.shell.Clipboard().Get());
    second.shell.AlsBild1Click();
    EXPECT_EQ(DibBitCount(second.frame.Dib), 8);
    EXPECT_EQ(DibWidth(second.frame.Dib), 7);
    // A picture pasted as new has an empty file name.
    EXPECT_EQ(second.frame.FileName, "");
    for (int x = 0; x < 7; ++x) {
        EXPECT_EQ(getpixel(second.frame.Dib, x, 1), static_cast<std::uint32_t>(x));
        EXPECT_EQ(second.frame.Dib.LogPal.palPalEntry[x].peRed, x * 30);
    }
    // Emptied, there is nothing to paste.
    second.shell.Zwischenablagelschen1Click();
    EXPECT_FALSE(second.shell.Menus().Enabled("PasteItem"));
}

TEST(Clipboard, BlocksFromOtherProgramsAreReadOrRefused)
{
    // Builds a block of a 40-byte header, then `extra` zero bytes for masks or a palette, then
    // `pixelBytes` zero pixel bytes. Only the header fields set here are non-zero.
    auto block = [](int w, int h, int bits, std::uint32_t compression, std::size_t pixelBytes, std::size_t extra = 0) {
        std::vector<std::uint8_t> b(40 + extra + pixelBytes, 0);
        BITMAPINFOHEADER hd{};
        hd.biSize = 40;
        hd.biWidth = w;
        hd.biHeight = h;
        hd.biPlanes = 1;
        hd.biBitCount = static_cast<std::uint16_t>(bits);
        hd.biCompression = compression;
        std::memcpy(b.data(), &hd, 40);
        return b;
    };
    // 32 bits stored top-down: becomes 24 bits, turned the right way.
    std::vector<std::uint8_t> b32 = block(2, -2, 32, 0, 16);
    // Four pixels of four bytes each in blue, green, red, unused order. Top-down, pixel (0,0) is
    // bytes 10,20,30, which reads as RGB(30,20,10).
    const std::uint8_t px[16] = {10, 20, 30, 0, 11, 21, 31, 0, 12, 22, 32, 0, 13, 23, 33, 0};
    std::memcpy(b32.data() + 40, px, 16);
    std::string why;
    bool noMemory = false;
    TDib p = PictureFromDibBlock(b32, why, noMemory);
    ASSERT_TRUE(p.Bits) << why;
    EXPECT_EQ(DibBitCount(p), 24);
    EXPECT_EQ(getpixel(p, 0, 0), RGB(30, 20, 10));
    EXPECT_EQ(getpixel(p, 1, 1), RGB(33, 23, 13));
    // 16 bits, 5-6-5 by bit-field masks: pure green.
    std::vector<std::uint8_t> b16 = block(1, 1, 16, 3, 4, 12);
    const std::uint32_t masks[3] = {0xF800, 0x07E0, 0x001F};
    std::memcpy(b16.data() + 40, masks, 12);
    // In little-endian order the pixel is 0x07E0, exactly the green mask, so green reads at full
    // strength.
    b16[52] = 0xE0;
    b16[53] = 0x07;
    p = PictureFromDibBlock(b16, why, noMemory);
    ASSERT_TRUE(p.Bits) << why;
    EXPECT_EQ(getpixel(p, 0, 0), RGB(0, 255, 0));

    struct Bad {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    const Bad bad[] = {
        {"header cut short", std::vector<std::uint8_t>(20, 0)},
        {"pixels cut short", block(100, 100, 24, 0, 50)},
        {"run-length compressed", block(4, 4, 8, 1, 16, 1024)},
        {"a huge width", block(1 << 30, 1, 24, 0, 16)},
        {"no height", block(4, 0, 24, 0, 16)},
        {"2 bits", block(4, 4, 2, 0, 16)},
        {"bit-field masks cut short", [&] {
             std::vector<std::uint8_t> b = block(1, 1, 32, 3, 0, 4);
             // biSize 44 places the header end at the block's end (40+4 bytes), so the 12 mask
             // bytes it needs lie past the block.
             b[0] = 44; // a header of 44 bytes, and nothing behind it
             return b;
         }()},
    };
    for (const Bad& c : bad) {
        EXPECT_FALSE(PictureFromDibBlock(c.bytes, why, noMemory).Bits) << c.what;
        // A refusal of malformed input must not be reported as an out-of-memory failure.
        EXPECT_FALSE(noMemory) << c.what;
    }
    // The editor says so and changes nothing.
    EditorFixture e(WhitePage(5, 5));
    // A block with pixels too short and no shape block must make the paste fail with an error
    // message and leave the 5-wide picture as it was.
    e.shell.Clipboard().Put({bad[1].bytes, std::nullopt});
    e.shell.AlsBild1Click();
    EXPECT_EQ(DibWidth(e.frame.Dib), 5);
    ASSERT_FALSE(e.messages.shown.empty());
    EXPECT_EQ(e.messages.shown.back().icon, MsgIcon::Error);
}

// Blocks with random headers and lengths, read under the sanitizers: the
// readers refuse what does not fit and never read past the block.
TEST(Clipboard, RandomBlocksAreReadWithinTheirBytes)
{
    // The fixed seed makes all 3000 rounds repeat exactly from run to run.
    std::mt19937 random(11);
    for (int round = 0; round < 3000; ++round) {
        // Lengths of 0..159 bytes cover blocks shorter than a header as well as full ones.
        std::vector<std::uint8_t> b(random() % 160, 0);
        for (std::uint8_t& v : b)
            v = static_cast<std::uint8_t>(random());
        if (b.size() >= 40 && random() % 2) {
            // Plausible header fields, so that the deeper checks are reached.
            const std::uint32_t size = random() % 3 == 0 ? 40 : static_cast<std::uint32_t>(random() % 130);
            // Widths of -1..7 and heights of -4..4 include zero, negative (top-down) and small
            // positive sizes.
            const std::int32_t w = static_cast<std::int32_t>(random() % 9) - 1;
            const std::int32_t h = static_cast<std::int32_t>(random() % 9) - 4;
            const std::uint16_t bits = std::array<std::uint16_t, 6>{1, 4, 8, 16, 24, 32}[random() % 6];
            const std::uint32_t compression = random() % 4;
            std::memcpy(b.data(), &size, 4);
            std::memcpy(b.data() + 4, &w, 4);
            std::memcpy(b.data() + 8, &h, 4);
            // Offset 14 is biBitCount, after biSize, biWidth, biHeight (4 bytes each) and biPlanes
            // (2).
            std::memcpy(b.data() + 14, &bits, 2);
            std::memcpy(b.data() + 16, &compression, 4);
        }
        std::string why;
        bool noMemory = false;
        const TDib p = PictureFromDibBlock(b, why, noMemory);
        // Any block the reader accepts must give a picture of at least 1 × 1.
        if (p.Bits) {
            EXPECT_GE(DibWidth(p), 1);
            EXPECT_GE(DibHeight(p), 1);
        }
        // The same bytes are fed to the shape reader, and whatever it accepts must be a 1-bit
        // mask.
        const TDib m = MaskFromSelectionBlock(b);
        if (m.Bits) {
            EXPECT_EQ(DibBitCount(m), 1);
        }
    }
}
