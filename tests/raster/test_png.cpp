// PNG: our files read by netpbm and ImageMagick, theirs read by us. Damaged
// files and absurd sizes: codecs/test_codec_hostile.cpp, test_codec_absurd_sizes.cpp.
#include "raster/files/dibfile.h"
#include "support/codec_pictures.h"
#include "support/files.h"
#include "support/pnm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

using namespace tapetra;
using namespace tapetra::test;

namespace {

// A grey PNM with any maxval (two bytes per sample above 255).
void WriteGrey(const std::string& path, int w, int h, int maxval, const std::vector<int>& values)
{
    // The binary P5 header is followed directly by the samples, one per pixel, in row order.
    std::ofstream out(path, std::ios::binary);
    out << "P5\n" << w << ' ' << h << '\n' << maxval << '\n';
    for (int v : values) {
        // For maxval above 255 the high byte goes first, as binary PNM requires for two-byte
        // samples.
        if (maxval > 255)
            out.put(static_cast<char>(v >> 8));
        out.put(static_cast<char>(v & 255));
    }
}

// Lays value c with alpha a onto white and rounds to nearest: c=0, a=128 gives (0 + 255*127 + 127)
// / 255 = 127.
std::uint8_t OnWhite(int c, int a) { return static_cast<std::uint8_t>((c * a + 255 * (255 - a) + 127) / 255); }

// An RGB picture with `colors` distinct colours.
RgbImage FewColours(int w, int h, int colors)
{
    RgbImage img{w, h, {}};
    for (int i = 0; i < w * h; ++i) {
        // The colour index steps by 7 along a row and shifts by one more on each row, modulo
        // colors; with w=23 and colors=10, pixel 23 (row 1, column 0) gets (161 + 1) % 10 = 2.
        const int c = (i * 7 + i / w) % colors;
        img.rgb.insert(img.rgb.end(), {static_cast<std::uint8_t>(c * 37 % 256), static_cast<std::uint8_t>(200 - c),
                                       static_cast<std::uint8_t>(c * 91 % 256)});
    }
    return img;
}

// The IHDR fields the tests check; -1 in all three means the file was too short to hold them.
struct Ihdr {
    int depth = -1, colorType = -1, interlace = -1;
};

Ihdr ReadIhdr(const std::string& path)
{
    const std::vector<std::uint8_t> b = ReadBytes(path);
    // Shorter than 29 bytes means no complete IHDR, so the default record of -1 values is
    // returned.
    if (b.size() < 29)
        return {};
    // IHDR follows the 8-byte signature with 4 bytes of length and 4 of type; width and height
    // fill bytes 16 to 23, so depth is byte 24, colour type 25 and, after compression and filter
    // method, interlace is byte 28.
    return {b[24], b[25], b[28]};
}

} // namespace

// Saves pictures of each depth with SaveDib, checks the colour type the file declares, loads it
// back with OpenDib and, where the tools are installed, compares the pixels that pngtopnm and
// convert decode.
TEST(PngWrite, RoundTripKeepsPixelsAndPalettesOfEveryDepth)
{
    TempDir dir;
    struct Case {
        const char* what;
        TDib picture;
        int colorType; // what the file should say
    };
    // Palette pictures must be written as colour type 3, grey ones as 0 and 24-bit ones as 2;
    // widths such as 13, 15 and 17 leave the last byte of a packed row partly used.
    const Case cases[] = {
        {"1-bit palette", PalettePicture(13, 5, 1), 3},   {"4-bit palette", PalettePicture(15, 6, 4), 3},
        {"8-bit palette", PalettePicture(33, 9, 8), 3},   {"1-bit black-white", GreyPicture(17, 4, 1), 0},
        {"4-bit grey ramp", GreyPicture(9, 9, 4), 0},     {"8-bit grey ramp", GreyPicture(300, 2, 8), 0},
        {"24-bit", Noise24(31, 17), 2},                   {"1x1 24-bit", Noise24(1, 1), 2},
    };
    for (const Case& c : cases) {
        const std::string path = dir / (std::string(c.what) + ".png");
        std::string error;
        // The error text is printed only when the save does not return 1.
        ASSERT_EQ(SaveDib(c.picture, path, kFileTypePng, {}, &error), 1) << c.what << ": " << error;
        EXPECT_EQ(ReadIhdr(path).colorType, c.colorType) << c.what;
        TDib back;
        OpenDib(back, path, 0);
        ExpectSamePicture(c.picture, back, c.what);

        // Both peers see the same colours.
        if (HaveTool("pngtopnm")) {
            // Peer checks run only when the tool is found, so the test still passes on machines
            // without netpbm or ImageMagick.
            ASSERT_EQ(Shell("pngtopnm " + Q(path) + " > " + Q(path + ".pnm") + " 2>/dev/null"), 0) << c.what;
            EXPECT_EQ(MaxDifference(ReadPnm(path + ".pnm"), ToRgb(c.picture)), 0) << c.what << " via pngtopnm";
        }
        if (HaveTool("convert")) {
            // -strip drops metadata and -depth 8 makes convert write 8-bit PPM, which ReadPnm can
            // compare sample by sample.
            ASSERT_EQ(Shell("convert " + Q(path) + " -strip -depth 8 ppm:- > " + Q(path + ".ppm")), 0) << c.what;
            EXPECT_EQ(MaxDifference(ReadPnm(path + ".ppm"), ToRgb(c.picture)), 0) << c.what << " via convert";
        }
    }
}

// Builds source pictures as PNM files, has pnmtopng and convert write PNGs of many colour types,
// depths and interlace modes, then checks that each header says what was asked and that OpenDib
// decodes the expected pixels.
TEST(PngRead, FilesWrittenByNetpbmAndImageMagick)
{
    // This test depends on both tools for writing its inputs, unlike the write tests where the
    // peers only add checks.
    REQUIRE_TOOL("pnmtopng");
    REQUIRE_TOOL("convert");
    TempDir dir;
    const int w = 23, h = 11;
    const RgbImage photo = ToRgb(Photo(w, h));
    WritePnm(dir / "photo.ppm", photo);
    std::vector<int> ramp8, mask;
    for (int i = 0; i < w * h; ++i) {
        // A ramp from 0 to 255 over all pixels; the last index, w*h - 1, maps exactly to 255.
        ramp8.push_back(i * 255 / (w * h - 1));
        mask.push_back((i * 37) % 256);
    }
    // Pixel 0 is already 0; pixel 1 is forced from 37 to 255, so the mask holds full opacity as
    // well as full transparency.
    mask[0] = 0;
    mask[1] = 255;
    WriteGrey(dir / "grey8.pgm", w, h, 255, ramp8);
    WriteGrey(dir / "mask.pgm", w, h, 255, mask);
    // pamdepth rescales the 8-bit photo and mask to 16-bit samples, the sources of the 16-bit
    // colour and alpha cases.
    ASSERT_EQ(Shell("pamdepth 65535 " + Q(dir / "photo.ppm") + " > " + Q(dir / "photo16.ppm") + " && pamdepth 65535 " +
                    Q(dir / "mask.pgm") + " > " + Q(dir / "mask16.pgm")),
              0);
    for (int maxval : {1, 3, 15, 65535}) {
        std::vector<int> values;
        for (int i = 0; i < w * h; ++i)
            values.push_back(maxval == 65535 ? (i * 2971) % 65536 : (i * 5 + i / w) % (maxval + 1));
        WriteGrey(dir / ("grey" + std::to_string(maxval) + ".pgm"), w, h, maxval, values);
    }
    // Palette sources with 2, 3, 10 and 200 colours, which the cases expect as palette depths 1,
    // 2, 4 and 8.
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
        // Pixels equal to the transparent key become white, matching how the reader lays
        // transparency onto white.
        for (std::size_t i = 0; i < img.rgb.size(); i += 3)
            if (img.rgb[i] == key[0] && img.rgb[i + 1] == key[1] && img.rgb[i + 2] == key[2])
                img.rgb[i] = img.rgb[i + 1] = img.rgb[i + 2] = 255;
        return img;
    };
    auto readGrey = [&](const std::string& name) { return ReadPnm(dir / name); };
    const RgbImage grey8 = readGrey("grey8.pgm");
    const RgbImage pal10 = ReadPnm(dir / "pal10.ppm");
    // The key is taken from the pixel at (3, 0) of pal10, so the transparent colour actually
    // occurs in the picture.
    const std::uint8_t* key = pal10.at(3, 0);
    char keySpec[32];
    // Formatted as an X11 rgb:rr/gg/bb colour spec for pnmtopng's -transparent option.
    std::snprintf(keySpec, sizeof keySpec, "rgb:%02x/%02x/%02x", key[0], key[1], key[2]);
    // The grey key comes from the pixel at (5, 0) of the ramp and uses that one value for all
    // three channels.
    const std::uint8_t greyKey[3] = {grey8.at(5, 0)[0], grey8.at(5, 0)[0], grey8.at(5, 0)[0]};
    char greyKeySpec[32];
    std::snprintf(greyKeySpec, sizeof greyKeySpec, "rgb:%02x/%02x/%02x", greyKey[0], greyKey[0], greyKey[0]);

    // colorType and depth are what the peer must write into IHDR; expected is the picture OpenDib
    // must produce, with transparency laid onto white.
    struct Case {
        std::string name;
        std::string command; // writes the file "<name>.png" from the sources
        int colorType, depth;
        int bits; // of the picture we load
        RgbImage expected;
    };
    const std::string d = Q(dir.path()) + "/";
    // Two-bit PNGs are expected to load as 4-bit pictures, 16-bit grey as 8-bit and 16-bit colour
    // as 24-bit.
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
        // stderr is discarded; only the exit status is checked.
        ASSERT_EQ(Shell(c.command + " > " + Q(path) + " 2>/dev/null"), 0) << c.command;
        const Ihdr ihdr = ReadIhdr(path);
        // Checking the header first keeps a peer that chose another format from being blamed on
        // our reader.
        ASSERT_EQ(ihdr.colorType, c.colorType) << "the peer wrote another kind of file than meant";
        ASSERT_EQ(ihdr.depth, c.depth);
        TDib dib;
        OpenDib(dib, path, 0);
        // When loading fails, Bits stays null and the reason is read with DibErrorText.
        ASSERT_NE(dib.Bits, nullptr) << DibErrorText(dib);
        EXPECT_EQ(DibBitCount(dib), c.bits);
        EXPECT_EQ(MaxDifference(ToRgb(dib), c.expected), 0);
        // ImageMagick, laying transparency onto white as we do, agrees to
        // within its own rounding.
        ASSERT_EQ(Shell("convert " + Q(path) + " -strip -depth 8 ppm:- > " + Q(path + ".ppm")), 0);
        // A difference of 1 is allowed for rounding while blending alpha.
        EXPECT_LE(MaxDifference(ToRgb(dib), ReadPnm(path + ".ppm")), 1);
    }
}

// Pictures whose image data is larger than the pieces the writer packs on
// several cores and joins into one stream: incompressible noise, a smooth
// photo that packs so well it goes into one plain stream, and palette
// indices. Our reader and both peers must see the very pixels.
TEST(PngWrite, LargePicturesPackedInPiecesReadBackEverywhere)
{
    // Pictures of several million pixels are saved with SaveDib and must read back identically in
    // OpenDib and, where installed, in pngtopnm and convert.
    TempDir dir;
    struct Case {
        const char* what;
        TDib picture;
    };
    // 2100x2003 noise at 24 bits is 12,618,900 bytes of image data.
    const Case cases[] = {
        {"noise", Noise24(2100, 2003)},
        {"photo", Photo(2400, 2000)},
        {"palette", PalettePicture(4001, 3200, 8)},
    };
    for (const Case& c : cases) {
        const std::string path = dir / (std::string(c.what) + ".png");
        std::string error;
        ASSERT_EQ(SaveDib(c.picture, path, kFileTypePng, {}, &error), 1) << c.what << ": " << error;
        TDib back;
        OpenDib(back, path, 0);
        ExpectSamePicture(c.picture, back, c.what);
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

namespace {

// Offset in the file of a chunk's data, and the length its header declares.
struct ChunkData {
    std::size_t at, length;
};

// Where the IDAT chunks' data lie in a PNG file.
std::vector<ChunkData> IdatData(const std::vector<std::uint8_t>& b)
{
    std::vector<ChunkData> found;
    // Starts after the 8-byte signature; each chunk is 4 bytes of length, 4 of type, the data and
    // a 4-byte CRC, hence the step of 12 + length.
    for (std::size_t at = 8; at + 12 <= b.size();) {
        // Chunk lengths are stored big-endian.
        const std::size_t length = (std::size_t{b[at]} << 24) | (std::size_t{b[at + 1]} << 16) |
                                   (std::size_t{b[at + 2]} << 8) | b[at + 3];
        // Compares the 4 type bytes with the first four characters of the literal.
        if (std::equal(b.begin() + static_cast<std::ptrdiff_t>(at + 4), b.begin() + static_cast<std::ptrdiff_t>(at + 8),
                       "IDAT"))
            found.push_back({at + 8, length});
        at += 12 + length;
    }
    return found;
}

} // namespace

// ImageMagick's files: adaptive row filters (all five kinds) and the image
// data spread over many IDAT chunks. A damaged chunk is an error, never a
// picture with wrong pixels.
TEST(PngRead, ImageDataOverManyChunksAndDamageInAnyOfThem)
{
    REQUIRE_TOOL("convert");
    TempDir dir;
    const RgbImage photo = ToRgb(Noise24(400, 300));
    WritePnm(dir / "in.ppm", photo);
    // ImageMagick writes the file from the noise source with the filter option set to 5.
    ASSERT_EQ(Shell("convert " + Q(dir / "in.ppm") + " -define png:compression-filter=5 " + Q(dir / "in.png")), 0);
    const std::vector<std::uint8_t> good = ReadBytes(dir / "in.png");
    const std::vector<ChunkData> idat = IdatData(good);
    // With fewer than three IDAT chunks, the first, middle and last damages below would not all
    // hit different chunks.
    ASSERT_GT(idat.size(), 2u) << "the file should spread its image data";

    TDib back;
    OpenDib(back, dir / "in.png", 0);
    ASSERT_TRUE(back.Bits);
    EXPECT_EQ(MaxDifference(ToRgb(back), photo), 0);

    struct Damage {
        const char* what;
        std::size_t at;
    };
    // Offsets: 5 bytes into the first chunk's data, halfway through the middle chunk's data, and
    // the second byte of the last chunk's CRC, which follows its data.
    const Damage damages[] = {
        {"first chunk's data", idat.front().at + 5},
        {"a middle chunk's data", idat[idat.size() / 2].at + idat[idat.size() / 2].length / 2},
        {"last chunk's checksum", idat.back().at + idat.back().length + 1},
    };
    for (const Damage& d : damages) {
        std::vector<std::uint8_t> bad = good;
        // Flips one bit in a fresh copy of the good file, so each damage is tested on its own.
        bad[d.at] ^= 0x40;
        WriteBytes(dir / "bad.png", bad);
        TDib picture;
        OpenDib(picture, dir / "bad.png", 0);
        // Each damaged file must make OpenDib fail, shown by Bits staying null.
        EXPECT_FALSE(picture.Bits) << d.what;
    }
}
