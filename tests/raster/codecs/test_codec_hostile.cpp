// Truncated, corrupted and absurd files: every reader answers with an error
// text and no picture, never a crash, an endless loop or a read out of
// bounds (the sanitizer build runs these too).
#include "codec_support.h"

namespace tapetra::codectest {
namespace {

struct Sample {
    std::string name;
    std::string codec;
    ByteVec data;
    std::size_t optionalTail; // bytes at the end that a reader may do without
};

// Small files of every kind: our own (all depths) and, where the tools are
// there, the peers' variants.
std::vector<Sample> Samples()
{
    std::vector<Sample> out;
    TempDir dir;
    for (const char* codec : {"BMP", "RLE", "PCX", "TGA", "IFF"})
        for (int bits : {1, 4, 8, 24}) {
            const std::string path = dir.file("ours");
            if (!Encode(codec, TestPicture(19, 7, bits, 5, true), path).empty())
                continue;
            ByteVec d = ReadBytes(path);
            std::size_t tail = 0;
            if (std::string(codec) == "BMP") // the last row's padding
                tail = static_cast<std::size_t>(DibRowBytes(19, bits) - (19 * bits + 7) / 8);
            if (std::string(codec) == "TGA")
                tail = 26; // the footer
            if (std::string(codec) == "IFF")
                tail = 1; // the pad byte after an odd BODY
            out.push_back({std::string("ours ") + codec + " " + std::to_string(bits), codec, std::move(d), tail});
        }
    const TDib src = TestPicture(19, 7, 24, 5, true);
    WriteBytes(dir.file("src.ppm"), PpmBytes(ColoursOf(src)));
    const std::string src2 = dir.file("src2.ppm");
    WriteBytes(src2, PpmBytes(ColoursOf(TestPicture(19, 7, 1, 6))));
    const struct {
        const char* codec;
        const char* tool;
        std::string command;
    } peers[] = {
        {"BMP", "convert", "convert SRC -type Palette -compress RLE bmp3:OUT"},
        {"BMP", "convert", "convert SRC -define bmp:subtype=RGB565 bmp:OUT"},
        {"BMP", "convert", "convert SRC -alpha set -channel A -fx i/w +channel bmp:OUT"},
        {"BMP", "ppmtobmp", "ppmtobmp -os2 -bpp=8 SRC > OUT"},
        {"PCX", "ppmtopcx", "ppmtopcx -packed SRC > OUT"},
        {"PCX", "ppmtopcx", "ppmtopcx -planes=4 SRC > OUT"},
        {"PCX", "ppmtopcx", "ppmtopcx SRC2 > OUT"},
        {"TGA", "ppmtotga", "ppmtotga -cmap SRC > OUT"},
        {"TGA", "convert", "convert SRC -compress RLE tga:OUT"},
        {"TGA", "convert", "convert SRC -alpha set -channel A -fx i/w +channel -compress RLE tga:OUT"},
        {"IFF", "ppmtoilbm", "ppmtoilbm -ham6 SRC > OUT"},
        {"IFF", "ppmtoilbm", "ppmtoilbm -nocompress SRC > OUT"},
        {"IFF", "ppmtoilbm", "ppmtoilbm -maskfile SRC2.pbm SRC > OUT"},
    };
    RunCommand("pgmtopbm -threshold " + src2 + " > " + src2 + ".pbm");
    for (const auto& p : peers) {
        if (!HaveTool(p.tool))
            continue;
        std::string cmd = p.command;
        const std::string file = dir.file("peer");
        for (const auto& [key, value] : {std::pair<std::string, std::string>{"SRC2", src2},
                                         {"SRC", dir.file("src.ppm")}, {"OUT", file}})
            for (std::size_t at; (at = cmd.find(key)) != std::string::npos;)
                cmd.replace(at, key.size(), value);
        if (RunCommand(cmd))
            out.push_back({p.command, p.codec, ReadBytes(file), SIZE_MAX});
    }
    return out;
}

const std::vector<Sample>& AllSamples()
{
    static const std::vector<Sample> samples = Samples();
    return samples;
}

// A failed read leaves no picture and says why.
::testing::AssertionResult FailedCleanly(const Decoded& d)
{
    if (d.error.empty())
        return ::testing::AssertionFailure() << "no error";
    if (d.dib.Bits != nullptr)
        return ::testing::AssertionFailure() << "error '" << d.error << "' but a picture";
    return ::testing::AssertionSuccess();
}

// A successful read gives a sound picture.
::testing::AssertionResult SoundPicture(const Decoded& d)
{
    if (!d.dib.Bits)
        return ::testing::AssertionFailure() << "no pixels without error";
    const int bits = DibBitCount(d.dib);
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24)
        return ::testing::AssertionFailure() << bits << " bits";
    if (DibWidth(d.dib) < 1 || DibHeight(d.dib) < 1 || DibWidth(d.dib) > 32767 || DibHeight(d.dib) > 32767)
        return ::testing::AssertionFailure() << "size " << DibWidth(d.dib) << "x" << DibHeight(d.dib);
    if ((bits <= 8) != (d.dib.HasPalette == 1))
        return ::testing::AssertionFailure() << "palette flag";
    return ::testing::AssertionSuccess();
}

TEST(HostileFiles, EveryCutGivesAnErrorOrTheWholePicture)
{
    ASSERT_GE(AllSamples().size(), 20u);
    for (const Sample& s : AllSamples()) {
        SCOPED_TRACE(s.name);
        const Decoded whole = Decode(s.codec, s.data);
        ASSERT_EQ(whole.error, "");
        const RgbImage expected = ColoursOf(whole.dib);
        for (std::size_t n = 0; n < s.data.size(); ++n) {
            const ByteVec cut(s.data.begin(), s.data.begin() + static_cast<std::ptrdiff_t>(n));
            const Decoded d = Decode(s.codec, cut);
            const bool mayWork = s.optionalTail == SIZE_MAX || n >= s.data.size() - s.optionalTail;
            if (d.error.empty() && mayWork) {
                // A reader that does without the rest must still give the same picture.
                ASSERT_TRUE(ColoursOf(d.dib) == expected) << "cut at " << n;
            } else {
                ASSERT_TRUE(FailedCleanly(d)) << "cut at " << n << " of " << s.data.size();
            }
        }
    }
}

TEST(HostileFiles, FlippedHeaderBytesNeverCrash)
{
    for (const Sample& s : AllSamples()) {
        SCOPED_TRACE(s.name);
        const std::size_t header = std::min<std::size_t>(s.data.size(), 200);
        for (std::size_t at = 0; at < header; ++at)
            for (std::uint8_t flip : {0x01, 0x10, 0x80, 0xFF}) {
                ByteVec d = s.data;
                d[at] ^= flip;
                const Decoded r = Decode(s.codec, d);
                ASSERT_TRUE(r.error.empty() ? SoundPicture(r) : FailedCleanly(r)) << "byte " << at << " ^ " << int(flip);
            }
    }
}

TEST(HostileFiles, RandomDamageAnywhereNeverCrashes)
{
    Lcg rnd{99};
    for (const Sample& s : AllSamples()) {
        SCOPED_TRACE(s.name);
        for (int round = 0; round < 300; ++round) {
            ByteVec d = s.data;
            const int changes = 1 + static_cast<int>(rnd.next() % 6);
            for (int i = 0; i < changes; ++i)
                d[rnd.next() % d.size()] = static_cast<std::uint8_t>(rnd.next());
            const Decoded r = Decode(s.codec, d);
            ASSERT_TRUE(r.error.empty() ? SoundPicture(r) : FailedCleanly(r)) << "round " << round;
        }
    }
}

// Headers that declare absurd or impossible sizes are refused before any
// pixel memory is taken.
TEST(HostileFiles, AbsurdSizesAreRefused)
{
    auto bmp = [](std::int32_t w, std::int32_t h, int bits, std::uint32_t compression, std::size_t dataBytes) {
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
    };
    auto tga = [](int w, int h, int type) {
        ByteVec d(18 + 300, 0);
        d[2] = static_cast<std::uint8_t>(type);
        d[16] = 24;
        PutLe16(d, 12, static_cast<unsigned>(w));
        PutLe16(d, 14, static_cast<unsigned>(h));
        return d;
    };
    auto pcx = [](int xmax, int ymax, int bpl) {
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
    };
    auto iff = [](int w, int h, int planes) {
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
    };
    const struct {
        const char* what;
        const char* codec;
        ByteVec data;
        const char* error;
    } cases[] = {
        {"BMP too wide", "BMP", bmp(40000, 10, 24, 0, 100), codecs::kErrTooLarge},
        {"BMP too tall top-down", "BMP", bmp(10, -40000, 24, 0, 100), codecs::kErrTooLarge},
        {"BMP zero width", "BMP", bmp(0, 10, 24, 0, 100), codecs::kErrCorrupt},
        {"BMP negative width", "BMP", bmp(-5, 10, 24, 0, 100), codecs::kErrCorrupt},
        {"BMP most negative height", "BMP", bmp(5, INT32_MIN, 24, 0, 100), codecs::kErrCorrupt},
        {"BMP huge picture, little data", "BMP", bmp(30000, 30000, 24, 0, 100), codecs::kErrTruncated},
        {"BMP 3 bits", "BMP", bmp(10, 10, 3, 0, 100), codecs::kErrCorrupt},
        {"BMP RLE8 with 24 bits", "BMP", bmp(10, 10, 24, 1, 100), codecs::kErrCorrupt},
        {"BMP RLE top-down", "BMP", bmp(10, -10, 8, 1, 2000), codecs::kErrCorrupt},
        {"BMP JPEG inside", "BMP", bmp(10, 10, 24, 4, 100), codecs::kErrUnsupported},
        {"BMP unknown compression", "BMP", bmp(10, 10, 24, 77, 100), codecs::kErrCorrupt},
        {"TGA zero width", "TGA", tga(0, 10, 2), codecs::kErrCorrupt},
        {"TGA huge, little data", "TGA", tga(30000, 30000, 2), codecs::kErrTruncated},
        {"TGA huge RLE, little data", "TGA", tga(30000, 30000, 10), codecs::kErrTruncated},
        {"TGA too wide", "TGA", tga(40000, 10, 2), codecs::kErrTooLarge},
        {"TGA no picture", "TGA", tga(10, 10, 0), codecs::kErrCorrupt},
        {"TGA compressed colour map type", "TGA", tga(10, 10, 32), codecs::kErrUnsupported},
        {"PCX too wide", "PCX", pcx(40000, 10, 40002), codecs::kErrTooLarge},
        {"PCX huge, little data", "PCX", pcx(29999, 29999, 30000), codecs::kErrTruncated},
        {"PCX line shorter than the width", "PCX", pcx(99, 9, 50), codecs::kErrCorrupt},
        {"PCX zero line length", "PCX", pcx(9, 9, 0), codecs::kErrCorrupt},
        {"IFF zero height", "IFF", iff(10, 0, 8), codecs::kErrCorrupt},
        {"IFF too wide", "IFF", iff(40000, 10, 8), codecs::kErrTooLarge},
        {"IFF huge, little data", "IFF", iff(30000, 30000, 24), codecs::kErrTruncated},
        {"IFF no planes", "IFF", iff(10, 10, 0), codecs::kErrCorrupt},
        {"IFF 12 planes", "IFF", iff(10, 10, 12), codecs::kErrUnsupported},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Decoded d = Decode(c.codec, c.data);
        EXPECT_EQ(d.error, c.error);
        EXPECT_EQ(d.dib.Bits, nullptr);
    }
}

TEST(HostileFiles, RleBitmapWithoutEndIsTruncated)
{
    TempDir dir;
    ASSERT_EQ(Encode("RLE", TestPicture(30, 6, 8), dir.file("r")), "");
    ByteVec d = ReadBytes(dir.file("r"));
    d.erase(d.end() - 2, d.end()); // drop the end-of-picture code
    EXPECT_TRUE(FailedCleanly(Decode("BMP", d)));
    EXPECT_EQ(Decode("BMP", d).error, codecs::kErrTruncated);
}

// Each sniffer knows its own files and leaves the others' alone, including
// the formats of the library codecs.
TEST(Sniffers, RecogniseTheirOwnFilesOnly)
{
    std::vector<std::pair<std::string, ByteVec>> files; // expected sniffer, file
    for (const Sample& s : AllSamples())
        files.emplace_back(s.codec == "RLE" ? "BMP" : s.codec, s.data);
    if (HaveTool("convert")) {
        TempDir dir;
        const std::string src = dir.file("src.ppm");
        WriteBytes(src, PpmBytes(ColoursOf(TestPicture(19, 7, 24))));
        for (const char* format : {"png", "jpg", "gif", "tif", "ppm", "pgm", "jp2", "xpm", "ico", "pdf"}) {
            const std::string out = dir.file(std::string("x.") + format);
            if (RunCommand("convert " + src + " " + out))
                files.emplace_back("", ReadBytes(out));
        }
    }
    for (const auto& [owner, data] : files) {
        SCOPED_TRACE(owner);
        const codecs::Bytes head(data.data(), std::min<std::size_t>(data.size(), 64));
        for (const codecs::CodecEntry& c : codecs::OwnCodecs()) {
            if (!c.sniff)
                continue;
            EXPECT_EQ(c.sniff(head), owner == c.name) << c.name << " sniffer";
        }
    }
    // Too short to tell.
    for (const codecs::CodecEntry& c : codecs::OwnCodecs()) {
        if (c.sniff) {
            EXPECT_FALSE(c.sniff(codecs::Bytes())) << c.name;
        }
    }
}

} // namespace
} // namespace tapetra::codectest
