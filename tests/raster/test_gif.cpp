// GIF: exact round trips, files of netpbm, ImageMagick and giflib itself
// (interlaced, transparent, local colour maps, several frames). Damaged files
// and absurd sizes: codecs/test_codec_hostile.cpp, test_codec_absurd_sizes.cpp.
#include "raster/files/dibfile.h"
#include "support/codec_pictures.h"
#include "support/files.h"
#include "support/pnm.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

using namespace tapetra;
using namespace tapetra::test;

namespace {

// An RGB image with `colors` distinct colours.
RgbImage FewColours(int w, int h, int colors)
{
    // The image starts with no pixel bytes, and each pass of the loop appends one RGB triple, so
    // the vector grows in row order to 3 * w * h bytes.
    RgbImage img{w, h, {}};
    for (int i = 0; i < w * h; ++i) {
        // The colour index steps by 5 along the picture and shifts by one at each new row (i / w).
        // For example, with w = 37 and colors = 9, pixel i = 38 (x 1, row 1) gets (190 + 1) % 9 =
        // 2.
        const int c = (i * 5 + i / w) % colors;
        // Green is 255 - c, so two different indices below 256 never give the same colour.
        img.rgb.insert(img.rgb.end(), {static_cast<std::uint8_t>(c * 41 % 256), static_cast<std::uint8_t>(255 - c),
                                       static_cast<std::uint8_t>(c * 13 % 256)});
    }
    return img;
}

// Writes a GIF with giflib directly: a global and a local colour map and an
// interlaced image, for cases the command-line tools do not make.
bool WriteGifWithLocalMap(const std::string& path, int w, int h, const std::vector<GifColorType>& global,
                          const std::vector<GifColorType>& local, bool interlace, const std::vector<std::uint8_t>& pixels)
{
    int error = 0;
    // With false, giflib does not refuse a file that already exists.
    GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
    if (!gif)
        return false;
    // giflib builds a map only for a power-of-two number of colours. Both maps here have four.
    ColorMapObject* g = GifMakeMapObject(static_cast<int>(global.size()), global.data());
    ColorMapObject* l = GifMakeMapObject(static_cast<int>(local.size()), local.data());
    // The && stops the image descriptor from being written when the screen descriptor failed. The
    // image covers the whole screen and carries the local map.
    bool ok = EGifPutScreenDesc(gif, w, h, 8, 0, g) == GIF_OK && EGifPutImageDesc(gif, 0, 0, w, h, interlace, l) == GIF_OK;
    // Interlaced images are sent in pass order.
    static constexpr int kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
    for (int pass = 0; ok && pass < (interlace ? 4 : 1); ++pass)
        for (int y = interlace ? kStart[pass] : 0; ok && y < h; y += interlace ? kStep[pass] : 1) {
            // The row is copied because EGifPutLine takes a non-const pointer and the pixels are
            // const.
            std::vector<GifPixelType> line(pixels.begin() + y * w, pixels.begin() + (y + 1) * w);
            ok = EGifPutLine(gif, line.data(), w) == GIF_OK;
        }
    // The maps are freed on both the success and the failure path once they exist.
    GifFreeMapObject(g);
    GifFreeMapObject(l);
    // EGifCloseFile runs before ok is checked, so the handle is released even after a failed line.
    return EGifCloseFile(gif, &error) == GIF_OK && ok;
}

} // namespace

// Each case overwrites the same out.gif. Each external reader is consulted only if it is
// installed, and each must agree exactly.
TEST(GifWrite, RoundTripIsExactForPalettePictures)
{
    TempDir dir;
    struct Case {
        const char* what;
        TDib picture;
    };
    const Case cases[] = {
        {"1-bit", PalettePicture(19, 7, 1)},
        {"4-bit", PalettePicture(21, 13, 4)},
        {"8-bit", PalettePicture(40, 33, 8)},
        {"8-bit grey", GreyPicture(256, 3, 8)},
        {"1x1", PalettePicture(1, 1, 8)},
    };
    for (const Case& c : cases) {
        const std::string path = dir / "out.gif";
        std::string error;
        ASSERT_EQ(SaveDib(c.picture, path, kFileTypeGif, {}, &error), 1) << c.what << ": " << error;
        TDib back;
        OpenDib(back, path, 0);
        ExpectSamePicture(c.picture, back, c.what);
        if (HaveTool("giftopnm")) {
            ASSERT_EQ(Shell("giftopnm " + Q(path) + " > " + Q(path + ".pnm") + " 2>/dev/null"), 0);
            EXPECT_EQ(MaxDifference(ReadPnm(path + ".pnm"), ToRgb(c.picture)), 0) << c.what << " via giftopnm";
        }
        if (HaveTool("convert")) {
            ASSERT_EQ(Shell("convert " + Q(path) + " -strip -depth 8 ppm:- > " + Q(path + ".ppm")), 0);
            EXPECT_EQ(MaxDifference(ReadPnm(path + ".ppm"), ToRgb(c.picture)), 0) << c.what << " via convert";
        }
    }
}

TEST(GifWrite, TrueColourGetsAnOptimisedPalette)
{
    TempDir dir;
    // Up to 256 colours come through exactly; a photo comes close.
    const TDib few = MakePicture(30, 30, 24, [](int x, int y) { return RGB((x / 3) * 25, (y / 3) * 25, 99); });
    const TDib photo = Photo(80, 60);
    for (const TDib* picture : {&few, &photo}) {
        std::string error;
        ASSERT_EQ(SaveDib(*picture, dir / "out.gif", kFileTypeGif, {}, &error), 1) << error;
        TDib back;
        OpenDib(back, dir / "out.gif", 0);
        ASSERT_NE(back.Bits, nullptr) << DibErrorText(back);
        EXPECT_EQ(DibBitCount(back), 8);
        if (picture == &few)
            EXPECT_EQ(MaxDifference(ToRgb(back), ToRgb(few)), 0);
        else
            EXPECT_LT(MeanDifference(ToRgb(back), ToRgb(photo)), 6.0);
    }
}

TEST(GifRead, FilesOfNetpbmAndImageMagick)
{
    REQUIRE_TOOL("pamtogif");
    REQUIRE_TOOL("convert");
    TempDir dir;
    const int w = 37, h = 21;
    for (int colors : {2, 9, 200})
        WritePnm(dir / ("c" + std::to_string(colors) + ".ppm"), FewColours(w, h, colors));
    const RgbImage c9 = ReadPnm(dir / "c9.ppm");
    // The colour of pixel (2, 0) is made transparent, and the expected picture shows every pixel
    // of that colour as white.
    const std::uint8_t* key = c9.at(2, 0);
    char keySpec[32];
    std::snprintf(keySpec, sizeof keySpec, "rgb:%02x/%02x/%02x", key[0], key[1], key[2]);
    RgbImage keyed = c9;
    for (std::size_t i = 0; i < keyed.rgb.size(); i += 3)
        if (keyed.rgb[i] == key[0] && keyed.rgb[i + 1] == key[1] && keyed.rgb[i + 2] == key[2])
            keyed.rgb[i] = keyed.rgb[i + 1] = keyed.rgb[i + 2] = 255;

    const std::string d = Q(dir.path()) + "/";
    struct Case {
        std::string name, command;
        int bits;
        RgbImage expected;
    };
    const Case cases[] = {
        {"two-colours", "pamtogif " + d + "c2.ppm", 1, ReadPnm(dir / "c2.ppm")},
        {"nine-colours", "pamtogif " + d + "c9.ppm", 4, c9},
        {"many-colours", "pamtogif " + d + "c200.ppm", 8, ReadPnm(dir / "c200.ppm")},
        {"interlaced", "pamtogif -interlace " + d + "c200.ppm", 8, ReadPnm(dir / "c200.ppm")},
        {"transparent", "pamtogif -transparent=" + std::string(keySpec) + " " + d + "c9.ppm", 4, keyed},
        {"interlaced-im", "convert " + d + "c200.ppm -interlace GIF gif:-", 8, ReadPnm(dir / "c200.ppm")},
        {"two-frames-im", "convert " + d + "c9.ppm " + d + "c200.ppm gif:-", 4, c9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir / (c.name + ".gif");
        ASSERT_EQ(Shell(c.command + " > " + Q(path) + " 2>/dev/null"), 0) << c.command;
        TDib dib;
        OpenDib(dib, path, 0);
        ASSERT_NE(dib.Bits, nullptr) << DibErrorText(dib);
        EXPECT_EQ(DibBitCount(dib), c.bits);
        EXPECT_EQ(MaxDifference(ToRgb(dib), c.expected), 0);
    }
}

TEST(GifRead, LocalColourMapWinsOverTheGlobalOne)
{
    TempDir dir;
    const int w = 11, h = 19;
    std::vector<std::uint8_t> pixels;
    for (int i = 0; i < w * h; ++i)
        pixels.push_back(static_cast<std::uint8_t>((i * 3 + i / w) % 4));
    // The global colours are near-black greys, so any pixel drawn from the global map cannot match
    // the local colours.
    const std::vector<GifColorType> global{{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}};
    const std::vector<GifColorType> local{{250, 0, 0}, {0, 250, 0}, {0, 0, 250}, {90, 80, 70}};
    for (bool interlace : {false, true}) {
        const std::string path = dir / "local.gif";
        ASSERT_TRUE(WriteGifWithLocalMap(path, w, h, global, local, interlace, pixels));
        TDib dib;
        OpenDib(dib, path, 0);
        ASSERT_NE(dib.Bits, nullptr) << DibErrorText(dib);
        EXPECT_EQ(DibBitCount(dib), 4);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const GifColorType& want = local[pixels[static_cast<std::size_t>(y * w + x)]];
                // The palette entry of each pixel is compared, not only its index, so the test
                // proves the local map was used.
                const RGBQUAD& got = dib.Info->bmiColors[getpixel(dib, x, y)];
                ASSERT_TRUE(got.rgbRed == want.Red && got.rgbGreen == want.Green && got.rgbBlue == want.Blue)
                    << x << "," << y << (interlace ? " interlaced" : "");
            }
    }
}
