// TIFF: exact round trips with and without LZW, files of netpbm and
// ImageMagick (strips, tiles, palette, grey, MinIsWhite, 16 bits, alpha,
// separate planes, CMYK, JPEG inside, other orientations). Damaged files and
// absurd sizes: codecs/test_codec_hostile.cpp, test_codec_absurd_sizes.cpp.
#include "raster/files/dibfile.h"
#include "support/codec_pictures.h"
#include "support/files.h"
#include "support/pnm.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

using namespace tapetra;
using namespace tapetra::test;

namespace {

// Saves the global TIFF compression setting when constructed and restores it when destroyed, so a
// test that changes it leaves it as it was for others. Copying is deleted so that the restore
// happens once.
class TiffCompressionGuard {
public:
    TiffCompressionGuard() : saved_(GetTIFFCompression()) {}
    ~TiffCompressionGuard() { SetTIFFCompression(saved_); }
    TiffCompressionGuard(const TiffCompressionGuard&) = delete;
    TiffCompressionGuard& operator=(const TiffCompressionGuard&) = delete;

private:
    TiffCompression saved_;
};

// The first directory of a classic TIFF: tag -> its first value.
std::map<int, std::uint32_t> ReadTags(const std::vector<std::uint8_t>& b)
{
    // Returns an empty map for data shorter than the 8-byte header, or when the directory offset
    // lies past the end.
    std::map<int, std::uint32_t> tags;
    if (b.size() < 8)
        return tags;
    // "II" marks little-endian. Any other first byte is read as big-endian.
    const bool le = b[0] == 'I';
    auto u16 = [&](std::size_t at) -> std::uint32_t {
        // For example, bytes 0x34 0x12 give 0x1234 little-endian and 0x3412 big-endian.
        return le ? b[at] | (b[at + 1] << 8) : (b[at] << 8) | b[at + 1];
    };
    auto u32 = [&](std::size_t at) -> std::uint32_t {
        return le ? u16(at) | (u16(at + 2) << 16) : (u16(at) << 16) | u16(at + 2);
    };
    // The offset of the first directory is the 32-bit value at byte 4.
    const std::size_t ifd = u32(4);
    if (ifd + 2 > b.size())
        return tags;
    const std::uint32_t n = u16(ifd);
    // Each entry is 12 bytes long and follows the 2-byte entry count. Entries that would run past
    // the end stop the loop.
    for (std::uint32_t i = 0; i < n && ifd + 2 + 12 * (i + 1) <= b.size(); ++i) {
        const std::size_t e = ifd + 2 + 12 * i;
        const std::uint16_t type = static_cast<std::uint16_t>(u16(e + 2));
        const std::uint32_t count = u32(e + 4);
        // Values that do not fit into the entry lie elsewhere; the first counts.
        std::size_t at = e + 8;
        // The 4-byte value field holds up to two SHORTs (type 3) or one LONG (type 4). Beyond that
        // it holds an offset. For example, an RGB file's BitsPerSample, three SHORTs, is read at
        // its offset, giving 8. Other types are read from the field as it stands.
        if ((type == 3 && count > 2) || (type == 4 && count > 1))
            at = u32(e + 8);
        // Even a SHORT needs four bytes left here, because of how this check is written.
        if (at + 4 > b.size())
            continue;
        // SHORTs are read as 2 bytes and everything else as 4. A repeated tag keeps its last
        // value.
        tags[static_cast<int>(u16(e))] = type == 3 ? u16(at) : u32(at);
    }
    return tags;
}

// The default 0xFFFFFFFF keeps a missing tag apart from a real 0, such as Photometric 0
// (MinIsWhite).
std::uint32_t TagValue(const std::string& path, int tag, std::uint32_t absent = 0xFFFFFFFF)
{
    const auto tags = ReadTags(ReadBytes(path));
    const auto it = tags.find(tag);
    return it == tags.end() ? absent : it->second;
}

// These are the standard TIFF tag numbers.
constexpr int kCompression = 259, kPhotometric = 262, kBitsPerSample = 258, kTileWidth = 322, kPlanar = 284,
              kOrientation = 274, kFillOrder = 266, kSamples = 277;

RgbImage FewColours(int w, int h, int colors)
{
    RgbImage img{w, h, {}};
    for (int i = 0; i < w * h; ++i) {
        // Colour index (i*3 + i/w) % colors makes neighbours differ and shifts each row. For
        // example, with w = 45 and 12 colours, i = 46 gives (138 + 1) % 12 = 7.
        const int c = (i * 3 + i / w) % colors;
        img.rgb.insert(img.rgb.end(), {static_cast<std::uint8_t>(c * 61 % 256), static_cast<std::uint8_t>(c * 17),
                                       static_cast<std::uint8_t>(250 - c * 29 % 200)});
    }
    return img;
}

RgbImage FlipVertically(const RgbImage& img)
{
    RgbImage out = img;
    // Rows are packed at 3 bytes per pixel with no padding. Row y is copied to row height − 1 − y.
    const std::size_t row = static_cast<std::size_t>(img.width) * 3;
    for (int y = 0; y < img.height; ++y)
        std::copy_n(img.rgb.begin() + static_cast<std::ptrdiff_t>(y * row), row,
                    out.rgb.begin() + static_cast<std::ptrdiff_t>((img.height - 1 - y) * row));
    return out;
}

} // namespace

TEST(TiffWrite, RoundTripIsExactWithAndWithoutLzw)
{
    // Restores the compression setting after both loops have changed it.
    TiffCompressionGuard guard;
    TempDir dir;
    struct Case {
        const char* what;
        TDib picture;
        int photometric; // 1 grey, 2 RGB, 3 palette
    };
    const Case cases[] = {
        {"1-bit palette", PalettePicture(21, 9, 1), 3}, {"1-bit black-white", GreyPicture(33, 7, 1), 1},
        {"4-bit palette", PalettePicture(15, 11, 4), 3}, {"4-bit grey", GreyPicture(9, 5, 4), 1},
        {"8-bit palette", PalettePicture(40, 30, 8), 3}, {"8-bit grey", GreyPicture(256, 4, 8), 1},
        {"24-bit", Noise24(37, 23), 2},                  {"24-bit 1x1", Noise24(1, 1), 2},
    };
    for (TiffCompression compression : {TiffCompression::Lzw, TiffCompression::None}) {
        SetTIFFCompression(compression);
        // 5 and 1 are the TIFF Compression values for LZW and no compression.
        const int compressionTag = compression == TiffCompression::Lzw ? 5 : 1;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (compressionTag == 5 ? " LZW" : " uncompressed"));
            const std::string path = dir / "out.tif";
            std::string error;
            // SaveDib returns 1 on success, and its error text is printed otherwise.
            ASSERT_EQ(SaveDib(c.picture, path, kFileTypeTif, {}, &error), 1) << error;
            EXPECT_EQ(TagValue(path, kCompression), static_cast<std::uint32_t>(compressionTag));
            EXPECT_EQ(TagValue(path, kPhotometric), static_cast<std::uint32_t>(c.photometric));
            TDib back;
            OpenDib(back, path, 0);
            ExpectSamePicture(c.picture, back);
            // The external readers are optional. When installed, each must decode the file to
            // exactly the source pixels.
            if (HaveTool("tifftopnm")) {
                ASSERT_EQ(Shell("tifftopnm " + Q(path) + " > " + Q(path + ".pnm") + " 2>/dev/null"), 0);
                EXPECT_EQ(MaxDifference(ReadPnm(path + ".pnm"), ToRgb(c.picture)), 0) << "via tifftopnm";
            }
            if (HaveTool("convert")) {
                // -depth 8 makes convert write 8 bits per channel, which is comparable with ToRgb.
                ASSERT_EQ(Shell("convert " + Q(path) + " -strip -depth 8 ppm:- > " + Q(path + ".ppm")), 0);
                EXPECT_EQ(MaxDifference(ReadPnm(path + ".ppm"), ToRgb(c.picture)), 0) << "via convert";
            }
        }
    }
}

TEST(TiffRead, FilesOfNetpbmAndImageMagick)
{
    REQUIRE_TOOL("convert");
    REQUIRE_TOOL("pnmtotiff");
    TempDir dir;
    const int w = 45, h = 37;
    const RgbImage photo = ToRgb(Photo(w, h));
    WritePnm(dir / "photo.ppm", photo);
    const RgbImage grey = ToRgb(GreyPicture(w, h, 8));
    WritePnm(dir / "grey.pgm", grey, true);
    const RgbImage bw = ToRgb(GreyPicture(w, h, 1));
    {
        // Maxval 1, so that the peers write one bit per pixel.
        std::ofstream out(dir / "bw.pgm", std::ios::binary);
        // A P5 header with maxval 1. Each sample is 1 where the red value is non-zero and 0
        // otherwise.
        out << "P5\n" << w << ' ' << h << "\n1\n";
        for (std::size_t i = 0; i < bw.rgb.size(); i += 3)
            out.put(static_cast<char>(bw.rgb[i] ? 1 : 0));
    }
    for (int colors : {3, 12, 200})
        WritePnm(dir / ("c" + std::to_string(colors) + ".ppm"), FewColours(w, h, colors));
    std::vector<std::uint8_t> mask(static_cast<std::size_t>(w) * h);
    for (std::size_t i = 0; i < mask.size(); ++i)
        mask[i] = static_cast<std::uint8_t>(i * 29 % 256);
    {
        std::ofstream out(dir / "mask.pgm", std::ios::binary);
        out << "P5\n" << w << ' ' << h << "\n255\n";
        out.write(reinterpret_cast<const char*>(mask.data()), static_cast<std::streamsize>(mask.size()));
    }
    RgbImage onWhite = photo;
    for (std::size_t i = 0; i < onWhite.rgb.size(); ++i) {
        const int a = mask[i / 3];
        // The expected picture is the photo blended onto white by the alpha mask, rounded to
        // nearest. For example, p = 100 and a = 128 give (12800 + 32385 + 127) / 255 = 177.
        onWhite.rgb[i] = static_cast<std::uint8_t>((photo.rgb[i] * a + 255 * (255 - a) + 127) / 255);
    }
    // Makes a 16-bit copy of the grey picture. The expected result stays the 8-bit grey.
    ASSERT_EQ(Shell("pamdepth 65535 " + Q(dir / "grey.pgm") + " > " + Q(dir / "grey16.pgm")), 0);

    const std::string d = Q(dir.path()) + "/";
    struct Case {
        std::string name, command;
        std::map<int, std::uint32_t> tags; // what the peer must have written
        int bits;
        RgbImage expected;
        int tolerance; // against the expected picture
    };
    // bits is the depth the reader must produce. The table expects 16-bit samples read as 8 bits
    // and 2-bit palettes read as 4 bits. Tolerances are 1 for the alpha blend, 3 for CMYK and 40
    // for JPEG, and 0 otherwise.
    const std::vector<Case> cases{
        {"rgb-none", "convert " + d + "photo.ppm -compress none tif:-", {{kCompression, 1}, {kPhotometric, 2}}, 24, photo, 0},
        {"rgb-lzw", "convert " + d + "photo.ppm -compress lzw tif:-", {{kCompression, 5}}, 24, photo, 0},
        {"rgb-zip-predictor", "convert " + d + "photo.ppm -compress zip -define tiff:predictor=2 tif:-", {{kCompression, 8}}, 24, photo, 0},
        {"rgb-tiles", "convert " + d + "photo.ppm -compress lzw -define tiff:tile-geometry=16x16 tif:-", {{kTileWidth, 16}}, 24, photo, 0},
        {"rgb-16", "convert " + d + "photo.ppm -depth 16 -compress none tif:-", {{kBitsPerSample, 16}}, 24, photo, 0},
        {"rgb-planes", "convert " + d + "photo.ppm -interlace plane tif:-", {{kPlanar, 2}}, 24, photo, 0},
        {"rgba", "convert " + d + "photo.ppm " + d + "mask.pgm -alpha off -compose copy-opacity -composite tif:-", {{kSamples, 4}}, 24, onWhite, 1},
        {"rgba-16-tiles", "convert " + d + "photo.ppm " + d + "mask.pgm -alpha off -compose copy-opacity -composite -depth 16 "
                          "-define tiff:tile-geometry=32x32 tif:-", {{kSamples, 4}, {kBitsPerSample, 16}}, 24, onWhite, 1},
        {"bottom-left", "convert " + d + "photo.ppm -orient bottom-left tif:-", {{kOrientation, 4}}, 24, FlipVertically(photo), 0},
        {"jpeg-ycbcr", "convert " + d + "photo.ppm -compress jpeg -quality 95 tif:-", {{kCompression, 7}}, 24, photo, 40},
        {"cmyk", "convert " + d + "photo.ppm -colorspace CMYK -compress lzw tif:-", {{kPhotometric, 5}}, 24, photo, 3},
        {"palette-8", "pnmtotiff " + d + "c200.ppm", {{kPhotometric, 3}, {kBitsPerSample, 8}}, 8, ReadPnm(dir / "c200.ppm"), 0},
        {"palette-4-lzw", "pnmtotiff -lzw -indexbits=4 " + d + "c12.ppm", {{kPhotometric, 3}, {kBitsPerSample, 4}, {kCompression, 5}}, 4, ReadPnm(dir / "c12.ppm"), 0},
        {"palette-2", "pnmtotiff -indexbits=1,2 " + d + "c3.ppm", {{kPhotometric, 3}, {kBitsPerSample, 2}}, 4, ReadPnm(dir / "c3.ppm"), 0},
        {"palette-im", "convert " + d + "c200.ppm -type palette tif:-", {{kPhotometric, 3}}, 8, ReadPnm(dir / "c200.ppm"), 0},
        {"grey-8", "pnmtotiff " + d + "grey.pgm", {{kPhotometric, 1}, {kBitsPerSample, 8}}, 8, grey, 0},
        {"grey-16", "pnmtotiff " + d + "grey16.pgm", {{kBitsPerSample, 16}}, 8, grey, 0},
        {"grey-miniswhite", "pnmtotiff -miniswhite " + d + "grey.pgm", {{kPhotometric, 0}}, 8, grey, 0},
        {"bilevel-miniswhite", "pnmtotiff -miniswhite " + d + "bw.pgm", {{kPhotometric, 0}, {kBitsPerSample, 1}}, 1, bw, 0},
        {"bilevel-lsb-first", "convert " + d + "bw.pgm -monochrome -define tiff:fill-order=lsb tif:-", {{kFillOrder, 2}, {kBitsPerSample, 1}}, 1, bw, 0},
        {"grey-im-tiles", "convert " + d + "grey.pgm -define tiff:tile-geometry=16x32 tif:-", {{kTileWidth, 16}}, 8, grey, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir / (c.name + ".tif");
        // Each peer writes the file to standard output, and its error output is discarded.
        ASSERT_EQ(Shell(c.command + " > " + Q(path) + " 2>/dev/null"), 0) << c.command;
        for (const auto& [tag, value] : c.tags)
            ASSERT_EQ(TagValue(path, tag), value) << "the peer wrote another kind of file than meant: tag " << tag;
        TDib dib;
        OpenDib(dib, path, 0);
        // Null bits means the load failed, and DibErrorText gives the reason.
        ASSERT_NE(dib.Bits, nullptr) << DibErrorText(dib);
        EXPECT_EQ(DibBitCount(dib), c.bits);
        const int diff = MaxDifference(ToRgb(dib), c.expected);
        EXPECT_GE(diff, 0);
        EXPECT_LE(diff, c.tolerance);
        // Only the JPEG case has a tolerance above 5. It must also stay under 3 on average.
        if (c.tolerance > 5) { // lossy inside: close on average
            EXPECT_LT(MeanDifference(ToRgb(dib), c.expected), 3.0);
        }
    }
}
