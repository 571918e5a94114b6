// Headers that declare absurd or impossible sizes end in a clear error and
// no picture, in every codec; sizes beyond the limit are refused before any
// pixel memory is taken. Headers are built here for our own formats; for
// the others, small files of our encoders (and of the peers, for variants we
// do not write) get their size fields changed.
#include "hostile_samples.h"

#include <algorithm>

namespace tapetra::codectest {
namespace {

ByteVec Bmp(std::int32_t w, std::int32_t h, int bits, std::uint32_t compression, std::size_t dataBytes)
{
    ByteVec d(54 + dataBytes, 0);
    d[0] = 'B';
    d[1] = 'M';
    PutLe32(d, 10, 54);
    PutLe32(d, 14, 40);
    PutLe32(d, 18, static_cast<std::uint32_t>(w));
    PutLe32(d, 22, static_cast<std::uint32_t>(h));
    PutLe16(d, 26, 1);
    PutLe16(d, 28, static_cast<unsigned>(bits));
    PutLe32(d, 30, compression);
    return d;
}

ByteVec Tga(int w, int h, int type)
{
    ByteVec d(18 + 300, 0);
    d[2] = static_cast<std::uint8_t>(type);
    d[16] = 24;
    PutLe16(d, 12, static_cast<unsigned>(w));
    PutLe16(d, 14, static_cast<unsigned>(h));
    return d;
}

ByteVec Pcx(int xmax, int ymax, int bpl)
{
    ByteVec d(128 + 300, 0);
    d[0] = 0x0A;
    d[1] = 5;
    d[2] = 1;
    d[3] = 8;
    PutLe16(d, 8, static_cast<unsigned>(xmax));
    PutLe16(d, 10, static_cast<unsigned>(ymax));
    d[65] = 3;
    PutLe16(d, 66, static_cast<unsigned>(bpl));
    return d;
}

ByteVec Iff(int w, int h, int planes)
{
    ByteVec d;
    AppendText(d, "FORM");
    AppendBe32(d, 4 + 28 + 8 + 300);
    AppendText(d, "ILBM");
    AppendText(d, "BMHD");
    AppendBe32(d, 20);
    AppendBe16(d, static_cast<unsigned>(w));
    AppendBe16(d, static_cast<unsigned>(h));
    AppendBe32(d, 0);
    d.insert(d.end(), {static_cast<std::uint8_t>(planes), 0, 1, 0, 0, 0, 1, 1, 0, 1, 0, 1});
    AppendText(d, "BODY");
    AppendBe32(d, 300);
    d.resize(d.size() + 300, 0);
    return d;
}

// A small file written by our encoder.
ByteVec Ours(const char* codec, const TDib& picture, const codecs::EncodeOptions& options = {})
{
    TempDir dir;
    const std::string path = dir.file("small");
    const std::string error = Encode(codec, picture, path, options);
    EXPECT_EQ(error, "") << codec;
    return ReadBytes(path);
}

// The image descriptor's size (the screen keeps its own).
ByteVec GifSized(ByteVec d, unsigned w, unsigned h)
{
    const std::size_t at = FirstGifImage(d).descriptor;
    EXPECT_NE(at, 0u);
    if (at) {
        PutLe16(d, at + 5, w);
        PutLe16(d, at + 7, h);
    }
    return d;
}

// The frame header's size, whichever kind of frame.
ByteVec JpegSized(ByteVec d, unsigned w, unsigned h)
{
    std::vector<std::size_t> frames = JpegMarkers(d, 0xC0);
    for (std::uint8_t kind : {0xC1, 0xC2})
        if (frames.empty())
            frames = JpegMarkers(d, kind);
    EXPECT_EQ(frames.size(), 1u);
    if (!frames.empty()) {
        PutBe16(d, frames[0] + 5, h);
        PutBe16(d, frames[0] + 7, w);
    }
    return d;
}

// CRC-32 as PNG defines it (polynomial 0xEDB88320, reflected).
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

// The IHDR chunk's size, its checksum made right again.
ByteVec PngSized(ByteVec d, std::uint32_t w, std::uint32_t h)
{
    EXPECT_EQ(std::memcmp(&d[12], "IHDR", 4), 0);
    PutBe32(d, 16, w);
    PutBe32(d, 20, h);
    PutBe32(d, 29, Crc32(d.data() + 12, 17));
    return d;
}

// One entry (tag 256 width, 257 height) of the first directory, in the
// file's byte order.
ByteVec TiffTagSet(ByteVec d, unsigned tag, std::uint32_t value)
{
    const bool le = d[0] == 'I';
    auto get = [&](std::size_t at, int bytes) {
        std::uint32_t v = 0;
        for (int i = 0; i < bytes; ++i)
            v |= static_cast<std::uint32_t>(d[at + static_cast<std::size_t>(le ? i : bytes - 1 - i)]) << (8 * i);
        return v;
    };
    auto put = [&](std::size_t at, int bytes, std::uint32_t v) {
        for (int i = 0; i < bytes; ++i)
            d[at + static_cast<std::size_t>(le ? i : bytes - 1 - i)] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    const std::size_t ifd = get(4, 4);
    const std::uint32_t entries = get(ifd, 2);
    for (std::uint32_t i = 0; i < entries; ++i) {
        const std::size_t e = ifd + 2 + 12 * i;
        if (get(e, 2) != tag)
            continue;
        const int bytes = get(e + 2, 2) == 3 ? 2 : 4; // SHORT or LONG
        EXPECT_EQ(get(e + 4, 4), 1u);
        EXPECT_TRUE(bytes == 4 || value <= 0xFFFF) << "does not fit the entry";
        put(e + 8, bytes, value);
        return d;
    }
    ADD_FAILURE() << "no tag " << tag;
    return d;
}

// The SIZ marker right after the code stream's start: Xsiz and Ysiz, the
// offsets XOsiz and YOsiz after them.
ByteVec Jp2Sized(ByteVec d, std::uint32_t xsiz, std::uint32_t ysiz)
{
    static const std::uint8_t kStart[4] = {0xFF, 0x4F, 0xFF, 0x51};
    const auto at = std::search(d.begin(), d.end(), kStart, kStart + 4);
    EXPECT_NE(at, d.end());
    if (at != d.end()) {
        const std::size_t soc = static_cast<std::size_t>(at - d.begin());
        PutBe32(d, soc + 8, xsiz);
        PutBe32(d, soc + 12, ysiz);
    }
    return d;
}

TEST(AbsurdSizes, AreRefusedWithAClearError)
{
    struct Row {
        std::string what;
        std::string codec;
        ByteVec data;
        const char* error; // nullptr: damaged or incomplete
    };
    std::vector<Row> rows = {
        {"BMP too wide", "BMP", Bmp(40000, 10, 24, 0, 100), codecs::kErrTooLarge},
        {"BMP too tall top-down", "BMP", Bmp(10, -40000, 24, 0, 100), codecs::kErrTooLarge},
        {"BMP zero width", "BMP", Bmp(0, 10, 24, 0, 100), codecs::kErrCorrupt},
        {"BMP negative width", "BMP", Bmp(-5, 10, 24, 0, 100), codecs::kErrCorrupt},
        {"BMP most negative height", "BMP", Bmp(5, INT32_MIN, 24, 0, 100), codecs::kErrCorrupt},
        {"BMP huge picture, little data", "BMP", Bmp(30000, 30000, 24, 0, 100), codecs::kErrTruncated},
        {"BMP 3 bits", "BMP", Bmp(10, 10, 3, 0, 100), codecs::kErrCorrupt},
        {"BMP RLE8 with 24 bits", "BMP", Bmp(10, 10, 24, 1, 100), codecs::kErrCorrupt},
        {"BMP RLE top-down", "BMP", Bmp(10, -10, 8, 1, 2000), codecs::kErrCorrupt},
        {"BMP JPEG inside", "BMP", Bmp(10, 10, 24, 4, 100), codecs::kErrUnsupported},
        {"BMP unknown compression", "BMP", Bmp(10, 10, 24, 77, 100), codecs::kErrCorrupt},
        {"TGA zero width", "TGA", Tga(0, 10, 2), codecs::kErrCorrupt},
        {"TGA huge, little data", "TGA", Tga(30000, 30000, 2), codecs::kErrTruncated},
        {"TGA huge RLE, little data", "TGA", Tga(30000, 30000, 10), codecs::kErrTruncated},
        {"TGA too wide", "TGA", Tga(40000, 10, 2), codecs::kErrTooLarge},
        {"TGA no picture", "TGA", Tga(10, 10, 0), codecs::kErrCorrupt},
        {"TGA compressed colour map type", "TGA", Tga(10, 10, 32), codecs::kErrUnsupported},
        {"PCX too wide", "PCX", Pcx(40000, 10, 40002), codecs::kErrTooLarge},
        {"PCX huge, little data", "PCX", Pcx(29999, 29999, 30000), codecs::kErrTruncated},
        {"PCX line shorter than the width", "PCX", Pcx(99, 9, 50), codecs::kErrCorrupt},
        {"PCX zero line length", "PCX", Pcx(9, 9, 0), codecs::kErrCorrupt},
        {"IFF zero height", "IFF", Iff(10, 0, 8), codecs::kErrCorrupt},
        {"IFF too wide", "IFF", Iff(40000, 10, 8), codecs::kErrTooLarge},
        {"IFF huge, little data", "IFF", Iff(30000, 30000, 24), codecs::kErrTruncated},
        {"IFF no planes", "IFF", Iff(10, 10, 0), codecs::kErrCorrupt},
        {"IFF 12 planes", "IFF", Iff(10, 10, 12), codecs::kErrUnsupported},
    };

    // GIF: an 8 x 8 screen whose image declares another size.
    const ByteVec gif = Ours("GIF", TestPicture(8, 8, 8));
    rows.push_back({"GIF image larger than its screen and the limit", "GIF", GifSized(gif, 40000, 8),
                    codecs::kErrTooLarge});
    rows.push_back({"GIF image taller than the limit", "GIF", GifSized(gif, 8, 40000), codecs::kErrTooLarge});
    rows.push_back({"GIF image of zero width", "GIF", GifSized(gif, 0, 8), codecs::kErrCorrupt});
    rows.push_back({"GIF image of zero height", "GIF", GifSized(gif, 8, 0), codecs::kErrCorrupt});

    // JPEG: the frame header of a baseline and of a progressive file.
    std::vector<std::pair<std::string, ByteVec>> jpegs{{"JPEG", Ours("JPEG", TestPicture(16, 16, 24))}};
    {
        TempDir dir;
        WriteBytes(dir.file("small.ppm"), PpmBytes(ColoursOf(TestPicture(16, 16, 24))));
        if (RunCommand("pnmtojpeg --progressive " + dir.file("small.ppm") + " > " + dir.file("p.jpg")))
            jpegs.emplace_back("progressive JPEG (pnmtojpeg)", ReadBytes(dir.file("p.jpg")));
    }
    for (const auto& [kind, file] : jpegs) {
        rows.push_back({kind + " too wide", "JPEG", JpegSized(file, 40000, 16), codecs::kErrTooLarge});
        rows.push_back({kind + " too tall", "JPEG", JpegSized(file, 16, 65000), codecs::kErrTooLarge});
        rows.push_back({kind + " zero width", "JPEG", JpegSized(file, 0, 16), codecs::kErrCorrupt});
    }

    // PNG: the header chunk, with a valid checksum.
    const ByteVec png = Ours("PNG", TestPicture(4, 4, 8));
    rows.push_back({"PNG one pixel too wide", "PNG", PngSized(png, 32768, 1), codecs::kErrTooLarge});
    rows.push_back({"PNG too tall", "PNG", PngSized(png, 1, 40000), codecs::kErrTooLarge});
    rows.push_back({"PNG a million squared", "PNG", PngSized(png, 1000000, 1000000), codecs::kErrTooLarge});
    rows.push_back({"PNG zero width", "PNG", PngSized(png, 0, 5), codecs::kErrCorrupt});

    // TIFF: width and length tags, with and without LZW, and the peers'
    // tiles, separate planes and big-endian files.
    codecs::EncodeOptions lzw, plain;
    plain.tiffLzw = false;
    std::vector<std::pair<std::string, ByteVec>> tiffs{{"TIFF LZW", Ours("TIFF", TestPicture(8, 8, 24), lzw)},
                                                       {"TIFF plain", Ours("TIFF", TestPicture(8, 8, 24), plain)}};
    {
        TempDir dir;
        const std::string small = dir.file("small.ppm"), out = dir.file("small.tif");
        WriteBytes(small, PpmBytes(ColoursOf(TestPicture(40, 40, 24))));
        for (const auto& [kind, command] : std::initializer_list<std::pair<std::string, std::string>>{
                 {"TIFF tiled (ImageMagick)", "convert " + small + " -define tiff:tile-geometry=16x16 tif:" + out},
                 {"TIFF in planes (ImageMagick)", "convert " + small + " -interlace plane tif:" + out},
                 {"TIFF big-endian (ImageMagick)", "convert " + small + " -define tiff:endian=msb tif:" + out},
                 {"TIFF palette (pnmtotiff)", "pnmtotiff " + small + " > " + out}})
            if (RunCommand(command))
                tiffs.emplace_back(kind, ReadBytes(out));
    }
    for (const auto& [kind, tiff] : tiffs) {
        rows.push_back({kind + " too wide", "TIFF", TiffTagSet(tiff, 256, 40000), codecs::kErrTooLarge});
        rows.push_back({kind + " one row too tall", "TIFF", TiffTagSet(tiff, 257, 32768), codecs::kErrTooLarge});
        rows.push_back({kind + " zero width", "TIFF", TiffTagSet(tiff, 256, 0), codecs::kErrCorrupt});
    }

    // JPEG 2000: the code stream's size, bare and inside a JP2 file.
    std::vector<std::pair<std::string, ByteVec>> jp2s;
    const ByteVec jp2 = Ours("JPEG 2000", TestPicture(8, 8, 24));
    jp2s.emplace_back("JP2 file", jp2);
    jp2s.emplace_back("JPEG 2000 code stream", Jp2CodeStream(jp2));
    {
        TempDir dir;
        WriteBytes(dir.file("small.ppm"), PpmBytes(ColoursOf(TestPicture(8, 8, 24))));
        if (RunCommand("convert " + dir.file("small.ppm") + " j2k:" + dir.file("small.j2k")))
            jp2s.emplace_back("JPEG 2000 code stream (ImageMagick)", ReadBytes(dir.file("small.j2k")));
    }
    for (const auto& [kind, file] : jp2s) {
        ASSERT_FALSE(file.empty()) << kind;
        rows.push_back({kind + " too wide", "JPEG 2000", Jp2Sized(file, 40000, 8), codecs::kErrTooLarge});
        rows.push_back({kind + " too tall", "JPEG 2000", Jp2Sized(file, 8, 100000), codecs::kErrTooLarge});
        rows.push_back({kind + " zero width", "JPEG 2000", Jp2Sized(file, 0, 8), codecs::kErrCorrupt});
    }

    // Sizes a picture may have, with far too little data behind them: our own
    // readers refuse them by the file's length (above); the libraries'
    // readers, whose data is compressed, find out while reading, after
    // taking the picture's memory (of which only the rows read are touched).
    for (const auto& [kind, file] : jpegs)
        rows.push_back({kind + " huge, little data", "JPEG", JpegSized(file, 30000, 30000), nullptr});
    rows.push_back({"GIF huge, little data", "GIF", GifSized(gif, 30000, 30000), nullptr});
    rows.push_back({"PNG huge, little data", "PNG", PngSized(png, 30000, 30000), nullptr});
    for (const auto& [kind, file] : tiffs) {
        const ByteVec huge = TiffTagSet(TiffTagSet(file, 256, 30000), 257, 30000);
        rows.push_back({kind + " huge, little data", "TIFF", huge, nullptr});
    }
    for (const auto& [kind, file] : jp2s)
        rows.push_back({kind + " huge, little data", "JPEG 2000", Jp2Sized(file, 30000, 30000), nullptr});

    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const Decoded d = Decode(r.codec, r.data);
        if (r.error) {
            EXPECT_EQ(d.error, r.error);
        } else {
            EXPECT_TRUE(d.error == codecs::kErrTruncated || d.error == codecs::kErrCorrupt) << d.error;
        }
        EXPECT_EQ(d.dib.Bits, nullptr);
    }
}

} // namespace
} // namespace tapetra::codectest
