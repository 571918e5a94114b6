// Truncated and corrupted files of every codec: every reader answers with an
// error text and no picture, never a crash, an endless loop or a read out
// of bounds (the sanitizer build runs these too). Absurd sizes in headers
// are in test_codec_absurd_sizes.cpp.
#include "hostile_samples.h"

#include <functional>

namespace tapetra::codectest {
namespace {

ByteVec Cut(const ByteVec& data, std::size_t n)
{
    return ByteVec(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(n));
}

TEST(HostileFiles, EveryCodecHasSamplesOfOurEncoders)
{
    ASSERT_GE(AllSamples().size(), 20u);
    for (const codecs::CodecEntry* c : AllCodecs()) {
        bool found = false;
        for (const Sample& s : AllSamples())
            found = found || (s.ours && s.codec == c->name);
        EXPECT_TRUE(found) << c->name;
    }
}

TEST(HostileFiles, EveryCutGivesAnErrorOrTheWholePicture)
{
    for (const Sample& s : AllSamples()) {
        SCOPED_TRACE(s.name);
        const Decoded whole = Decode(s.codec, s.data);
        ASSERT_EQ(whole.error, "");
        const RgbImage expected = ColoursOf(whole.dib);
        for (std::size_t n = 0; n < s.data.size(); ++n) {
            const Decoded d = Decode(s.codec, Cut(s.data, n));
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

// Single and several bits, anywhere in the file: the headers, the colour
// tables, the compressed data and the checksums.
TEST(HostileFiles, FlippedBytesNeverCrash)
{
    for (const Sample& s : AllSamples()) {
        SCOPED_TRACE(s.name);
        for (std::size_t at = 0; at < s.data.size(); ++at)
            for (std::uint8_t flip : {0x01, 0x10, 0x80, 0xFF, 0x3C, 0x5A, 0x81, 0xA5}) {
                ByteVec d = s.data;
                d[at] ^= flip;
                const Decoded r = Decode(s.codec, d);
                ASSERT_TRUE(r.error.empty() ? SoundPicture(r) : FailedCleanly(r))
                    << "byte " << at << " ^ " << int(flip);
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

// Cuts whose answer is known exactly: what is missing decides between the
// whole picture and "incomplete".
TEST(HostileFiles, CutsWithAKnownAnswer)
{
    using Where = std::function<std::vector<std::size_t>(const ByteVec&)>;
    const Where half = [](const ByteVec& d) { return std::vector<std::size_t>{d.size() / 2}; };
    auto last = [](std::size_t missing) {
        return Where([missing](const ByteVec& d) { return std::vector<std::size_t>{d.size() - missing}; });
    };
    const struct {
        const char* what;
        const char* sample;
        Where cuts;
        const char* error; // "" for the whole picture
    } rows[] = {
        {"GIF cut half-way", "ours GIF 8", half, codecs::kErrTruncated},
        {"JPEG without its end marker: every pixel is there", "ours JPEG colour", last(2), ""},
        {"JPEG without its end marker and the last data byte", "ours JPEG colour", last(3), codecs::kErrTruncated},
        {"JPEG of several scans cut before each scan: the later scans only refine, so it would pass as a blurred "
         "whole",
         "pnmtojpeg --progressive SRC > OUT",
         [](const ByteVec& d) {
             const std::vector<std::size_t> scans = JpegMarkers(d, 0xDA);
             EXPECT_GT(scans.size(), 2u);
             return scans;
         },
         codecs::kErrTruncated},
        {"RLE bitmap without its end-of-picture code", "ours RLE 8", last(2), codecs::kErrTruncated},
    };
    std::string missing;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const Sample* s = FindSample(row.sample);
        if (!s) {
            missing += std::string(" '") + row.sample + "'";
            continue;
        }
        const Decoded whole = Decode(s->codec, s->data);
        ASSERT_EQ(whole.error, "");
        for (std::size_t n : row.cuts(s->data)) {
            const Decoded d = Decode(s->codec, Cut(s->data, n));
            EXPECT_EQ(d.error, row.error) << "cut at " << n << " of " << s->data.size();
            if (d.error.empty()) {
                EXPECT_TRUE(ColoursOf(d.dib) == ColoursOf(whole.dib)) << "cut at " << n;
            } else {
                EXPECT_EQ(d.dib.Bits, nullptr) << "cut at " << n;
            }
        }
    }
    if (!missing.empty())
        GTEST_SKIP() << "no sample" << missing << " (a peer tool is missing)";
}

// Each sniffer knows its own files and leaves the others' alone.
TEST(Sniffers, RecogniseTheirOwnFilesOnly)
{
    std::vector<std::pair<std::string, ByteVec>> files; // expected sniffer, file
    for (const Sample& s : AllSamples())
        files.emplace_back(s.codec == "RLE" ? "BMP" : s.codec, s.data);
    if (HaveTool("convert")) {
        // Formats we do not read at all.
        TempDir dir;
        const std::string src = dir.file("src.ppm");
        WriteBytes(src, PpmBytes(ColoursOf(TestPicture(19, 7, 24))));
        for (const char* format : {"ppm", "pgm", "xpm", "ico", "pdf", "webp", "psd"}) {
            const std::string out = dir.file(std::string("x.") + format);
            if (RunCommand("convert " + src + " " + out))
                files.emplace_back("", ReadBytes(out));
        }
    }
    for (const auto& [owner, data] : files) {
        SCOPED_TRACE(owner);
        const codecs::Bytes head(data.data(), std::min<std::size_t>(data.size(), 64));
        for (const codecs::CodecEntry* c : AllCodecs()) {
            if (!c->sniff)
                continue;
            EXPECT_EQ(c->sniff(head), owner == c->name) << c->name << " sniffer";
        }
    }
    // Too short to tell.
    for (const codecs::CodecEntry* c : AllCodecs()) {
        if (c->sniff) {
            EXPECT_FALSE(c->sniff(codecs::Bytes())) << c->name;
        }
    }
}

} // namespace
} // namespace tapetra::codectest
