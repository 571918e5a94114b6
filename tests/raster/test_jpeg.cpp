// JPEG: writing at the set quality, files of netpbm and ImageMagick (baseline,
// progressive, greyscale, CMYK). Damaged files and absurd sizes:
// codecs/test_codec_hostile.cpp, test_codec_absurd_sizes.cpp.
#include "raster/files/dibfile.h"
#include "support/codec_pictures.h"
#include "support/files.h"
#include "support/pnm.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace tapetra;
using namespace tapetra::test;

namespace {

// Restores the process-wide JPEG quality after a test.
class QualityGuard {
public:
    QualityGuard() : saved_(GetJPEGQual()) {}
    ~QualityGuard() { SetJPEGQual(saved_); }
    QualityGuard(const QualityGuard&) = delete;
    QualityGuard& operator=(const QualityGuard&) = delete;

private:
    int saved_;
};

// The shell creates out.txt before identify runs, so a failing or missing identify gives an empty
// file rather than an error. The exit status is ignored.
std::string Identify(const std::string& format, const std::string& path)
{
    TempDir dir;
    Shell("identify -format '" + format + "' " + Q(path) + " > " + Q(dir / "out.txt") + " 2>/dev/null");
    const std::vector<std::uint8_t> b = ReadBytes(dir / "out.txt");
    return std::string(b.begin(), b.end());
}

} // namespace

// At quality 92, a 1-bit picture comes back as 8-bit grey and a 4-bit palette as 24-bit colour.
// Each case has its own mean-difference limit.
TEST(JpegWrite, DepthsBecomeColourOrGreyAndStayClose)
{
    QualityGuard guard;
    SetJPEGQual(92);
    TempDir dir;
    struct Case {
        const char* what;
        TDib picture;
        int bits; // after reading back
        double meanLimit;
    };
    const Case cases[] = {
        {"24-bit photo", Photo(64, 48), 24, 4.0},
        {"8-bit grey ramp", GreyPicture(40, 40, 8), 8, 2.0},
        {"1-bit black and white", GreyPicture(40, 40, 1), 8, 6.0},
        {"4-bit colour palette", MakePicture(40, 40, 4, [](int x, int y) { return static_cast<std::uint32_t>(x / 10 + 4 * (y / 10)); }), 24, 10.0},
    };
    for (const Case& c : cases) {
        const std::string path = dir / "out.jpg";
        std::string error;
        ASSERT_EQ(SaveDib(c.picture, path, kFileTypeJpg, {}, &error), 1) << c.what << ": " << error;
        TDib back;
        OpenDib(back, path, 0);
        ASSERT_NE(back.Bits, nullptr) << c.what << ": " << DibErrorText(back);
        EXPECT_EQ(DibBitCount(back), c.bits) << c.what;
        EXPECT_LT(MeanDifference(ToRgb(back), ToRgb(c.picture)), c.meanLimit) << c.what;
        if (c.bits == 8) {
            // Grey files load with the grey ramp as palette.
            for (int i = 0; i < 256; ++i)
                ASSERT_EQ(back.Info->bmiColors[i].rgbGreen, i) << c.what;
        }
        // The peers read the file as we do.
        if (HaveTool("jpegtopnm")) {
            ASSERT_EQ(Shell("jpegtopnm " + Q(path) + " > " + Q(path + ".pnm") + " 2>/dev/null"), 0);
            // netpbm must match our decoded pixels exactly, while ImageMagick may differ by up to
            // 2.
            EXPECT_EQ(MaxDifference(ReadPnm(path + ".pnm"), ToRgb(back)), 0) << c.what;
        }
        if (HaveTool("convert")) {
            ASSERT_EQ(Shell("convert " + Q(path) + " -strip -depth 8 ppm:- > " + Q(path + ".ppm")), 0);
            EXPECT_LE(MaxDifference(ReadPnm(path + ".ppm"), ToRgb(back)), 2) << c.what;
        }
    }
}

TEST(JpegWrite, UsesTheQualityLastSet)
{
    REQUIRE_TOOL("identify");
    QualityGuard guard;
    TempDir dir;
    const TDib picture = Photo(128, 96);
    std::uintmax_t previousSize = 0;
    for (int quality : {10, 40, 75, 95}) {
        SetJPEGQual(quality);
        const std::string path = dir / ("q" + std::to_string(quality) + ".jif");
        ASSERT_EQ(SaveDib(picture, path, kFileTypeJif), 1);
        // %Q is identify's estimate of the file's quality, and it must equal the last value set.
        EXPECT_EQ(Identify("%Q", path), std::to_string(quality));
        const std::uintmax_t size = std::filesystem::file_size(path);
        EXPECT_GT(size, previousSize) << quality;
        previousSize = size;
    }
}

TEST(JpegRead, FilesWrittenByNetpbmAndImageMagick)
{
    REQUIRE_TOOL("convert");
    REQUIRE_TOOL("pnmtojpeg");
    REQUIRE_TOOL("jpegtopnm");
    TempDir dir;
    // 67 x 45 leaves partial blocks at the right and bottom edges.
    const TDib photo = Photo(67, 45); // sizes that are not a multiple of the block size
    WritePnm(dir / "photo.ppm", ToRgb(photo));
    WritePnm(dir / "grey.pgm", ToRgb(GreyPicture(67, 45, 8)), true);
    const std::string d = Q(dir.path()) + "/";
    struct Case {
        std::string name;
        std::string command;
        int bits;
        // The tolerance is 1 for grey and 3 for CMYK, against 2 for the other cases.
        int peerTolerance; // against ImageMagick's reading of the same file
    };
    const Case cases[] = {
        {"baseline", "pnmtojpeg --quality=85 " + d + "photo.ppm", 24, 2},
        {"progressive", "pnmtojpeg --progressive " + d + "photo.ppm", 24, 2},
        {"grey", "pnmtojpeg " + d + "grey.pgm", 8, 1},
        {"progressive-im", "convert " + d + "photo.ppm -interlace Plane -quality 80 jpeg:-", 24, 2},
        {"unsubsampled-im", "convert " + d + "photo.ppm -sampling-factor 1x1 jpeg:-", 24, 2},
        {"restart-markers", "pnmtojpeg --restart=2 " + d + "photo.ppm", 24, 2},
        {"cmyk-im", "convert " + d + "photo.ppm -colorspace CMYK -quality 95 jpeg:-", 24, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir / (c.name + ".jpg");
        ASSERT_EQ(Shell(c.command + " > " + Q(path) + " 2>/dev/null"), 0) << c.command;
        TDib dib;
        OpenDib(dib, path, 0);
        ASSERT_NE(dib.Bits, nullptr) << DibErrorText(dib);
        EXPECT_EQ(DibBitCount(dib), c.bits);
        // netpbm reads with the same library and settings: the same pixels.
        if (c.name.rfind("cmyk", 0) != 0) {
            ASSERT_EQ(Shell("jpegtopnm " + Q(path) + " > " + Q(path + ".pnm") + " 2>/dev/null"), 0);
            EXPECT_EQ(MaxDifference(ToRgb(dib), ReadPnm(path + ".pnm")), 0);
        }
        ASSERT_EQ(Shell("convert " + Q(path) + " -strip -depth 8 ppm:- > " + Q(path + ".ppm")), 0);
        EXPECT_LE(MaxDifference(ToRgb(dib), ReadPnm(path + ".ppm")), c.peerTolerance);
        // And the picture is still the one that went in.
        EXPECT_LT(MeanDifference(ToRgb(dib), ReadPnm(c.bits == 8 ? dir / "grey.pgm" : dir / "photo.ppm")), 4.0);
    }
}

TEST(JpegRead, StartPictureIsReadWithTheJifCode)
{
    TempDir dir;
    // The .stb file is written as JIF and opened by giving that type explicitly.
    ASSERT_EQ(SaveDib(Photo(50, 20), dir / "poster.stb", kFileTypeJif), 1);
    TDib dib;
    OpenDib(dib, dir / "poster.stb", kFileTypeJif);
    ASSERT_NE(dib.Bits, nullptr) << DibErrorText(dib);
    EXPECT_EQ(DibWidth(dib), 50);
    EXPECT_EQ(DibHeight(dib), 20);
    // A JPEG named .png opens too, by its content.
    std::filesystem::copy_file(dir / "poster.stb", dir / "mislabelled.png");
    // The type passed is PNG, but success is expected because the content is JPEG.
    OpenDib(dib, dir / "mislabelled.png", kFileTypePng);
    EXPECT_NE(dib.Bits, nullptr) << DibErrorText(dib);
}
