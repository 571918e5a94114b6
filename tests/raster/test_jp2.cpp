// JPEG 2000: lossless and lossy writing at the set rate, files and code
// streams of ImageMagick. Damaged files and absurd sizes:
// codecs/test_codec_hostile.cpp, test_codec_absurd_sizes.cpp.
#include "raster/files/dibfile.h"
#include "support/codec_pictures.h"
#include "support/files.h"
#include "support/pnm.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace tapetra;
using namespace tapetra::test;

namespace {

// The guard saves the process-wide JPEG 2000 setting when built and restores it when destroyed, so
// a test's setting does not reach later tests. Copying is disabled so the restore happens once.
class Jp2QualityGuard {
public:
    Jp2QualityGuard() : saved_(GetJPEG2000Qual()) {}
    ~Jp2QualityGuard() { SetJPEG2000Qual(saved_); }
    Jp2QualityGuard(const Jp2QualityGuard&) = delete;
    Jp2QualityGuard& operator=(const Jp2QualityGuard&) = delete;

private:
    int saved_;
};

} // namespace

TEST(Jp2Write, LosslessAt1000KeepsEveryPixel)
{
    Jp2QualityGuard guard;
    // 1000 is the setting these cases expect to store every pixel exactly.
    SetJPEG2000Qual(1000);
    TempDir dir;
    struct Case {
        const char* what;
        TDib picture;
        // A 1-bit picture comes back as 8-bit grey and a 4-bit palette as 24-bit colour.
        int bits; // after reading back
    };
    const Case cases[] = {
        {"24-bit noise", Noise24(37, 29), 24},
        {"8-bit grey ramp", GreyPicture(64, 9, 8), 8},
        {"1-bit black and white", GreyPicture(19, 5, 1), 8},
        {"4-bit colour palette", PalettePicture(23, 17, 4), 24},
        {"1x1", Noise24(1, 1), 24},
        {"2x3", Noise24(2, 3), 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir / "out.jp2";
        std::string error;
        ASSERT_EQ(SaveDib(c.picture, path, kFileTypeJp2, {}, &error), 1) << error;
        TDib back;
        OpenDib(back, path, 0);
        ASSERT_NE(back.Bits, nullptr) << DibErrorText(back);
        EXPECT_EQ(DibBitCount(back), c.bits);
        EXPECT_EQ(MaxDifference(ToRgb(back), ToRgb(c.picture)), 0);
        if (HaveTool("convert")) {
            ASSERT_EQ(Shell("convert " + Q(path) + " -strip -depth 8 ppm:- > " + Q(path + ".ppm")), 0);
            EXPECT_EQ(MaxDifference(ReadPnm(path + ".ppm"), ToRgb(c.picture)), 0) << "via convert";
        }
    }
}

TEST(Jp2Write, LowerSettingsGiveSmallerFilesNearTheirShareOfTheRawSize)
{
    Jp2QualityGuard guard;
    TempDir dir;
    const TDib photo = Photo(160, 120);
    // For example, the raw size is 160 * 120 * 3 = 57600 bytes. At setting 50 the cap is 57600 *
    // 0.05 * 1.05 + 300 = 3324 bytes.
    const double raw = 160.0 * 120 * 3;
    std::uintmax_t previous = 0;
    for (int quality : {20, 50, 100, 200}) {
        SCOPED_TRACE(quality);
        SetJPEG2000Qual(quality);
        const std::string path = dir / ("q" + std::to_string(quality) + ".jp2");
        ASSERT_EQ(SaveDib(photo, path, kFileTypeJp2), 1);
        const std::uintmax_t size = std::filesystem::file_size(path);
        // The rate counts the code stream; the JP2 boxes add a little.
        EXPECT_LE(static_cast<double>(size), raw * quality / 1000.0 * 1.05 + 300);
        // The settings rise, so each file must be strictly larger than the previous one.
        EXPECT_GT(size, previous);
        previous = size;
        TDib back;
        OpenDib(back, path, 0);
        ASSERT_NE(back.Bits, nullptr) << DibErrorText(back);
        // Settings of 100 and above must average within 3 per channel, and lower ones within 8.
        EXPECT_LT(MeanDifference(ToRgb(back), ToRgb(photo)), quality >= 100 ? 3.0 : 8.0);
        EXPECT_GT(MaxDifference(ToRgb(back), ToRgb(photo)), 0) << "lossy settings must not store exactly";
    }
}

TEST(Jp2Read, FilesAndCodeStreamsOfImageMagick)
{
    REQUIRE_TOOL("convert");
    TempDir dir;
    const TDib photo = Photo(53, 41);
    WritePnm(dir / "photo.ppm", ToRgb(photo));
    WritePnm(dir / "grey.pgm", ToRgb(GreyPicture(53, 41, 8)), true);
    {
        std::ofstream out(dir / "mask.pgm", std::ios::binary);
        // The mask is a binary greymap of 53 x 41 with values i * 23 % 256, used as opacity in the
        // alpha case.
        out << "P5\n53 41\n255\n";
        for (int i = 0; i < 53 * 41; ++i)
            out.put(static_cast<char>(i * 23 % 256));
    }
    const std::string d = Q(dir.path()) + "/";
    struct Case {
        std::string name, command;
        int bits;
    };
    const Case cases[] = {
        {"jp2.jp2", "convert " + d + "photo.ppm jp2:-", 24},
        {"codestream.j2k", "convert " + d + "photo.ppm j2k:-", 24},
        {"codestream-named.jpg", "convert " + d + "photo.ppm j2k:-", 24},
        {"lossy.jp2", "convert " + d + "photo.ppm -quality 40 jp2:-", 24},
        {"grey.jp2", "convert " + d + "grey.pgm jp2:-", 8},
        {"sixteen.jp2", "convert " + d + "photo.ppm -depth 16 jp2:-", 24},
        {"alpha.jp2", "convert " + d + "photo.ppm " + d + "mask.pgm -alpha off -compose copy-opacity -composite jp2:-", 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir / c.name;
        ASSERT_EQ(Shell(c.command + " > " + Q(path) + " 2>/dev/null"), 0) << c.command;
        TDib dib;
        OpenDib(dib, path, 0);
        ASSERT_NE(dib.Bits, nullptr) << DibErrorText(dib);
        EXPECT_EQ(DibBitCount(dib), c.bits);
        // ImageMagick reads with the same library and lays transparency onto white too.
        ASSERT_EQ(Shell("convert " + Q(path) + " -strip -depth 8 ppm:- > " + Q(path + ".ppm")), 0);
        // Our reading and ImageMagick's may differ by at most 1 per channel.
        EXPECT_LE(MaxDifference(ToRgb(dib), ReadPnm(path + ".ppm")), 1);
    }
}
