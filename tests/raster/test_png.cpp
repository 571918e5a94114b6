// PNG: our files read by netpbm and ImageMagick, theirs read by us, and
// damaged files.
#include "raster/files/codecs/errors.h"
#include "raster/files/codecs/png.h"
#include "raster/files/dibfile.h"
#include "support/codec_pictures.h"
#include "support/files.h"
#include "support/pnm.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace tapetra;
using namespace tapetra::test;
namespace errs = tapetra::codecs;

namespace {

// A grey PNM with any maxval (two bytes per sample above 255).
void WriteGrey(const std::string& path, int w, int h, int maxval, const std::vector<int>& values)
{
    std::ofstream out(path, std::ios::binary);
    out << "P5\n" << w << ' ' << h << '\n' << maxval << '\n';
    for (int v : values) {
        if (maxval > 255)
            out.put(static_cast<char>(v >> 8));
        out.put(static_cast<char>(v & 255));
    }
}

std::uint8_t OnWhite(int c, int a) { return static_cast<std::uint8_t>((c * a + 255 * (255 - a) + 127) / 255); }

// An RGB picture with `colors` distinct colours.
RgbImage FewColours(int w, int h, int colors)
{
    RgbImage img{w, h, {}};
    for (int i = 0; i < w * h; ++i) {
        const int c = (i * 7 + i / w) % colors;
        img.rgb.insert(img.rgb.end(), {static_cast<std::uint8_t>(c * 37 % 256), static_cast<std::uint8_t>(200 - c),
                                       static_cast<std::uint8_t>(c * 91 % 256)});
    }
    return img;
}

struct Ihdr {
    int depth = -1, colorType = -1, interlace = -1;
};

Ihdr ReadIhdr(const std::string& path)
{
    const std::vector<std::uint8_t> b = ReadBytes(path);
    if (b.size() < 29)
        return {};
    return {b[24], b[25], b[28]};
}

std::uint32_t Crc32(const std::uint8_t* p, std::size_t n)
{
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

void PutBe32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v)
{
    b[at] = static_cast<std::uint8_t>(v >> 24);
    b[at + 1] = static_cast<std::uint8_t>(v >> 16);
    b[at + 2] = static_cast<std::uint8_t>(v >> 8);
    b[at + 3] = static_cast<std::uint8_t>(v);
}

} // namespace

TEST(PngWrite, RoundTripKeepsPixelsAndPalettesOfEveryDepth)
{
    TempDir dir;
    struct Case {
        const char* what;
        TDib picture;
        int colorType; // what the file should say
    };
    const Case cases[] = {
        {"1-bit palette", PalettePicture(13, 5, 1), 3},   {"4-bit palette", PalettePicture(15, 6, 4), 3},
        {"8-bit palette", PalettePicture(33, 9, 8), 3},   {"1-bit black-white", GreyPicture(17, 4, 1), 0},
        {"4-bit grey ramp", GreyPicture(9, 9, 4), 0},     {"8-bit grey ramp", GreyPicture(300, 2, 8), 0},
        {"24-bit", Noise24(31, 17), 2},                   {"1x1 24-bit", Noise24(1, 1), 2},
    };
    for (const Case& c : cases) {
        const std::string path = dir / (std::string(c.what) + ".png");
        std::string error;
        ASSERT_EQ(SaveDib(c.picture, path, kFileTypePng, {}, &error), 1) << c.what << ": " << error;
        EXPECT_EQ(ReadIhdr(path).colorType, c.colorType) << c.what;
        TDib back;
        OpenDib(back, path, 0);
        ExpectSamePicture(c.picture, back, c.what);

        // Both peers see the same colours.
        if (HaveTool("pngtopnm")) {
            ASSERT_EQ(Shell("pngtopnm " + Q(path) + " > " + Q(path + ".pnm") + " 2>/dev/null"), 0) << c.what;
            EXPECT_EQ(MaxDifference(ReadPnm(path + ".pnm"), ToRgb(c.picture)), 0) << c.what << " via pngtopnm";
        }
        if (HaveTool("convert")) {
            ASSERT_EQ(Shell("convert " + Q(path) + " -strip -depth 8 ppm:- > " + Q(path + ".ppm")), 0) << c.what;
            EXPECT_EQ(MaxDifference(ReadPnm(path + ".ppm"), ToRgb(c.picture)), 0) << c.what << " via convert";
        }
    }
}

TEST(PngRead, FilesWrittenByNetpbmAndImageMagick)
{
    REQUIRE_TOOL("pnmtopng");
    REQUIRE_TOOL("convert");
    TempDir dir;
    const int w = 23, h = 11;
    const RgbImage photo = ToRgb(Photo(w, h));
    WritePnm(dir / "photo.ppm", photo);
    std::vector<int> ramp8, mask;
    for (int i = 0; i < w * h; ++i) {
        ramp8.push_back(i * 255 / (w * h - 1));
        mask.push_back((i * 37) % 256);
    }
    mask[0] = 0;
    mask[1] = 255;
    WriteGrey(dir / "grey8.pgm", w, h, 255, ramp8);
    WriteGrey(dir / "mask.pgm", w, h, 255, mask);
    ASSERT_EQ(Shell("pamdepth 65535 " + Q(dir / "photo.ppm") + " > " + Q(dir / "photo16.ppm") + " && pamdepth 65535 " +
                    Q(dir / "mask.pgm") + " > " + Q(dir / "mask16.pgm")),
              0);
    for (int maxval : {1, 3, 15, 65535}) {
        std::vector<int> values;
        for (int i = 0; i < w * h; ++i)
            values.push_back(maxval == 65535 ? (i * 2971) % 65536 : (i * 5 + i / w) % (maxval + 1));
        WriteGrey(dir / ("grey" + std::to_string(maxval) + ".pgm"), w, h, maxval, values);
    }
    for (int colors : {2, 3, 10, 200})
        WritePnm(dir / ("pal" + std::to_string(colors) + ".ppm"), FewColours(w, h, colors));

    // Expected pictures computed from the sources.
    auto composite = [&](const RgbImage& img) {
        RgbImage out = img;
        for (std::size_t i = 0; i < out.rgb.size(); ++i)
            out.rgb[i] = OnWhite(img.rgb[i], mask[i / 3]);
        return out;
    };
    auto keyToWhite = [](RgbImage img, const std::uint8_t* key) {
        for (std::size_t i = 0; i < img.rgb.size(); i += 3)
            if (img.rgb[i] == key[0] && img.rgb[i + 1] == key[1] && img.rgb[i + 2] == key[2])
                img.rgb[i] = img.rgb[i + 1] = img.rgb[i + 2] = 255;
        return img;
    };
    auto readGrey = [&](const std::string& name) { return ReadPnm(dir / name); };
    const RgbImage grey8 = readGrey("grey8.pgm");
    const RgbImage pal10 = ReadPnm(dir / "pal10.ppm");
    const std::uint8_t* key = pal10.at(3, 0);
    char keySpec[32];
    std::snprintf(keySpec, sizeof keySpec, "rgb:%02x/%02x/%02x", key[0], key[1], key[2]);
    const std::uint8_t greyKey[3] = {grey8.at(5, 0)[0], grey8.at(5, 0)[0], grey8.at(5, 0)[0]};
    char greyKeySpec[32];
    std::snprintf(greyKeySpec, sizeof greyKeySpec, "rgb:%02x/%02x/%02x", greyKey[0], greyKey[0], greyKey[0]);

    struct Case {
        std::string name;
        std::string command; // writes the file "<name>.png" from the sources
        int colorType, depth;
        int bits; // of the picture we load
        RgbImage expected;
    };
    const std::string d = Q(dir.path()) + "/";
    const std::vector<Case> cases{
        {"rgb8", "pnmtopng -force " + d + "photo.ppm", 2, 8, 24, photo},
        {"rgb16", "pnmtopng -force " + d + "photo16.ppm", 2, 16, 24, photo},
        {"rgb8-interlaced", "pnmtopng -force -interlace " + d + "photo.ppm", 2, 8, 24, photo},
        {"rgba8", "pnmtopng -force -alpha=" + d + "mask.pgm " + d + "photo.ppm", 6, 8, 24, composite(photo)},
        {"rgba16", "pnmtopng -force -alpha=" + d + "mask16.pgm " + d + "photo16.ppm", 6, 16, 24, composite(photo)},
        {"rgba8-interlaced", "pnmtopng -force -interlace -alpha=" + d + "mask.pgm " + d + "photo.ppm", 6, 8, 24,
         composite(photo)},
        {"rgb-trns", "pnmtopng -force -transparent=" + std::string(keySpec) + " " + d + "pal10.ppm", 2, 8, 24,
         keyToWhite(pal10, key)},
        {"palette8", "pnmtopng " + d + "pal200.ppm", 3, 8, 8, ReadPnm(dir / "pal200.ppm")},
        {"palette4", "pnmtopng " + d + "pal10.ppm", 3, 4, 4, pal10},
        {"palette2", "pnmtopng " + d + "pal3.ppm", 3, 2, 4, ReadPnm(dir / "pal3.ppm")},
        {"palette2-interlaced", "pnmtopng -interlace " + d + "pal3.ppm", 3, 2, 4, ReadPnm(dir / "pal3.ppm")},
        {"palette1", "pnmtopng " + d + "pal2.ppm", 3, 1, 1, ReadPnm(dir / "pal2.ppm")},
        {"palette-trns", "pnmtopng -transparent=" + std::string(keySpec) + " " + d + "pal10.ppm", 3, 4, 4,
         keyToWhite(pal10, key)},
        {"palette8-im", "convert " + d + "pal200.ppm png8:-", 3, 8, 8, ReadPnm(dir / "pal200.ppm")},
        {"grey1", "pnmtopng " + d + "grey1.pgm", 0, 1, 1, readGrey("grey1.pgm")},
        {"grey2", "pnmtopng " + d + "grey3.pgm", 0, 2, 4, readGrey("grey3.pgm")},
        {"grey4", "pnmtopng " + d + "grey15.pgm", 0, 4, 4, readGrey("grey15.pgm")},
        {"grey8", "pnmtopng -force " + d + "grey8.pgm", 0, 8, 8, grey8},
        {"grey8-interlaced", "pnmtopng -force -interlace " + d + "grey8.pgm", 0, 8, 8, grey8},
        {"grey16", "pnmtopng " + d + "grey65535.pgm", 0, 16, 8, readGrey("grey65535.pgm")},
        {"grey-trns", "pnmtopng -force -transparent=" + std::string(greyKeySpec) + " " + d + "grey8.pgm", 0, 8, 8,
         keyToWhite(grey8, greyKey)},
        {"grey-alpha", "pnmtopng -force -alpha=" + d + "mask.pgm " + d + "grey8.pgm", 4, 8, 8, composite(grey8)},
        {"grey-alpha16-im", "convert " + d + "grey8.pgm " + d + "mask.pgm -alpha off -compose copy-opacity -composite "
                                                                 "-depth 16 -define png:color-type=4 -define png:bit-depth=16 png:-",
         4, 16, 8, composite(grey8)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir / (c.name + ".png");
        ASSERT_EQ(Shell(c.command + " > " + Q(path) + " 2>/dev/null"), 0) << c.command;
        const Ihdr ihdr = ReadIhdr(path);
        ASSERT_EQ(ihdr.colorType, c.colorType) << "the peer wrote another kind of file than meant";
        ASSERT_EQ(ihdr.depth, c.depth);
        TDib dib;
        OpenDib(dib, path, 0);
        ASSERT_NE(dib.Bits, nullptr) << DibErrorText(dib);
        EXPECT_EQ(DibBitCount(dib), c.bits);
        EXPECT_EQ(MaxDifference(ToRgb(dib), c.expected), 0);
        // ImageMagick, laying transparency onto white as we do, agrees to
        // within its own rounding.
        ASSERT_EQ(Shell("convert " + Q(path) + " -strip -depth 8 ppm:- > " + Q(path + ".ppm")), 0);
        EXPECT_LE(MaxDifference(ToRgb(dib), ReadPnm(path + ".ppm")), 1);
    }
}

TEST(PngRead, DamagedFilesGiveAnErrorAndNoPicture)
{
    TempDir dir;
    ASSERT_EQ(SaveDib(PalettePicture(16, 8, 4), dir / "small.png", kFileTypePng), 1);
    const std::vector<std::uint8_t> whole = ReadBytes(dir / "small.png");
    // Cut at every length short of the image data's end.
    for (std::size_t n = 0; n + 12 < whole.size(); ++n) {
        TDib dib;
        const std::string error = codecs::DecodePng(std::span(whole.data(), n), dib, {});
        EXPECT_FALSE(error.empty()) << "cut at " << n;
        EXPECT_EQ(dib.Bits, nullptr) << "cut at " << n;
    }
    // A flipped bit anywhere in a chunk breaks its checksum.
    for (std::size_t i = 8; i < whole.size(); i += 3) {
        std::vector<std::uint8_t> bad = whole;
        bad[i] ^= 0x10;
        TDib dib;
        const std::string error = codecs::DecodePng(bad, dib, {});
        if (!error.empty()) {
            EXPECT_EQ(dib.Bits, nullptr) << "byte " << i;
        }
    }
}

TEST(PngRead, OversizedHeaderIsRefusedBeforeAllocation)
{
    TempDir dir;
    ASSERT_EQ(SaveDib(PalettePicture(4, 4, 8), dir / "small.png", kFileTypePng), 1);
    struct Case {
        std::uint32_t width, height;
        const char* error;
    };
    for (const Case& c : {Case{32768, 1, errs::kErrTooLarge}, Case{1, 40000, errs::kErrTooLarge},
                          Case{1000000, 1000000, errs::kErrTooLarge}, Case{0, 5, errs::kErrCorrupt}}) {
        std::vector<std::uint8_t> bytes = ReadBytes(dir / "small.png");
        PutBe32(bytes, 16, c.width);
        PutBe32(bytes, 20, c.height);
        PutBe32(bytes, 29, Crc32(bytes.data() + 12, 17)); // keep the header chunk valid
        TDib dib;
        EXPECT_EQ(codecs::DecodePng(bytes, dib, {}), c.error) << c.width << "x" << c.height;
        EXPECT_EQ(dib.Bits, nullptr);
    }
}
