// Thumbnails: their size, the nearest-neighbour reduction at every depth,
// and the JPEG reading that samples only the thumbnail's pixels, which must
// give the thumbnail of the whole picture bit for bit.
#include "browser_fixture.h"

#include "browser/thumbnail.h"
#include "raster/files/codecs/jpeg.h"
#include "raster/picture/rastra.h"
#include "support/codec_pictures.h"
#include "support/picture_copies.h"
#include "support/pictures.h"

#include <cstring>

using namespace tapetra;
using namespace tapetra::test;

namespace {

// Header, colour table and pixel bytes of two pictures are the same.
void ExpectSameBits(const TDib& a, const TDib& b, const std::string& what)
{
    // The colour table has 2 to the bit count entries of 4 bytes each: 1024 bytes at 8 bits and 8
    // at 1 bit; 24-bit pictures have no table to compare.
    ASSERT_TRUE(a.Bits && b.Bits) << what;
    EXPECT_EQ(DibWidth(a), DibWidth(b)) << what;
    EXPECT_EQ(DibHeight(a), DibHeight(b)) << what;
    ASSERT_EQ(DibBitCount(a), DibBitCount(b)) << what;
    EXPECT_EQ(std::memcmp(&a.Info->bmiHeader, &b.Info->bmiHeader, sizeof(BITMAPINFOHEADER)), 0) << what;
    if (DibBitCount(a) <= 8) {
        EXPECT_EQ(std::memcmp(a.Info->bmiColors, b.Info->bmiColors, 4u << DibBitCount(a)), 0) << what;
    }
    EXPECT_EQ(PixelBytes(a), PixelBytes(b)) << what;
}

// The reduction written out pixel by pixel through getpixel: 1-bit pictures
// sampled from the top, the others from the bottom.
std::uint32_t ExpectedPixel(const TDib& src, int tw, int th, int x, int yFromTop)
{
    const int pw = DibWidth(src), ph = DibHeight(src);
    // Scale factors are source pixels per thumbnail pixel in 1/1024 units: 200 to 80 gives 2560,
    // so thumbnail column 10 reads source column 10 x 2560 / 1024 = 25.
    const long long sx = pw * 1024LL / tw, sy = ph * 1024LL / th;
    const int col = static_cast<int>(x * sx / 1024);
    if (DibBitCount(src) == 1)
        return getpixel(src, col, static_cast<int>(yFromTop * sy / 1024));
    // Depths other than 1 bit count rows from the bottom. Going from 100 rows to 40, thumbnail row
    // 0 is row 39 from the bottom; 39 x 2560 / 1024 = 97, which is source row 100 - 1 - 97 = 2
    // from the top.
    const int yFromBottom = th - 1 - yFromTop;
    return getpixel(src, col, ph - 1 - static_cast<int>(yFromBottom * sy / 1024));
}

std::vector<std::uint8_t> FileBytes(const std::string& path) { return ReadBytes(path); }

} // namespace

TEST(ThumbnailSize, EightyOnTheLongerSideInProportion)
{
    // The longer side becomes 80, and the other is scaled and truncated but kept at least 1. 3000
    // x 2000 gives 2000 x 80 / 3000 = 53.3, so 53; 10 x 1000 gives 0.8, raised to 1. Smaller
    // pictures are enlarged, as 2 x 2 to 80 x 80.
    const struct {
        int w, h;
        ThumbSize expected;
    } cases[] = {
        {1000, 500, {80, 40}}, {500, 1000, {40, 80}}, {3000, 2000, {80, 53}}, {80, 80, {80, 80}},
        {81, 80, {80, 79}},    {2, 2, {80, 80}},       {5, 3, {80, 48}},       {10, 1000, {1, 80}},
        {3000, 17, {80, 1}},   {32767, 2, {80, 1}},    {2, 32767, {1, 80}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ThumbnailSize(c.w, c.h), c.expected) << c.w << " x " << c.h;
}

TEST(Resize, OneBitRowsAreSampledFromTheTopTheOthersFromTheBottom)
{
    // 200 x 100, only the top row set: 1-bit white, the others colour 1 / red.
    // At 80 x 40 the 1-bit thumbnail's top row takes the source's top row;
    // the others' top row takes source row 2 from the top (row 97 from the
    // bottom), so it stays dark.
    for (const int bits : {1, 4, 8, 24}) {
        // The mark is palette entry 1 at the palette depths and red at 24 bits.
        const std::uint32_t mark = bits == 24 ? RGB(255, 0, 0) : 1;
        const TDib src = MakePicture(200, 100, bits, [&](int, int y) { return y == 0 ? mark : 0u; });
        const TDib thumb = Resize(src, 80, 40);
        ASSERT_TRUE(thumb.Bits) << bits;
        EXPECT_EQ(DibBitCount(thumb), bits);
        EXPECT_EQ(getpixel(thumb, 10, 0), bits == 1 ? mark : 0u) << bits;
        // The bottom row reads source row 97 from the top at 1 bit and the source's bottom row at
        // the other depths; both of those rows are unset.
        EXPECT_EQ(getpixel(thumb, 10, 39), 0u) << bits;
    }
}

TEST(Resize, EveryDepthTakesTheNearestSourcePixelWithTheSourcePalette)
{
    const struct {
        int w, h, bits, tw, th;
    } cases[] = {
        {333, 217, 24, 80, 52}, {217, 333, 8, 52, 80}, {101, 77, 4, 80, 61}, {97, 203, 1, 38, 80},
        {5, 3, 24, 80, 48},     {7, 9, 4, 62, 80},     {3, 2, 1, 80, 53},    {1000, 31, 8, 80, 2},
    };
    for (const auto& c : cases) {
        const std::string what = std::to_string(c.w) + "x" + std::to_string(c.h) + "x" + std::to_string(c.bits);
        // The cases both shrink and enlarge (5 x 3 to 80 x 48) at each depth, with sizes that do
        // not divide evenly.
        const TDib src = c.bits == 24 ? Noise24(c.w, c.h) : PalettePicture(c.w, c.h, c.bits);
        const TDib thumb = Resize(src, c.tw, c.th);
        ASSERT_TRUE(thumb.Bits) << what;
        ASSERT_EQ(DibWidth(thumb), c.tw);
        ASSERT_EQ(DibHeight(thumb), c.th);
        if (c.bits <= 8) {
            // The thumbnail keeps the source's colour table byte for byte.
            EXPECT_EQ(std::memcmp(thumb.Info->bmiColors, src.Info->bmiColors, 4u << c.bits), 0) << what;
        }
        int wrong = 0;
        for (int y = 0; y < c.th; ++y)
            for (int x = 0; x < c.tw; ++x)
                wrong += getpixel(thumb, x, y) != ExpectedPixel(src, c.tw, c.th, x, y);
        EXPECT_EQ(wrong, 0) << what;
    }
}

TEST(ThumbnailOfFile, RecordOfAPictureAndTooSmallOrBadFiles)
{
    TempDir dir;
    SavePicture(dir / "wide.bmp", Photo(1000, 500));
    const auto data = FileBytes(dir / "wide.bmp");
    // The type number and the check value 0x1234 are passed in; the check comes back as the
    // record's last field.
    const MadeThumbnail made = ThumbnailOfFile(data, "wide.bmp", 3, 0x1234);
    ASSERT_EQ(made.outcome, MadeThumbnail::Outcome::Made);
    // 1000 x 500 at 24 bits is 3000 bytes a row and 1500000 bytes in all, which is 1464.8 KByte,
    // truncated to 1464.
    const ThumbInfo expected{24, 80, 40, 1000, 500, 16777216, 1464, 0x1234};
    EXPECT_EQ(made.info, expected);

    SavePicture(dir / "dot.png", Photo(1, 1));
    SavePicture(dir / "line.jpg", Photo(1, 5));
    WriteText(dir / "text.gif", "no picture");
    WriteText(dir / "bad.gif", "GIF89a and then nothing that makes sense");
    // A 1 x 1 picture and a 1 x 5 picture are refused as too small. Text without a known signature
    // is an unknown format, while a GIF signature followed by junk counts as damaged.
    const struct {
        const char* name;
        int type;
        std::string error;
    } failures[] = {
        {"dot.png", 14, kErrTooSmall},
        {"line.jpg", 8, kErrTooSmall},
        {"text.gif", 5, "Unbekanntes Dateiformat"},
        {"bad.gif", 5, "Datei ist beschädigt"},
    };
    for (const auto& f : failures) {
        const MadeThumbnail m = ThumbnailOfFile(FileBytes(dir / f.name), f.name, f.type, 1);
        EXPECT_EQ(m.outcome, MadeThumbnail::Outcome::Failed) << f.name;
        EXPECT_EQ(m.error, f.error) << f.name;
        EXPECT_FALSE(m.thumb.Bits) << f.name;
    }
}

// JPEG files of every layout, written by ImageMagick and by ourselves: the
// sampled reading gives the whole picture's thumbnail bit for bit.
TEST(JpegThumbnail, SampledReadingGivesTheWholePicturesThumbnail)
{
    REQUIRE_TOOL("convert");
    TempDir dir;
    const struct {
        int w, h;
        const char* options; // for ImageMagick; nullptr: our own writer
        bool sampled;         // read by sampling (else whole)
    } cases[] = {
        {413, 277, "-sampling-factor 2x2", true},
        {277, 413, "-sampling-factor 2x1", true},
        {301, 199, "-sampling-factor 1x1", true},
        {640, 480, "-sampling-factor 2x2 -interlace Plane", true},
        {333, 35, "-sampling-factor 2x1 -interlace Plane", true},
        {250, 250, "-colorspace Gray", true},
        {123, 321, "-colorspace Gray -interlace Plane", true},
        {200, 150, "-colorspace CMYK -sampling-factor 1x1", true},
        {150, 200, "-colorspace CMYK", false}, // 2x2,1x1,1x1,2x2
        {210, 190, "-sampling-factor 1x2", false},
        {190, 210, "-sampling-factor 4x1", false},
        {5, 3, "-sampling-factor 2x2", true},
        {3000, 17, "-sampling-factor 2x2", true},
        {17, 1700, "-sampling-factor 2x2", true},
        {800, 600, nullptr, true},
        {81, 80, nullptr, true},
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string name = "p" + std::to_string(n++) + ".jpg";
        const std::string what = name + " " + std::to_string(c.w) + "x" + std::to_string(c.h) + " " +
                                 (c.options ? c.options : "own writer");
        // n has already been incremented, so each file gets its own noise seed.
        const TDib photo = Noise24(c.w, c.h, static_cast<std::uint32_t>(n));
        if (c.options) {
            SavePicture(dir / "src.bmp", photo, kFileTypeBmp);
            // ImageMagick turns a BMP of the same noise into a JPEG with the given layout at
            // quality 85.
            ASSERT_EQ(Shell("convert " + Q(dir / "src.bmp") + " " + c.options + " -quality 85 " + Q(dir / name)), 0)
                << what;
        } else {
            SavePicture(dir / name, photo, kFileTypeJpg);
        }
        const auto data = FileBytes(dir / name);

        // The reference is the whole file decoded and then reduced with Resize.
        TDib whole;
        OpenDibFromMemory(whole, data, kFileTypeJpg, name);
        ASSERT_TRUE(whole.Bits) << what;
        const ThumbSize size = ThumbnailSize(DibWidth(whole), DibHeight(whole));
        const TDib expected = Resize(whole, size.width, size.height);

        TDib sampled;
        const codecs::SampledJpeg read = codecs::DecodeJpegSampled(
            data,
            [&](int w, int h, int, codecs::JpegSampling& s) {
                // The callback gets the picture's width and height and fills the lists of rows and
                // columns to decode, with rows counted from the top; returning true asks for the
                // sampled read.
                s.rows.resize(static_cast<std::size_t>(size.height));
                s.columns.resize(static_cast<std::size_t>(size.width));
                ResizeRowsFromTop(h, size.height, s.rows.data());
                ResizeColumns(w, size.width, s.columns.data());
                return true;
            },
            sampled);
        EXPECT_TRUE(read.error.empty()) << what << ": " << read.error;
        // Layouts the sampled read cannot take report wholeNeeded instead of an error. Here those
        // are CMYK with mixed factors and the 1x2 and 4x1 factors.
        EXPECT_EQ(read.wholeNeeded, !c.sampled) << what;
        if (c.sampled)
            ExpectSameBits(sampled, expected, what + " (sampled)");

        // ThumbnailOfFile must give the same bits and record whether or not the sampled read was
        // possible.
        const MadeThumbnail made = ThumbnailOfFile(data, name, kFileTypeJpg, 99);
        ASSERT_EQ(made.outcome, MadeThumbnail::Outcome::Made) << what;
        ExpectSameBits(made.thumb, expected, what + " (thumbnail)");
        // InfoFor builds the record from the whole picture's size, depth and image size, the
        // thumbnail and the check value 99.
        EXPECT_EQ(made.info, InfoFor(DibWidth(whole), DibHeight(whole), DibBitCount(whole), DibImageSize(whole),
                                     expected, 99))
            << what;
    }
}

TEST(JpegThumbnail, DamagedOrCutFilesFailAsAWholeReadFails)
{
    TempDir dir;
    SavePicture(dir / "p.jpg", Photo(640, 480), kFileTypeJpg);
    const auto good = FileBytes(dir / "p.jpg");
    // Cut in the middle and just before the end: the rows at the bottom,
    // which the thumbnail samples last, are missing.
    for (const std::size_t keep : {good.size() / 2, good.size() - 40}) {
        const std::vector<std::uint8_t> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(keep));
        TDib whole;
        OpenDibFromMemory(whole, cut, kFileTypeJpg, "p.jpg");
        // Both readings must fail on the same cut file, and the thumbnail's error text must equal
        // the one the whole read left.
        const MadeThumbnail made = ThumbnailOfFile(cut, "p.jpg", kFileTypeJpg, 1);
        EXPECT_FALSE(whole.Bits) << keep;
        EXPECT_EQ(made.outcome, MadeThumbnail::Outcome::Failed) << keep;
        EXPECT_EQ(made.error, DibErrorText(whole)) << keep;
    }
}
