// Pictures written by our codecs and read back by them keep their pixels
// and colours exactly.
#include "codec_support.h"

namespace tapetra::codectest {
namespace {

// One case of the round-trip suite: the codec name passed to Encode and Decode, the depth the test
// picture is made with, and the depth DibBitCount must report after decoding; the two depths
// differ where a format reads a picture back at another depth.
struct RoundTrip {
    const char* codec;
    int bits;       // depth of the picture written
    int readBits;   // depth it comes back with
};

// gtest calls this to print a parameter in failure messages, so a failing case reads as, for
// example, "RLE 24 bits" instead of raw bytes.
void PrintTo(const RoundTrip& c, std::ostream* os) { *os << c.codec << " " << c.bits << " bits"; }

class CodecRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(CodecRoundTrip, PixelsAndColoursSurvive)
{
    const RoundTrip& c = GetParam();
    TempDir dir;
    // Widths such as 37 and 33 end their rows part-way through a byte at 1 and 4 bits, 700 gives
    // long rows, and 1x1 is the smallest picture there is.
    const struct {
        int w, h;
    } sizes[] = {{1, 1}, {37, 23}, {700, 9}, {16, 2}, {33, 3}, {8, 1}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        // 24-bit pictures for the RLE writer keep to 256 colours, which the
        // reduction to 8 bits keeps exactly.
        const TDib original = TestPicture(s.w, s.h, c.bits, 3, std::string(c.codec) == "RLE");
        const std::string path = dir.file("picture");
        ASSERT_EQ(Encode(c.codec, original, path), "");
        const Decoded back = Decode(c.codec, ReadBytes(path));
        ASSERT_EQ(back.error, "");
        ASSERT_NE(back.dib.Bits, nullptr);
        // In the table below, RLE reads 1-bit pictures as 4-bit and 24-bit ones as 8-bit, and TGA
        // reads 1- and 4-bit pictures as 8-bit; every other case keeps its depth.
        EXPECT_EQ(DibBitCount(back.dib), c.readBits);
        // Same depth: pixels and palette must match exactly.
        if (c.readBits == c.bits) {
            EXPECT_TRUE(SamePicture(original, back.dib));
        } else {
            // Depth changed: only each pixel's colour is compared, since a reduction from 24 bits
            // renumbers the colours into a palette.
            EXPECT_SAME_COLOURS(ColoursOf(original), ColoursOf(back.dib));
            if (c.bits <= 8) { // widened: the indices stay the same
                for (int y = 0; y < s.h; ++y)
                    for (int x = 0; x < s.w; ++x)
                        ASSERT_EQ(getpixel(original, x, y), getpixel(back.dib, x, y)) << x << ", " << y;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllFormats, CodecRoundTrip,
                         ::testing::Values(RoundTrip{"BMP", 1, 1}, RoundTrip{"BMP", 4, 4}, RoundTrip{"BMP", 8, 8},
                                           RoundTrip{"BMP", 24, 24}, RoundTrip{"RLE", 1, 4}, RoundTrip{"RLE", 4, 4},
                                           RoundTrip{"RLE", 8, 8}, RoundTrip{"RLE", 24, 8}, RoundTrip{"PCX", 1, 1},
                                           RoundTrip{"PCX", 4, 4}, RoundTrip{"PCX", 8, 8}, RoundTrip{"PCX", 24, 24},
                                           RoundTrip{"TGA", 1, 8}, RoundTrip{"TGA", 4, 8}, RoundTrip{"TGA", 8, 8},
                                           RoundTrip{"TGA", 24, 24}, RoundTrip{"IFF", 1, 1}, RoundTrip{"IFF", 4, 4},
                                           RoundTrip{"IFF", 8, 8}, RoundTrip{"IFF", 24, 24}),
                         [](const auto& p) {
                             // Names come out as, for example, "RLE_24bit"; codec and depth
                             // together are unique across the twenty cases, which gtest needs for
                             // distinct test names.
                             return std::string(p.param.codec) + "_" + std::to_string(p.param.bits) + "bit";
                         });

// The RLE writer never lets a run cross a row's end: every row's codes end
// with an end-of-row (or end-of-picture) escape, and the pixels the codes
// of one row describe are exactly the row's width.
TEST(RleWriter, RunsStayWithinTheirRow)
{
    TempDir dir;
    for (int bits : {4, 8}) {
        SCOPED_TRACE(bits);
        const TDib pic = TestPicture(301, 13, bits);
        const std::string path = dir.file("rows.rle");
        ASSERT_EQ(Encode("RLE", pic, path), "");
        const ByteVec d = ReadBytes(path);
        // The little-endian 32-bit value at byte 10 of the header is where the codes start; p
        // walks on from there one code pair at a time.
        std::size_t p = GetLe32(d, 10);
        int rows = 0, x = 0;
        bool ended = false;
        // p + 1 < size keeps both bytes of a pair inside the file; the loop also stops at the
        // end-of-picture escape.
        while (p + 1 < d.size() && !ended) {
            const int count = d[p], value = d[p + 1];
            p += 2;
            // A count above zero is a run of count pixels of one value, so only x moves.
            if (count > 0) {
                x += count;
            } else if (value == 0 || value == 1) {
                EXPECT_EQ(x, 301) << "row " << rows;
                ++rows;
                x = 0;
                ended = value == 1;
            } else {
                ASSERT_NE(value, 2) << "the writer uses no jumps";
                x += value;
                const int bytes = bits == 8 ? value : (value + 1) / 2;
                p += static_cast<std::size_t>(bytes + (bytes & 1));
            }
            // Checked after every code, so a run passing column 301 fails at once rather than at
            // the row's end.
            ASSERT_LE(x, 301) << "a run crosses the end of row " << rows;
        }
        EXPECT_TRUE(ended);
        // One end escape per row: 13 rows, the last closed by end-of-picture.
        EXPECT_EQ(rows, 13);
    }
}

TEST(CodecWriters, ReportErrorsForBadPicturesAndPaths)
{
    TempDir dir;
    const TDib empty;
    const TDib pic = TestPicture(5, 5, 8);
    for (const codecs::CodecEntry& c : codecs::OwnCodecs()) {
        SCOPED_TRACE(c.name);
        // An empty TDib must be refused with its own error; a path inside a folder that does not
        // exist must give the write error.
        EXPECT_EQ(Encode(c.name, empty, dir.file("x")), codecs::kErrNoPicture);
        EXPECT_EQ(Encode(c.name, pic, dir.file("missing-folder/x")), codecs::kErrCannotWrite);
    }
}

// Large pictures report progress from 0 to 100, rising; small ones stay quiet.
TEST(CodecProgress, LargePicturesReportRisingPercentages)
{
    TempDir dir;
    const TDib big = TestPicture(2000, 1200, 8);
    const TDib small = TestPicture(40, 40, 8);
    for (const codecs::CodecEntry& c : codecs::OwnCodecs()) {
        SCOPED_TRACE(c.name);
        std::vector<int> seen;
        codecs::EncodeOptions options;
        options.progress = [&](int p) { seen.push_back(p); };
        const std::string path = dir.file("big");
        // The encode call fills seen here; pass 0 checks it, then the same callback records the
        // decode for pass 1.
        ASSERT_EQ(c.encode(big, path, options), "");
        for (int pass = 0; pass < 2; ++pass) {
            SCOPED_TRACE(pass == 0 ? "writing" : "reading");
            // At least ten calls, strictly rising from 0 to 100, so no percentage repeats.
            ASSERT_GE(seen.size(), 10u);
            EXPECT_EQ(seen.front(), 0);
            EXPECT_EQ(seen.back(), 100);
            for (std::size_t i = 1; i < seen.size(); ++i)
                EXPECT_LT(seen[i - 1], seen[i]);
            seen.clear();
            if (pass == 0) {
                ASSERT_EQ(Decode(c.name, ReadBytes(path), options.progress).error, "");
            }
        }
        // seen was cleared at the end of pass 1, so any call from writing or reading the 40x40
        // picture would leave it non-empty.
        ASSERT_EQ(c.encode(small, path, options), "");
        ASSERT_EQ(Decode(c.name, ReadBytes(path), options.progress).error, "");
        EXPECT_TRUE(seen.empty());
    }
}

} // namespace
} // namespace tapetra::codectest
