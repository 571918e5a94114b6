// Vector drawings and PDF pages below the window: the metafile checks, the
// converter in its own process, rendering, and the page files.
#include "platform/emf_drawing.h"
#include "platform/pdf_pages.h"
#include "raster/files/dibfile.h"
#include "raster/picture/rastra.h"
#include "support/emf_writer.h"
#include "support/files.h"
#include "support/pdf_files.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

using namespace tapetra;
using namespace tapetra::test;

namespace {

// A 100 x 50 drawing, because the header bounds are inclusive: a green square and a red ellipse in
// its right half. COLORREF values are stored as 0x00BBGGRR.
std::vector<std::uint8_t> shapes()
{
    return EmfWriter(0, 0, 99, 49)
        .Pen(1, 0x000000, 1)
        .Brush(2, 0x00FF00) // green
        .Rectangle(10, 10, 40, 40)
        .Brush(3, 0x0000FF) // red
        .Ellipse(50, 0, 100, 50)
        .Finish();
}

// Overwrites four bytes at the given offset in the machine's byte order, so the tests can change
// header and record fields in place.
void put32(std::vector<std::uint8_t>& d, std::size_t at, std::uint32_t v) { std::memcpy(d.data() + at, &v, 4); }

// True when each channel of a COLORREF is within the tolerance of the wanted value. The slack
// allows for antialiasing and JPEG loss.
bool near(std::uint32_t colour, int r, int g, int b, int tolerance = 24)
{
    return std::abs(static_cast<int>(GetRValue(colour)) - r) <= tolerance &&
           std::abs(static_cast<int>(GetGValue(colour)) - g) <= tolerance &&
           std::abs(static_cast<int>(GetBValue(colour)) - b) <= tolerance;
}

} // namespace

// Size comes from the inclusive header bounds: right − left + 1 by bottom − top + 1. For example,
// −10..9 by −20..19 gives 20 x 40, and a single point gives 1 x 1.
TEST(EmfCheck, SizeComesFromTheHeaderBounds)
{
    const struct {
        std::int32_t l, t, r, b;
        std::int64_t w, h;
    } cases[] = {
        {0, 0, 799, 599, 800, 600},
        {100, 50, 299, 149, 200, 100},
        {-10, -20, 9, 19, 20, 40},
        {5, 5, 5, 5, 1, 1},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto d = EmfDrawing::FromBytes(EmfWriter(c.l, c.t, c.r, c.b).Finish(), &error);
        ASSERT_TRUE(d) << error;
        EXPECT_EQ(d->Width(), c.w);
        EXPECT_EQ(d->Height(), c.h);
    }
}

TEST(EmfCheck, DamagedMetafilesAreRefusedWithAReason)
{
    const std::vector<std::uint8_t> good = shapes();
    // The test takes the first record to start right after an 88-byte header written by EmfWriter.
    const std::size_t firstRecord = 88;
    // Each case damages one field of a good metafile. The offsets follow the EMF header layout:
    // type at 0, size at 4, bounds from 8 (right at 16), signature at 40, total byte count at 48,
    // and description count and offset at 60 and 64.
    const struct {
        const char* what;
        std::function<void(std::vector<std::uint8_t>&)> damage;
    } cases[] = {
        {"empty", [](auto& d) { d.clear(); }},
        {"shorter than a header", [](auto& d) { d.resize(80); }},
        {"not a header record", [](auto& d) { put32(d, 0, 2); }},
        {"no signature", [](auto& d) { put32(d, 40, 0x12345678); }},
        {"header size not in steps of four", [](auto& d) { put32(d, 4, 90); }},
        {"header larger than the file", [](auto& d) { put32(d, 4, 100000); }},
        {"byte count beyond the file", [](auto& d) { put32(d, 48, static_cast<std::uint32_t>(d.size() + 4)); }},
        {"description outside the header", [](auto& d) { put32(d, 60, 10), put32(d, 64, 200); }},
        {"description count overflowing", [](auto& d) { put32(d, 60, 0x80000000u), put32(d, 64, 88); }},
        {"empty bounds", [](auto& d) { put32(d, 16, static_cast<std::uint32_t>(-5)); }},
        {"record of size 0", [firstRecord](auto& d) { put32(d, firstRecord + 4, 0); }},
        {"record size not in steps of four", [firstRecord](auto& d) { put32(d, firstRecord + 4, 26); }},
        {"record beyond the end", [firstRecord](auto& d) { put32(d, firstRecord + 4, 0x7FFFFFF0u); }},
        {"second header", [firstRecord](auto& d) { put32(d, firstRecord, 1); }},
        {"no end record", [](auto& d) {
             // Drops the last 20 bytes, the size of the EMF end record, and updates the byte count
             // so that only the missing end record is wrong.
             d.resize(d.size() - 20);
             put32(d, 48, static_cast<std::uint32_t>(d.size()));
         }},
        {"end record palette outside it", [](auto& d) { put32(d, d.size() - 12, 1000); }},
        {"cut anywhere", [](auto& d) { d.resize(d.size() / 2); }},
    };
    for (const auto& c : cases) {
        std::vector<std::uint8_t> d = good;
        c.damage(d);
        std::string error;
        // A refusal returns 0 and leaves a reason in error. FromBytes must refuse the same bytes.
        EXPECT_EQ(CheckEmf(d, nullptr, &error), 0u) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_FALSE(EmfDrawing::FromBytes(d)) << c.what;
    }
    std::string error;
    // On success CheckEmf returns the byte count the metafile declares.
    EXPECT_EQ(CheckEmf(good, nullptr, &error), good.size()) << error;
    // Bytes after the metafile's own length are not part of it.
    std::vector<std::uint8_t> padded = good;
    padded.resize(good.size() + 100, 0xEE);
    // The trailing 0xEE bytes are ignored: the length returned is still the declared count, not
    // the buffer size.
    EXPECT_EQ(CheckEmf(padded, nullptr, &error), good.size());
}

TEST(EmfRender, ShapesLandWhereTheBoundsPutThem)
{
    // The same drawing once at the origin and once moved: the bounds' corner
    // becomes the picture's corner.
    for (const std::int32_t dx : {0, 1000}) {
        // The bounds cover 100 x 50 units starting at dx, so the rectangle fills the left half and
        // the ellipse the right half, at either offset.
        const auto bytes = EmfWriter(dx, dx, dx + 99, dx + 49)
                               .NullPen(1)
                               .Brush(2, 0x00FF00)
                               .Rectangle(dx, dx, dx + 50, dx + 50)
                               .Brush(3, 0x0000FF)
                               .Ellipse(dx + 50, dx, dx + 100, dx + 50)
                               .Finish();
        const auto d = EmfDrawing::FromBytes(bytes);
        ASSERT_TRUE(d);
        // Twice the size: the drawing is stretched over the whole picture.
        const TDib pic = d->Render(200, 100);
        ASSERT_NE(pic.Bits, nullptr) << dx;
        EXPECT_EQ(DibWidth(pic), 200);
        EXPECT_EQ(DibHeight(pic), 100);
        EXPECT_EQ(DibBitCount(pic), 24);
        // At 200 x 100 every unit becomes 2 pixels: the rectangle covers 0..100 in both
        // directions, and the ellipse's centre is at (150, 50).
        EXPECT_TRUE(near(getpixel(pic, 10, 10), 0, 255, 0)) << dx;
        EXPECT_TRUE(near(getpixel(pic, 90, 90), 0, 255, 0)) << dx;
        EXPECT_TRUE(near(getpixel(pic, 150, 50), 255, 0, 0)) << dx;
        EXPECT_TRUE(near(getpixel(pic, 199, 0), 255, 255, 255)) << dx; // corner outside the ellipse
        // This point lies just right of the rectangle and in the ellipse's lower-left corner,
        // outside the curve, so it stays white.
        EXPECT_TRUE(near(getpixel(pic, 103, 97), 255, 255, 255)) << dx;
    }
}

// 0xFF0000 as a COLORREF is blue, so every sampled pixel must be (0, 0, 255). Sampling every
// seventh row down the middle column would hit any gap between bands.
TEST(EmfRender, TallPictureIsDrawnInBandsWithoutSeams)
{
    // A picture high enough for several bands: one colour from top to bottom.
    const auto d = EmfDrawing::FromBytes(
        EmfWriter(0, 0, 9, 9).NullPen(1).Brush(2, 0xFF0000).Rectangle(0, 0, 10, 10).Finish());
    ASSERT_TRUE(d);
    std::vector<int> progress;
    const TDib pic = d->Render(3000, 3000, [&](int p) { progress.push_back(p); });
    ASSERT_NE(pic.Bits, nullptr);
    for (int y = 0; y < 3000; y += 7)
        ASSERT_TRUE(near(getpixel(pic, 1500, y), 0, 0, 255)) << y;
    // The progress callback must fire more than once, never go down, and finish at 100.
    ASSERT_GE(progress.size(), 2u);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.back(), 100);
}

TEST(EmfRender, SizesBeyondAPictureGiveNoPixels)
{
    const auto d = EmfDrawing::FromBytes(shapes());
    ASSERT_TRUE(d);
    // A zero width and a height of 32768 are both refused with null bits, while 1 x 1 still
    // renders.
    EXPECT_EQ(d->Render(0, 10).Bits, nullptr);
    EXPECT_EQ(d->Render(10, 32768).Bits, nullptr);
    EXPECT_NE(d->Render(1, 1).Bits, nullptr);
}

TEST(EmfRender, DamagedRecordsNeverTakeTheProgramDown)
{
    // Bytes changed inside the records but with their sizes intact pass the
    // checks and reach the converter; whatever it makes of them, the
    // program gets a picture or an error.
    const std::vector<std::uint8_t> good = shapes();
    // The seed is fixed, so the same 150 damaged variants come back on every run. Each one has
    // between 1 and 6 bytes overwritten at random places.
    std::mt19937 random(20240611);
    int rendered = 0, refused = 0;
    for (int round = 0; round < 150; ++round) {
        std::vector<std::uint8_t> d = good;
        const int changes = 1 + static_cast<int>(random() % 6);
        for (int i = 0; i < changes; ++i) {
            const std::size_t at = random() % d.size();
            d[at] = static_cast<std::uint8_t>(random());
        }
        const auto drawing = EmfDrawing::FromBytes(d);
        // Variants whose sizes or header no longer pass the checks are counted as refused and
        // never rendered.
        if (!drawing) {
            ++refused;
            continue;
        }
        const TDib pic = drawing->Render(40, 20);
        if (pic.Bits) {
            EXPECT_EQ(DibWidth(pic), 40);
            ++rendered;
        }
    }
    // Both outcomes must occur, so the loop really reaches the converter as well as the checks.
    EXPECT_GT(rendered, 0);
    EXPECT_GT(refused, 0);
}

// Pixels are points / 72 · dpi, rounded to the nearest whole number. For example, 100.5 pt at 150
// DPI is 209.375, giving 209; 50.2 pt at 301 DPI is 209.86, giving 210; and 842 pt at 10000 DPI is
// 116944.4, giving 116944.
TEST(PdfSplit, PixelSizeIsThePageSizeAtTheResolutionRounded)
{
    const struct {
        double points;
        int dpi, pixels;
    } cases[] = {
        {288, 150, 600}, {144, 300, 600}, {100.5, 72, 101}, {50.2, 72, 50},
        {100.5, 150, 209}, {50.2, 301, 210}, {595, 10, 83}, {842, 10000, 116944},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PdfPixels(c.points, c.dpi), c.pixels) << c.points << " pt at " << c.dpi;
}

TEST(PdfSplit, PagesOfOddSizeAndTurnedPagesComeOutAsTheRendererDrawsThem)
{
    TempDir dir;
    WriteText(dir / "odd.pdf", HandWrittenPdf(false, 0, "0 0 100.5 50.2"));
    std::vector<int> progress;
    // The folder argument ends in a slash, and pages come out as 1.jpg, 2.jpg and so on inside it.
    PdfSplitResult r = PDF2JPG(dir / "odd.pdf", 150, dir.path() + "/", [&](int p) { progress.push_back(p); });
    ASSERT_TRUE(r.error.empty()) << r.error;
    EXPECT_EQ(r.pages, 1);
    TDib page;
    OpenDib(page, dir / "1.jpg", kFileTypeAuto);
    EXPECT_EQ(DibWidth(page), 209);
    // 100.5 x 50.2 pt at 150 DPI gives 209.375 x 104.58, rounded to 209 x 105.
    EXPECT_EQ(DibHeight(page), 105);
    ASSERT_FALSE(progress.empty());
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.back(), 100);

    // A page turned by a quarter: 144 x 72 points shown upright as 72 x 144.
    WriteText(dir / "turned.pdf", HandWrittenPdf(false, 90));
    r = PDF2JPG(dir / "turned.pdf", 72, dir.path() + "/");
    ASSERT_TRUE(r.error.empty()) << r.error;
    OpenDib(page, dir / "1.jpg", kFileTypeAuto);
    EXPECT_EQ(DibWidth(page), 72);
    EXPECT_EQ(DibHeight(page), 144);
    // The red square lies in one half, white paper in the other.
    const bool topRed = near(getpixel(page, 36, 36), 255, 0, 0);
    const bool bottomRed = near(getpixel(page, 36, 108), 255, 0, 0);
    // Exactly one half is red. This does not depend on which way the page was turned.
    EXPECT_NE(topRed, bottomRed);
    EXPECT_TRUE(near(getpixel(page, 36, topRed ? 108 : 36), 255, 255, 255));
}

TEST(PdfSplit, PagesAgreeWithPopplersOwnTool)
{
    // Needs pdftoppm on the path.
    REQUIRE_TOOL("pdftoppm");
    TempDir dir;
    // Sizes that come out whole at 100 DPI, where rounding cannot differ.
    ASSERT_TRUE(WritePdf(dir / "doc.pdf", {{216, 72, QColor(200, 40, 40)}, {72, 144, QColor(40, 40, 200)}}));
    const PdfSplitResult r = PDF2JPG(dir / "doc.pdf", 100, dir.path() + "/");
    ASSERT_TRUE(r.error.empty()) << r.error;
    ASSERT_EQ(r.pages, 2);
    ASSERT_EQ(Shell("pdftoppm -r 100 -png " + Q(dir / "doc.pdf") + " " + Q(dir / "ref")), 0);
    for (int n = 1; n <= 2; ++n) {
        TDib ours, theirs;
        OpenDib(ours, dir / (std::to_string(n) + ".jpg"), kFileTypeAuto);
        OpenDib(theirs, dir / ("ref-" + std::to_string(n) + ".png"), kFileTypeAuto);
        ASSERT_NE(ours.Bits, nullptr);
        ASSERT_NE(theirs.Bits, nullptr);
        EXPECT_EQ(DibWidth(ours), DibWidth(theirs)) << n;
        EXPECT_EQ(DibHeight(ours), DibHeight(theirs)) << n;
        // Only the centre pixel is compared, within 6 per channel, against the PNG written by
        // pdftoppm.
        const std::uint32_t c = getpixel(theirs, DibWidth(theirs) / 2, DibHeight(theirs) / 2);
        EXPECT_TRUE(near(getpixel(ours, DibWidth(ours) / 2, DibHeight(ours) / 2), GetRValue(c), GetGValue(c),
                         GetBValue(c), 6))
            << n;
    }
}

// Each failing case must put the expected phrase into the error and report 0 pages. A null phrase
// marks the one case that must succeed.
TEST(PdfSplit, FailuresSayWhyAndStop)
{
    TempDir dir;
    WriteText(dir / "locked.pdf", HandWrittenPdf(true));
    WriteText(dir / "junk.pdf", "not a pdf at all");
    WriteText(dir / "ok.pdf", HandWrittenPdf(false, 0, "0 0 7.2 7.2"));
    const struct {
        std::string pdf, folder;
        int dpi;
        const char* part;
    } cases[] = {
        {dir / "locked.pdf", dir.path() + "/", 72, "Kennwort"},
        {dir / "junk.pdf", dir.path() + "/", 72, "keine PDF-Datei"},
        {dir / "missing.pdf", dir.path() + "/", 72, "keine PDF-Datei"},
        {dir / "ok.pdf", dir.path() + "/", 40000 /* held at 10000 */, nullptr},
        {dir / "ok.pdf", dir / "no-such-folder/", 72, "1.jpg"},
    };
    for (const auto& c : cases) {
        const PdfSplitResult r = PDF2JPG(c.pdf, c.dpi, c.folder);
        if (!c.part) {
            EXPECT_TRUE(r.error.empty()) << r.error;
            EXPECT_EQ(r.pages, 1);
            TDib page;
            OpenDib(page, dir / "1.jpg", kFileTypeAuto);
            // 7.2 pt is a tenth of an inch, and the requested 40000 DPI is held at 10000, so the
            // page is 1000 pixels wide.
            EXPECT_EQ(DibWidth(page), 1000); // a tenth of an inch at 10000 DPI
            continue;
        }
        EXPECT_NE(r.error.find(c.part), std::string::npos) << c.pdf << ": " << r.error;
        EXPECT_EQ(r.pages, 0);
    }
}
