// Cross-checks with independent implementations: files written by netpbm and
// ImageMagick decode to the pixels those tools read from them, and the tools
// read the files we write as the pictures we wrote.
#include "codec_support.h"

#include <map>

namespace tapetra::codectest {
namespace {

// Replaces every "{key}" in `text` with its value, one key at a time in the map's sorted order,
// and searches again from the start after each replacement. For example, "bmptoppm {file}" with
// file mapped to a path becomes "bmptoppm " followed by that path. Placeholders with no key in the
// map are left as they are.
std::string Fill(std::string text, const std::map<std::string, std::string>& values)
{
    for (const auto& [key, value] : values)
        for (std::size_t at; (at = text.find("{" + key + "}")) != std::string::npos;)
            text.replace(at, key.size() + 2, value);
    return text;
}

// Matches each listed tool name as a substring of `command`, so one command line can name several
// tools. It returns false as soon as a named tool is not installed. Names that are not in this
// list are not checked at all.
bool ToolsOf(const std::string& command)
{
    for (const char* tool : {"convert", "ppmtobmp", "bmptoppm", "ppmtopcx", "pcxtoppm", "ppmtotga", "tgatoppm",
                             "ppmtoilbm", "ilbmtoppm"})
        if (command.find(tool) != std::string::npos && !HaveTool(tool))
            return false;
    return true;
}

// ImageMagick's readers put transparent parts on white, as ours do, and
// follow the file's stated row order.
const char* const kMagick = "convert {file} -auto-orient -background white -alpha remove -depth 16 ppm:-";
// Targa files have no signature: the reader is named.
const char* const kMagickTga = "convert tga:{file} -auto-orient -background white -alpha remove -depth 16 ppm:-";

// Source pictures in PNM form, with 2, 4, 16, 256 and many colours, and grey.
class PeerFiles : public ::testing::Test {
protected:
    // Writes each source picture as a PPM file in the temporary directory and records its path in
    // `values`, so commands can name it as "{src2}", "{src16}" and so on.
    void SetUp() override
    {
        // The key is the file name up to its first dot, so "src256.ppm" is stored as "src256".
        auto save = [&](const std::string& name, const TDib& dib) {
            const std::string path = dir.file(name);
            WriteBytes(path, PpmBytes(ColoursOf(dib)));
            values[name.substr(0, name.find('.'))] = path;
        };
        // All sources are 301 pixels wide, an odd width, and 13 rows high, so rows in every format
        // end part-way through a byte or word.
        save("src2.ppm", TestPicture(301, 13, 1, 11));
        // Masking each 4-bit index with 3 leaves only indices 0 to 3, which gives a picture with
        // four colours.
        TDib four = TestPicture(301, 13, 4, 12);
        for (int y = 0; y < 13; ++y)
            for (int x = 0; x < 301; ++x)
                setpixel(four, x, y, getpixel(four, x, y) & 3);
        save("src4.ppm", four);
        save("src16.ppm", TestPicture(301, 13, 4, 13));
        save("src256.ppm", TestPicture(301, 13, 8, 14));
        save("src24.ppm", TestPicture(301, 13, 24, 15));
        // Grey: the 24-bit picture's green channel.
        TDib grey = TestPicture(301, 13, 24, 16);
        for (int y = 0; y < 13; ++y)
            for (int x = 0; x < 301; ++x) {
                const int g = GetGValue(getpixel(grey, x, y));
                setpixel(grey, x, y, RGB(g, g, g));
            }
        // Builds a binary greymap, with one byte for each pixel taken from the first byte of each
        // RGB triple. Because the three channels are equal here, any of them would give the same
        // byte.
        WriteBytes(dir.file("grey.pgm"), [&] {
            const RgbImage c = ColoursOf(grey);
            // The header gives "P5", the width 301, the height 13 and a maximum value of 255, each
            // followed by a newline.
            const std::string head = "P5\n301 13\n255\n";
            ByteVec d(head.begin(), head.end());
            for (std::size_t i = 0; i < c.rgb.size(); i += 3)
                d.push_back(c.rgb[i]);
            return d;
        }());
        // The greymap is written outside `save`, so its key has to be added here by hand.
        values["grey"] = dir.file("grey.pgm");
        // The single shared path that every write command fills and every reference command reads.
        // Each case overwrites it.
        values["file"] = dir.file("peer-file");
    }

    // The peer's own reading of `file`, and ours, must agree.
    void ExpectSameReading(const std::string& codec, const ByteVec& file, const std::string& reference,
                           int expectedBits)
    {
        // The file must be on disk at the "{file}" path before the reference command runs, because
        // that command reads from there.
        WriteBytes(values["file"], file);
        // A width of 0 means the peer could not read the file. The assertion below stops the test
        // in that case, before our own decode is run.
        const RgbImage theirs = PnmFrom(Fill(reference, values), dir);
        ASSERT_GT(theirs.w, 0) << "the peer could not read the file: " << Fill(reference, values);
        const Decoded ours = Decode(codec, file);
        ASSERT_EQ(ours.error, "");
        // The pixel depth of our picture is checked on its own, apart from the colours. A reader
        // that widened everything to 24 bits would still match the colours but fail here.
        EXPECT_EQ(DibBitCount(ours.dib), expectedBits);
        EXPECT_SAME_COLOURS(ColoursOf(ours.dib), theirs);
    }

    // Holds every file that the fixture and its tests write. The files last as long as the test.
    TempDir dir;
    // Maps placeholder names to file paths for `Fill`.
    std::map<std::string, std::string> values;
};

// One case: a peer command writes a file in `codec`, a peer command reads it back as PNM, and
// `bits` is the depth our reader must report.
struct PeerWritten {
    const char* codec;
    const char* write;     // command that writes {file}
    const char* reference; // command that reads {file} into a PNM picture
    int bits;              // depth our reader gives
};

// Lets the test framework print a case as its write command, rather than as raw bytes.
void PrintTo(const PeerWritten& c, std::ostream* os) { *os << c.write; }

// Joins the fixture's files and `ExpectSameReading` with a parameter of type `PeerWritten`.
class PeerWrittenFiles : public PeerFiles, public ::testing::WithParamInterface<PeerWritten> {};

TEST_P(PeerWrittenFiles, DecodeToThePeersPixels)
{
    // Both commands are checked for their tools, since each of them may name different peers.
    const PeerWritten& c = GetParam();
    if (!ToolsOf(std::string(c.write) + c.reference))
        GTEST_SKIP() << "peer tools missing";
    // A failing write command stops the case and prints the filled-in command line.
    ASSERT_TRUE(RunCommand(Fill(c.write, values))) << Fill(c.write, values);
    ExpectSameReading(c.codec, ReadBytes(values["file"]), c.reference, c.bits);
}

// The expected depth follows what our reader keeps. Rows with alpha or with 16-bit channels are
// listed at 24 bits because the ImageMagick reference puts transparency on white. Seven IFF planes
// are listed at 8 bits, and HAM at 24 bits.
const PeerWritten kPeerWritten[] = {
    // Windows and OS/2 bitmaps.
    {"BMP", "ppmtobmp -bpp=1 {src2} > {file}", "bmptoppm {file}", 1},
    {"BMP", "ppmtobmp -bpp=4 {src16} > {file}", "bmptoppm {file}", 4},
    {"BMP", "ppmtobmp -bpp=8 {src256} > {file}", "bmptoppm {file}", 8},
    {"BMP", "ppmtobmp -bpp=24 {src24} > {file}", "bmptoppm {file}", 24},
    {"BMP", "ppmtobmp -os2 -bpp=1 {src2} > {file}", "bmptoppm {file}", 1},
    {"BMP", "ppmtobmp -os2 -bpp=4 {src16} > {file}", "bmptoppm {file}", 4},
    {"BMP", "ppmtobmp -os2 -bpp=8 {src256} > {file}", "bmptoppm {file}", 8},
    {"BMP", "ppmtobmp -os2 -bpp=24 {src24} > {file}", "bmptoppm {file}", 24},
    {"BMP", "convert {src24} bmp3:{file}", kMagick, 24},
    {"BMP", "convert {src24} bmp2:{file}", kMagick, 24},
    {"BMP", "convert {src256} -type Palette bmp2:{file}", kMagick, 8},
    {"BMP", "convert {src24} bmp:{file}", kMagick, 24},
    {"BMP", "convert {src256} -type Palette -compress RLE bmp3:{file}", kMagick, 8},
    {"BMP", "convert {src16} -type Palette -compress RLE bmp3:{file}", kMagick, 8},
    // Readers widen 5- and 6-bit channels differently (netpbm truncates
    // v * 255 / 31); ours repeats the bits, as ImageMagick does.
    {"BMP", "convert {src24} -define bmp:subtype=RGB565 bmp:{file}", kMagick, 24},
    {"BMP", "convert {src24} -define bmp:subtype=RGB555 bmp:{file}", kMagick, 24},
    {"BMP", "convert {src24} -define bmp:subtype=ARGB4444 bmp:{file}", kMagick, 24},
    {"BMP", "convert {src24} -define bmp:subtype=ARGB1555 bmp:{file}", kMagick, 24},
    {"BMP", "convert {src24} -alpha set -channel A -fx 'i/w' +channel bmp:{file}", kMagick, 24},
    {"BMP", "convert {src24} -alpha set -channel A -fx 'i/w' +channel -define bmp:format=bmp4 bmp:{file}", kMagick, 24},
    // Paintbrush: one to four planes, packed pixels, odd line lengths.
    {"PCX", "ppmtopcx {src2} > {file}", "pcxtoppm {file}", 1},
    {"PCX", "ppmtopcx -planes=2 {src4} > {file}", "pcxtoppm {file}", 4},
    {"PCX", "ppmtopcx -planes=3 {src4} > {file}", "pcxtoppm {file}", 4},
    {"PCX", "ppmtopcx {src16} > {file}", "pcxtoppm {file}", 4},
    {"PCX", "ppmtopcx -packed {src4} > {file}", "pcxtoppm {file}", 4},
    {"PCX", "ppmtopcx -packed {src16} > {file}", "pcxtoppm {file}", 4},
    {"PCX", "ppmtopcx -8bit {src256} > {file}", "pcxtoppm {file}", 8},
    {"PCX", "ppmtopcx -24bit {src24} > {file}", "pcxtoppm {file}", 24},
    {"PCX", "convert {src24} pcx:{file}", kMagick, 24},
    {"PCX", "convert {src256} -type Palette pcx:{file}", kMagick, 8},
    // Targa: mapped, grey and true colour, raw and run-length; IDs.
    {"TGA", "ppmtotga -rgb {src24} > {file}", "tgatoppm {file}", 24},
    {"TGA", "ppmtotga -rgb -norle {src24} > {file}", "tgatoppm {file}", 24},
    {"TGA", "ppmtotga -cmap {src256} > {file}", "tgatoppm {file}", 8},
    {"TGA", "ppmtotga -cmap -norle {src16} > {file}", "tgatoppm {file}", 8},
    {"TGA", "ppmtotga -mono {grey} > {file}", "tgatoppm {file}", 8},
    {"TGA", "ppmtotga -mono -norle {grey} > {file}", "tgatoppm {file}", 8},
    {"TGA", "convert {src24} tga:{file}", kMagickTga, 24},
    {"TGA", "convert {src24} -compress RLE tga:{file}", kMagickTga, 24},
    {"TGA", "convert {src256} -type Palette tga:{file}", kMagickTga, 8},
    {"TGA", "convert {src256} -type Palette -compress RLE tga:{file}", kMagickTga, 8},
    {"TGA", "convert {grey} -type Grayscale tga:{file}", kMagickTga, 8},
    {"TGA", "convert {grey} -type Grayscale -compress RLE tga:{file}", kMagickTga, 8},
    {"TGA", "convert {src24} -alpha set -channel A -fx 'i/w' +channel tga:{file}", kMagickTga, 24},
    {"TGA", "convert {src24} -alpha set -channel A -fx 'i/w' +channel -compress RLE tga:{file}", kMagickTga, 24},
    // Interleaved bitmaps: planes, uncompressed, HAM, deep, mask plane.
    {"IFF", "ppmtoilbm {src2} > {file}", "ilbmtoppm {file}", 1},
    {"IFF", "ppmtoilbm {src4} > {file}", "ilbmtoppm {file}", 4},
    {"IFF", "ppmtoilbm {src16} > {file}", "ilbmtoppm {file}", 4},
    {"IFF", "ppmtoilbm -fixplanes 7 {src16} > {file}", "ilbmtoppm {file}", 8},
    {"IFF", "ppmtoilbm -nocompress {src16} > {file}", "ilbmtoppm {file}", 4},
    {"IFF", "ppmtoilbm {src24} > {file}", "ilbmtoppm {file}", 24},
    {"IFF", "ppmtoilbm -24force -nocompress {src16} > {file}", "ilbmtoppm {file}", 24},
    {"IFF", "ppmtoilbm -ham6 {src24} > {file}", "ilbmtoppm {file}", 24},
    {"IFF", "ppmtoilbm -ham8 {src24} > {file}", "ilbmtoppm {file}", 24},
    {"IFF", "ppmtoilbm -ham6 -nocompress {src256} > {file}", "ilbmtoppm {file}", 24},
    {"IFF", "pgmtopbm -threshold {grey} > {file}.mask && ppmtoilbm -maskfile {file}.mask {src16} > {file}",
     "ilbmtoppm {file}", 4},
};

// Creates one test for each row of `kPeerWritten`. Each test is named by `PrintTo`.
INSTANTIATE_TEST_SUITE_P(NetpbmAndImageMagick, PeerWrittenFiles, ::testing::ValuesIn(kPeerWritten));

// Variants the peers do not write, made from files they do write; the
// peers read the changed files as references.
TEST_F(PeerFiles, TopDownBitmapRows)
{
    // Both the writer and the ImageMagick reference are needed, so the test skips when either tool
    // is missing.
    if (!ToolsOf("ppmtobmp convert"))
        GTEST_SKIP() << "peer tools missing";
    const struct {
        const char* write;
        int bits;
    } cases[] = {{"ppmtobmp -bpp=24 {src24} > {file}", 24},
                 {"ppmtobmp -bpp=8 {src256} > {file}", 8},
                 {"ppmtobmp -bpp=1 {src2} > {file}", 1}};
    // Each case writes a bottom-up bitmap with ppmtobmp and turns it top-down by hand, since
    // ppmtobmp only writes bottom-up rows.
    for (const auto& [write, bits] : cases) {
        SCOPED_TRACE(write);
        ASSERT_TRUE(RunCommand(Fill(write, values)));
        ByteVec d = ReadBytes(values["file"]);
        // The pixel data offset, read from the file header.
        const std::uint32_t off = GetLe32(d, 10);
        // The signed height, read from the info header at byte 22.
        const auto h = static_cast<std::int32_t>(GetLe32(d, 22));
        // The stride is taken as the pixel bytes divided by the height. This only holds because
        // nothing follows the rows. For example, a 24-bit row of 301 pixels is 903 bytes, padded
        // to 904.
        const std::size_t stride = (d.size() - off) / static_cast<std::size_t>(h);
        // Keeps both headers and the colour table unchanged.
        ByteVec flipped(d.begin(), d.begin() + off);
        // Copies the stored rows from last to first, so the row that was stored at the bottom now
        // comes first.
        for (std::int32_t r = h - 1; r >= 0; --r)
            flipped.insert(flipped.end(), d.begin() + off + static_cast<std::ptrdiff_t>(stride) * r,
                           d.begin() + off + static_cast<std::ptrdiff_t>(stride) * (r + 1));
        // A negative height marks rows as stored top-down. Together with the reversed rows, this
        // leaves the picture the same.
        PutLe32(flipped, 22, static_cast<std::uint32_t>(-h));
        ExpectSameReading("BMP", flipped, kMagick, bits);
    }
}

TEST_F(PeerFiles, OtherBitmapHeaders)
{
    if (!ToolsOf("ppmtobmp convert"))
        GTEST_SKIP() << "peer tools missing";
    // Writes an 8-bit bitmap of the 16-colour source. Its colour table is the full one from
    // ppmtobmp, and later blocks cut it or move it around.
    ASSERT_TRUE(RunCommand(Fill("ppmtobmp -bpp=8 {src16} > {file}", values)));
    const ByteVec d = ReadBytes(values["file"]);
    const std::uint32_t off = GetLe32(d, 10);
    // The colour table is every byte between the two headers (14 + 40 = 54 bytes) and the pixel
    // data.
    const ByteVec table(d.begin() + 54, d.begin() + off);
    const ByteVec pixels(d.begin() + off, d.end());
    {
        // Keeps only the first 16 table entries and says so in the colours-used field.
        SCOPED_TRACE("colour table shorter than 256 entries");
        ByteVec s(d.begin(), d.begin() + 54);
        PutLe32(s, 46, 16); // colours used
        // Sixteen entries of 4 bytes each take 64 bytes.
        s.insert(s.end(), table.begin(), table.begin() + 64);
        // The pixel offset is set once the table is in place, and the file size is set at the end
        // once the pixels are appended. Both move because the table is shorter.
        PutLe32(s, 10, static_cast<std::uint32_t>(s.size()));
        s.insert(s.end(), pixels.begin(), pixels.end());
        PutLe32(s, 2, static_cast<std::uint32_t>(s.size()));
        ExpectSameReading("BMP", s, kMagick, 8);
    }
    {
        // Neither peer reads this header here (netpbm refuses it, ImageMagick
        // takes other colours): the picture must read as the same bitmap with
        // the 40-byte header does.
        SCOPED_TRACE("OS/2 2.x header of 64 bytes");
        // Here the header-size field is set to 64. Then 24 zero bytes are added to stretch the
        // 40-byte header to that length.
        ByteVec s(d.begin(), d.begin() + 54);
        PutLe32(s, 14, 64);
        s.insert(s.end(), 24, 0);
        s.insert(s.end(), table.begin(), table.end());
        PutLe32(s, 10, static_cast<std::uint32_t>(s.size()));
        s.insert(s.end(), pixels.begin(), pixels.end());
        PutLe32(s, 2, static_cast<std::uint32_t>(s.size()));
        const Decoded ours = Decode("BMP", s);
        ASSERT_EQ(ours.error, "");
        // The reference is our own decoding of the unchanged 40-byte file, since no peer is used
        // for this header.
        EXPECT_TRUE(SamePicture(Decode("BMP", d).dib, ours.dib));
    }
    {
        SCOPED_TRACE("packed bitmap without file header");
        // Drops the 14-byte file header, so the data starts with the info header.
        const ByteVec packed(d.begin() + 14, d.end());
        const Decoded ours = Decode("BMP", packed);
        ASSERT_EQ(ours.error, "");
        // The peer reads the unchanged file, headers and all, as the reference.
        WriteBytes(values["file"], d);
        EXPECT_SAME_COLOURS(ColoursOf(ours.dib), PnmFrom(Fill("bmptoppm {file}", values), dir));
    }
    {
        SCOPED_TRACE("OS/2 bitmap array around the bitmap");
        // Adds 14 bytes before the bitmap: the "BA" signature, two 32-bit fields and two 16-bit
        // fields.
        ByteVec s = {'B', 'A'};
        AppendLe32(s, 40);
        AppendLe32(s, 0);
        AppendLe16(s, 0);
        AppendLe16(s, 0);
        s.insert(s.end(), d.begin(), d.end());
        // The pixel offset of the embedded bitmap is stored 14 bytes further in and must grow by
        // the same 14 bytes, because it counts from the start of the whole file.
        PutLe32(s, 14 + 10, off + 14); // offsets count from the start of the file
        const Decoded ours = Decode("BMP", s);
        ASSERT_EQ(ours.error, "");
        EXPECT_SAME_COLOURS(ColoursOf(ours.dib), PnmFrom(Fill("bmptoppm {file}", values), dir));
        // The sniffer must accept files that begin with "BA" as well as "BM".
        EXPECT_TRUE(Codec("BMP").sniff(codecs::Bytes(s.data(), s.size())));
    }
}

// A bitmap of 10 x 6 pixels with RLE8 or RLE4 codes and a colour table.
ByteVec RleBitmap(int bits, const ByteVec& codes)
{
    // A 54-byte file header and info header, all zero apart from the fields set below.
    ByteVec d = {'B', 'M'};
    d.resize(54, 0);
    // The header size is 40, the width 10, the height 6 and the planes 1. At byte 30, compression
    // 1 means RLE8 and 2 means RLE4.
    PutLe32(d, 14, 40);
    PutLe32(d, 18, 10);
    PutLe32(d, 22, 6);
    PutLe16(d, 26, 1);
    PutLe16(d, 28, static_cast<unsigned>(bits));
    PutLe32(d, 30, bits == 8 ? 1 : 2);
    // There are 256 or 16 table entries, each stored as blue, green, red and a zero byte. Values
    // wrap to 8 bits, so entry 9, for example, is blue 135, green 191 and red 63.
    for (int i = 0; i < (bits == 8 ? 256 : 16); ++i)
        d.insert(d.end(), {static_cast<std::uint8_t>(i * 15), static_cast<std::uint8_t>(200 - i),
                           static_cast<std::uint8_t>(i * 7), 0});
    // The pixel offset, the size of the code bytes and the file size are each written once their
    // part of the file is in place.
    PutLe32(d, 10, static_cast<std::uint32_t>(d.size()));
    PutLe32(d, 34, static_cast<std::uint32_t>(codes.size()));
    d.insert(d.end(), codes.begin(), codes.end());
    PutLe32(d, 2, static_cast<std::uint32_t>(d.size()));
    return d;
}

// Run-length codes no peer writes here: 4-bit alternating runs, jumps,
// literal stretches with padding.
TEST_F(PeerFiles, RleJumpsAndLiterals)
{
    if (!ToolsOf("convert"))
        GTEST_SKIP() << "peer tools missing";
    // Bottom row: run, literal (padded), end of row; then a jump 4 right and
    // 1 up, a short run, end of row; a full-row run; two empty rows.
    const ByteVec rle8 = {3, 5, 0, 3, 1, 2, 3, 0, 0, 0, 0, 2, 4, 1, 2, 9, 0, 0, 10, 7, 0, 0, 0, 0, 0, 0, 0, 1};
    // Here the first row is a run of 5 nibbles 1 2 1 2 1, then a literal of 5 nibbles 3 to 7. The
    // literal fills 3 bytes and gets 1 pad byte. The jump leads to A B A B at x=3 on the third
    // row, and the fourth row is C D repeated.
    const ByteVec rle4 = {5, 0x12, 0, 5, 0x34, 0x56, 0x70, 0, 0, 0, 0, 2, 3, 1, 4, 0xAB, 0, 0,
                          10, 0xCD, 0, 0, 0, 0, 0, 0, 0, 1};
    ExpectSameReading("BMP", RleBitmap(8, rle8), kMagick, 8);
    ExpectSameReading("BMP", RleBitmap(4, rle4), kMagick, 4);
    // The checks below use top-down y, so y=3 is the third row from the bottom of the six rows.
    const Decoded d8 = Decode("BMP", RleBitmap(8, rle8));
    EXPECT_EQ(getpixel(d8.dib, 3, 3), 0u); // skipped by the jump
    EXPECT_EQ(getpixel(d8.dib, 4, 3), 9u);
    EXPECT_EQ(getpixel(d8.dib, 6, 3), 0u);
    const Decoded d4 = Decode("BMP", RleBitmap(4, rle4));
    EXPECT_EQ(getpixel(d4.dib, 4, 5), 1u); // alternating run 1, 2, 1, 2, 1
    EXPECT_EQ(getpixel(d4.dib, 9, 5), 7u); // literal 3 4 5 6 7
}

// Large 16-bit pictures go through a look-up table, small ones through
// the masks directly: both give the same colours.
TEST(BitmapReader, SixteenBitTableAndDirectPathAgree)
{
    // Builds a 16-bit bitmap with 5-6-5 bit-field masks and random pixels. The header plus the
    // three masks make 66 bytes.
    auto file = [](int w, int h, std::uint32_t seed) {
        // Rows are padded to 4 bytes. At 400 pixels, a row is 800 bytes.
        const std::size_t stride = static_cast<std::size_t>((w * 2 + 3) / 4 * 4);
        ByteVec d(66 + stride * static_cast<std::size_t>(h), 0);
        d[0] = 'B';
        d[1] = 'M';
        PutLe32(d, 10, 66);
        PutLe32(d, 14, 40);
        PutLe32(d, 18, static_cast<std::uint32_t>(w));
        PutLe32(d, 22, static_cast<std::uint32_t>(h));
        PutLe16(d, 26, 1);
        PutLe16(d, 28, 16);
        PutLe32(d, 30, 3); // bit fields: 5-6-5
        // Red has the top 5 bits, green the middle 6 and blue the low 5.
        PutLe32(d, 54, 0xF800);
        PutLe32(d, 58, 0x07E0);
        PutLe32(d, 62, 0x001F);
        Lcg rnd{seed};
        for (std::size_t i = 66; i < d.size(); ++i)
            d[i] = static_cast<std::uint8_t>(rnd.next());
        return d;
    };
    const ByteVec big = file(400, 200, 3);
    // The bottom 100 rows of the same data as a picture of their own.
    ByteVec small(big.begin(), big.begin() + 66 + 800 * 100);
    // Only the height changes. Offsets and masks stay as they are.
    PutLe32(small, 22, 100);
    const Decoded a = Decode("BMP", big), b = Decode("BMP", small);
    ASSERT_EQ(a.error, "");
    ASSERT_EQ(b.error, "");
    // Row y of the small picture is row 100 + y of the big picture, counted from the top.
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 400; ++x)
            ASSERT_EQ(getpixel(a.dib, x, 100 + y), getpixel(b.dib, x, y)) << x << ", " << y;
    // Full-scale channels reach 255, zero stays zero.
    const std::uint32_t white = getpixel(Decode("BMP", [&] {
                                             // A single pixel of 0xFFFF sets every mask bit. Both
                                             // the 5-bit value 31 and the 6-bit value 63 must
                                             // widen to 255.
                                             ByteVec w = file(1, 1, 0);
                                             w[66] = 0xFF;
                                             w[67] = 0xFF;
                                             return w;
                                         }()).dib,
                                         0, 0);
    EXPECT_EQ(white, RGB(255, 255, 255));
}

// 2-bit bitmaps (four pixels a byte) load as 4-bit pictures.
TEST(BitmapReader, TwoBitPixelsWidenToFourBits)
{
    // The file is 14 + 40 header bytes, 4 colour entries of 4 bytes, and 2 rows. Each row has 5
    // pixels of 2 bits, which is 10 bits, padded to 4 bytes.
    ByteVec d(14 + 40 + 16 + 2 * 4, 0);
    d[0] = 'B';
    d[1] = 'M';
    // The pixels start at byte 70, right after the four table entries.
    PutLe32(d, 10, 70);
    PutLe32(d, 14, 40);
    PutLe32(d, 18, 5); // 5 x 2
    PutLe32(d, 22, 2);
    PutLe16(d, 26, 1);
    PutLe16(d, 28, 2);
    for (int i = 0; i < 4; ++i) // colours i * 60 in blue, green, red
        d[54 + 4 * i] = d[55 + 4 * i] = d[56 + 4 * i] = static_cast<std::uint8_t>(i * 60);
    // The pixels read from the high bits down: 00 01 10 11 gives 0 1 2 3. Only the first pair of
    // the next byte, 3, is inside the width.
    d[70] = 0b00011011; // bottom row: 0 1 2 3 | 3
    d[71] = 0b11111111;
    // The top row is 11 10 01 00, which gives 3 2 1 0, then pixel 0. The set bits after that lie
    // beyond the width.
    d[74] = 0b11100100; // top row: 3 2 1 0 | 0, padding bits set
    d[75] = 0b00111111;
    const Decoded r = Decode("BMP", d);
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(DibBitCount(r.dib), 4);
    const std::uint32_t top[] = {3, 2, 1, 0, 0}, bottom[] = {0, 1, 2, 3, 3};
    for (int x = 0; x < 5; ++x) {
        EXPECT_EQ(getpixel(r.dib, x, 0), top[x]) << x;
        EXPECT_EQ(getpixel(r.dib, x, 1), bottom[x]) << x;
    }
    // Entry 2 is 2 × 60 = 120 in every channel.
    EXPECT_EQ(r.dib.Info->bmiColors[2].rgbGreen, 120);
    // At 4 bits, byte 2 holds pixel 4 in its high nibble. Its low nibble lies past the width of 5
    // and must be zero.
    EXPECT_EQ(DibRow(r.dib, 1)[2] & 0x0F, 0) << "bits beyond the width are cleared";
}

// Where readers differ: a run that goes past the row's end is cut there
// (it does not spill into the next row), and an early end of picture leaves
// the remaining rows at colour 0.
TEST(RleReader, CutsRunsAtTheRowEndAndStopsAtEndOfPicture)
{
    // The same codes are tried at both depths. For 4 bits, the nibbles are doubled up (0x77,
    // 0x33), so every pixel of a run has one colour.
    for (int bits : {4, 8}) {
        SCOPED_TRACE(bits);
        const auto seven = static_cast<std::uint8_t>(bits == 8 ? 7 : 0x77);
        const auto three = static_cast<std::uint8_t>(bits == 8 ? 3 : 0x33);
        // The codes are a run of 12 on a row only 10 wide, the end of the row, a run of 2, and the
        // end of the picture.
        const Decoded d = Decode("BMP", RleBitmap(bits, {12, seven, 0, 0, 2, three, 0, 1}));
        ASSERT_EQ(d.error, "");
        for (int x = 0; x < 10; ++x) {
            // y=5 is the bottom row, filled with 7. The two extra pixels of the run must not spill
            // into the row above.
            EXPECT_EQ(getpixel(d.dib, x, 5), 7u);
            // After the end of the picture, the rest of the second row stays at 0, and so do the
            // rows above it.
            EXPECT_EQ(getpixel(d.dib, x, 4), x < 2 ? 3u : 0u);
            EXPECT_EQ(getpixel(d.dib, x, 0), 0u);
        }
    }
}

TEST_F(PeerFiles, TargaOriginsMapsAndSixteenBitColours)
{
    if (!ToolsOf("ppmtotga convert"))
        GTEST_SKIP() << "peer tools missing";
    // The starting point is an uncompressed true-colour file from ppmtotga, whose rows are
    // rearranged by hand below.
    ASSERT_TRUE(RunCommand(Fill("ppmtotga -rgb -norle {src24} > {file}", values)));
    const ByteVec d = ReadBytes(values["file"]);
    // The pixels are taken to start after the 18-byte header and the ID field, whose length is
    // byte 0.
    const std::size_t at = 18 + d[0];
    // The width and the height are little-endian 16-bit values at bytes 12 and 14.
    const int w = d[12] | (d[13] << 8), h = d[14] | (d[15] << 8);
    const Decoded reference = Decode("TGA", d);
    ASSERT_EQ(reference.error, "");
    const RgbImage expected = ColoursOf(reference.dib);
    // The start of stored row r, at 3 bytes per pixel. row(h) is the end of the data.
    auto row = [&](int r) { return d.begin() + static_cast<std::ptrdiff_t>(at + static_cast<std::size_t>(r * w * 3)); };
    {
        SCOPED_TRACE("top-left origin");
        ByteVec s(d.begin(), d.begin() + static_cast<std::ptrdiff_t>(at));
        // Descriptor bit 0x20 marks a top origin, so the stored rows are reversed to keep the
        // picture the same.
        s[17] |= 0x20;
        for (int r = h - 1; r >= 0; --r)
            s.insert(s.end(), row(r), row(r + 1));
        ExpectSameReading("TGA", s, kMagickTga, 24);
        EXPECT_SAME_COLOURS(ColoursOf(Decode("TGA", s).dib), expected);
    }
    {
        SCOPED_TRACE("right origin: rows stored right to left");
        ByteVec s(d.begin(), d.begin() + static_cast<std::ptrdiff_t>(at));
        // Descriptor bit 0x10 marks a right origin. Only the pixels within each row are reversed,
        // and only our decoding is compared with the reference.
        s[17] |= 0x10;
        for (int r = 0; r < h; ++r)
            for (int x = w - 1; x >= 0; --x)
                s.insert(s.end(), row(r) + 3 * x, row(r) + 3 * x + 3);
        EXPECT_SAME_COLOURS(ColoursOf(Decode("TGA", s).dib), expected);
    }
    {
        SCOPED_TRACE("16-bit colours and a colour map starting at entry 100 with 15-bit entries");
        // This header is for an uncompressed true-colour image (type 2) with 16 bits per pixel and
        // a bottom-left origin.
        ByteVec s = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 16, 0};
        // A picture 40 wide and 3 high holds 120 pixels.
        PutLe16(s, 12, 40);
        PutLe16(s, 14, 3);
        // Colour-mapped, type 1: a map of 50 entries of 15 bits each, starting at entry 100, and
        // 8-bit indices.
        ByteVec m = {0, 1, 1, 100, 0, 50, 0, 15, 0, 0, 0, 0, 0, 0, 0, 0, 8, 0};
        PutLe16(m, 12, 40);
        PutLe16(m, 14, 3);
        Lcg rnd{5};
        for (int i = 0; i < 50; ++i)
            AppendLe16(m, rnd.next() & 0x7FFF);
        // A single generator feeds both files, taking turns, so the 16-bit pixels and the indices
        // differ. Every index falls from 100 to 149, inside the map.
        for (int i = 0; i < 120; ++i) {
            AppendLe16(s, rnd.next() & 0x7FFF);
            m.push_back(static_cast<std::uint8_t>(100 + rnd.next() % 50));
        }
        ExpectSameReading("TGA", s, kMagickTga, 24);
        ExpectSameReading("TGA", m, kMagickTga, 8);
        // The same map with 32-bit entries (blue, green, red, alpha).
        ByteVec m32(m.begin(), m.begin() + 18);
        m32[7] = 32;
        for (int i = 0; i < 50; ++i) {
            // Rebuilds the 15-bit entry from its two little-endian bytes. Its 5-bit fields are
            // widened by multiplying by 8 and stored as blue, green, red and an opaque alpha.
            const unsigned v = m[18 + 2 * static_cast<std::size_t>(i)] | (m[19 + 2 * static_cast<std::size_t>(i)] << 8);
            m32.insert(m32.end(), {static_cast<std::uint8_t>((v & 31) * 8), static_cast<std::uint8_t>(((v >> 5) & 31) * 8),
                                   static_cast<std::uint8_t>(((v >> 10) & 31) * 8), 255});
        }
        // Skips the old map, 50 entries of 2 bytes, and keeps the 120 indices.
        m32.insert(m32.end(), m.begin() + 18 + 100, m.end());
        ExpectSameReading("TGA", m32, kMagickTga, 8);
    }
}

// Extra-half-bright and Deluxe Paint's chunky PBM, built here.
TEST_F(PeerFiles, IffHalfBrightAndChunkyPbm)
{
    if (!ToolsOf("ilbmtoppm"))
        GTEST_SKIP() << "peer tools missing";
    // Builds a FORM file with BMHD, CMAP, an optional CAMG and BODY chunks. BMHD is 20 bytes:
    // size, origin, planes, masking, compression, pad, transparent colour, aspect 1:1 and the page
    // size. Compression is at byte 30 of the file.
    auto form = [](const char* type, int w, int h, int planes, const ByteVec& cmap, std::uint32_t camg,
                   const ByteVec& body) {
        ByteVec d;
        AppendText(d, "FORM");
        AppendBe32(d, 0);
        AppendText(d, type);
        AppendText(d, "BMHD");
        AppendBe32(d, 20);
        AppendBe16(d, static_cast<unsigned>(w));
        AppendBe16(d, static_cast<unsigned>(h));
        AppendBe32(d, 0);
        d.insert(d.end(), {static_cast<std::uint8_t>(planes), 0, 0, 0, 0, 0, 1, 1});
        AppendBe16(d, static_cast<unsigned>(w));
        AppendBe16(d, static_cast<unsigned>(h));
        AppendText(d, "CMAP");
        AppendBe32(d, static_cast<std::uint32_t>(cmap.size()));
        d.insert(d.end(), cmap.begin(), cmap.end());
        // A chunk of odd length gets a pad byte that its size does not count.
        if (cmap.size() & 1)
            d.push_back(0);
        if (camg) {
            AppendText(d, "CAMG");
            AppendBe32(d, 4);
            AppendBe32(d, camg);
        }
        AppendText(d, "BODY");
        AppendBe32(d, static_cast<std::uint32_t>(body.size()));
        d.insert(d.end(), body.begin(), body.end());
        if (body.size() & 1)
            d.push_back(0);
        // The FORM size counts everything after its first 8 bytes and is stored big-endian.
        const auto size = static_cast<std::uint32_t>(d.size() - 8);
        d[4] = static_cast<std::uint8_t>(size >> 24);
        d[5] = static_cast<std::uint8_t>(size >> 16);
        d[6] = static_cast<std::uint8_t>(size >> 8);
        d[7] = static_cast<std::uint8_t>(size);
        return d;
    };
    Lcg rnd{9};
    ByteVec cmap32, body;
    for (int i = 0; i < 32 * 3; ++i)
        cmap32.push_back(static_cast<std::uint8_t>(rnd.next()));
    const int w = 21, h = 5;
    // A plane row of 21 pixels rounds up to 2 words, which is 4 bytes. Six planes and 5 rows make
    // 120 bytes.
    for (int i = 0; i < 4 * 6 * h; ++i) // 4 bytes a plane row, 6 planes
        body.push_back(static_cast<std::uint8_t>(rnd.next()));
    {
        SCOPED_TRACE("extra half-bright");
        // Six planes with CAMG 0x80: entries 32 to 63 must be the first 32 at half brightness, so
        // entry 37 comes from entry 5.
        const ByteVec d = form("ILBM", w, h, 6, cmap32, 0x80, body);
        ExpectSameReading("IFF", d, "ilbmtoppm {file}", 8);
        const Decoded ours = Decode("IFF", d);
        const RGBQUAD& c = ours.dib.Info->bmiColors[5];
        const RGBQUAD& half = ours.dib.Info->bmiColors[37];
        EXPECT_EQ(half.rgbRed, c.rgbRed >> 1);
        EXPECT_EQ(half.rgbGreen, c.rgbGreen >> 1);
        EXPECT_EQ(half.rgbBlue, c.rgbBlue >> 1);
    }
    {
        SCOPED_TRACE("chunky PBM, compressed and raw");
        // Chunky PBM stores one byte per pixel, with each row padded to an even length.
        ByteVec cmap256, raw, packed;
        for (int i = 0; i < 256 * 3; ++i)
            cmap256.push_back(static_cast<std::uint8_t>(rnd.next()));
        for (int y = 0; y < h; ++y) {
            ByteVec line;
            // The first 8 pixels of each row are 77, so the packed form can start with a run.
            for (int x = 0; x < 22; ++x) // 21 pixels padded to 22
                line.push_back(static_cast<std::uint8_t>(x < 8 ? 77 : rnd.next()));
            raw.insert(raw.end(), line.begin(), line.end());
            // In ByteRun1, control byte -7 repeats the next byte 8 times (1 - (-7)), and 13 copies
            // 14 literal bytes. That covers all 22 bytes of a row.
            packed.insert(packed.end(), {static_cast<std::uint8_t>(-7), 77, 13});
            packed.insert(packed.end(), line.begin() + 8, line.end());
        }
        ByteVec p = form("PBM ", w, h, 8, cmap256, 0, packed);
        // Compression is set only in the packed file. The raw one keeps 0.
        p[30] = 1; // ByteRun1
        const ByteVec r = form("PBM ", w, h, 8, cmap256, 0, raw);
        const Decoded fromPacked = Decode("IFF", p), fromRaw = Decode("IFF", r);
        ASSERT_EQ(fromPacked.error, "");
        ASSERT_EQ(fromRaw.error, "");
        EXPECT_TRUE(SamePicture(fromPacked.dib, fromRaw.dib));
        EXPECT_EQ(getpixel(fromRaw.dib, 3, 2), 77u);
        // The raw bytes are in top-down order with a stride of 22, so pixel (20, 4) is raw[4 × 22
        // + 20].
        EXPECT_EQ(getpixel(fromRaw.dib, 20, 4), raw[4 * 22 + 20]);
        // CMAP entries are stored as red, green and blue, 3 bytes each.
        EXPECT_EQ(fromRaw.dib.Info->bmiColors[77].rgbRed, cmap256[77 * 3]);
    }
}

// --------------------------------------------------------------- our files

struct OursRead {
    // The codec we write, the depth of the test picture, and the peer command that reads our file.
    const char* codec;
    int bits;
    const char* reader; // command reading {file} into a PNM picture
};

// Prints a case as its codec, its depth and its reader command.
void PrintTo(const OursRead& c, std::ostream* os) { *os << c.codec << " " << c.bits << " bits read by " << c.reader; }

class OurFiles : public ::testing::TestWithParam<OursRead> {};

TEST_P(OurFiles, PeersReadThePicturesWeWrote)
{
    const OursRead& c = GetParam();
    // Only the reader's tools are needed, since we write the file ourselves.
    if (!ToolsOf(c.reader))
        GTEST_SKIP() << "peer tool missing";
    TempDir dir;
    // A 1x1 picture and a very wide, short one are tried along with the usual 301x13.
    for (const auto& size : {std::pair{301, 13}, std::pair{1, 1}, std::pair{700, 3}}) {
        SCOPED_TRACE(std::to_string(size.first) + "x" + std::to_string(size.second));
        const TDib pic = TestPicture(size.first, size.second, c.bits, 21, std::string(c.codec) == "RLE");
        const std::string path = dir.file("ours");
        // An empty text means our writer succeeded.
        ASSERT_EQ(Encode(c.codec, pic, path), "");
        const RgbImage theirs = PnmFrom(Fill(c.reader, {{"file", path}}), dir);
        ASSERT_GT(theirs.w, 0) << "peer failed: " << c.reader;
        // Our file is compared with the picture we started from, not with our own decoding of it.
        EXPECT_SAME_COLOURS(ColoursOf(pic), theirs);
    }
}

// Each codec is tried at 1, 4, 8 and 24 bits, read by its netpbm tool, by ImageMagick or by both.
// Some combinations of depth and reader are left out of the list.
INSTANTIATE_TEST_SUITE_P(
    NetpbmAndImageMagick, OurFiles,
    ::testing::Values(OursRead{"BMP", 1, "bmptoppm {file}"}, OursRead{"BMP", 4, "bmptoppm {file}"},
                      OursRead{"BMP", 8, "bmptoppm {file}"}, OursRead{"BMP", 24, "bmptoppm {file}"},
                      OursRead{"BMP", 1, kMagick}, OursRead{"BMP", 4, kMagick}, OursRead{"BMP", 8, kMagick},
                      OursRead{"BMP", 24, kMagick}, OursRead{"RLE", 1, kMagick}, OursRead{"RLE", 4, kMagick},
                      OursRead{"RLE", 8, kMagick}, OursRead{"RLE", 24, kMagick},
                      OursRead{"RLE", 4, "bmptoppm {file}"}, OursRead{"RLE", 8, "bmptoppm {file}"},
                      OursRead{"PCX", 1, "pcxtoppm {file}"}, OursRead{"PCX", 4, "pcxtoppm {file}"},
                      OursRead{"PCX", 8, "pcxtoppm {file}"}, OursRead{"PCX", 24, "pcxtoppm {file}"},
                      OursRead{"PCX", 4, kMagick}, OursRead{"PCX", 8, kMagick},
                      OursRead{"PCX", 24, kMagick}, OursRead{"TGA", 1, "tgatoppm {file}"},
                      OursRead{"TGA", 4, "tgatoppm {file}"}, OursRead{"TGA", 8, "tgatoppm {file}"},
                      OursRead{"TGA", 24, "tgatoppm {file}"}, OursRead{"TGA", 8, kMagickTga},
                      OursRead{"TGA", 24, kMagickTga}, OursRead{"IFF", 1, "ilbmtoppm {file}"},
                      OursRead{"IFF", 4, "ilbmtoppm {file}"}, OursRead{"IFF", 8, "ilbmtoppm {file}"},
                      OursRead{"IFF", 24, "ilbmtoppm {file}"}));

} // namespace
} // namespace tapetra::codectest
