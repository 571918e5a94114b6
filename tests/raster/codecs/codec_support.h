// Helpers for the codec tests: files, peer tools, PNM pictures, test
// pictures with runs, alternations and noise, and picture comparison.
#pragma once

#include "raster/files/codecs/codec.h"
#include "raster/files/codecs/errors.h"
#include "raster/files/codecs/library_codecs.h"
#include "raster/picture/rastra.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace tapetra::codectest {

using ByteVec = std::vector<std::uint8_t>;

// Reads the whole file as raw bytes; a file that cannot be opened gives an empty vector, because
// the stream iterator then starts at its end.
inline ByteVec ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first argument keep this line from being parsed as a
    // function declaration.
    return ByteVec((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Creates or overwrites the file; binary mode keeps bytes such as 0x0A unchanged.
inline void WriteBytes(const std::string& path, const ByteVec& data)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

// A fresh folder, removed with everything in it at the end of the test.
class TempDir {
public:
    // mkdtemp replaces the six trailing X characters in place, so the buffer must be writable, and
    // the folder's final name is read back from the same string.
    TempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tapetra-codec-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir()
    {
        // The error_code overload keeps the destructor from throwing when the folder is already
        // gone or cannot be removed.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    // Copying is deleted so that only one object removes the folder; a copy would delete it from
    // under the other.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    // Only builds a path inside the folder; nothing is created until a caller writes to it.
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// Asks the shell's command -v whether the tool can be found, discarding its output; exit status 0
// means found.
inline bool HaveTool(const std::string& name)
{
    return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

// Runs a shell command; true when it exits with 0.
inline bool RunCommand(const std::string& command) { return std::system((command + " 2>/dev/null").c_str()) == 0; }

// A picture as rows of red, green, blue bytes, top row first.
struct RgbImage {
    // The helpers here fill rgb with exactly w*h*3 bytes; the defaulted equality compares the size
    // and every byte.
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgb;
    bool operator==(const RgbImage&) const = default;
};

// Reads P4, P5 and P6 files (comments allowed; maxval up to 65535).
inline RgbImage ParsePnm(const ByteVec& d)
{
    // A magic other than P4, P5 or P6 gives this image with size 0 x 0 and no bytes.
    RgbImage img;
    std::size_t pos = 0;
    // Skips white space and # comments up to the end of their line, then collects characters up to
    // the next white space; at the end of the data it returns an empty string.
    auto token = [&]() {
        std::string t;
        while (pos < d.size()) {
            if (d[pos] == '#') {
                while (pos < d.size() && d[pos] != '\n')
                    ++pos;
            } else if (std::isspace(d[pos])) {
                ++pos;
            } else {
                break;
            }
        }
        while (pos < d.size() && !std::isspace(d[pos]))
            t.push_back(static_cast<char>(d[pos++]));
        return t;
    };
    const std::string magic = token();
    if (magic != "P4" && magic != "P5" && magic != "P6")
        return img;
    // std::stoi throws on an empty or non-numeric token, so a header cut short ends in an
    // exception, not in an empty image.
    const int w = std::stoi(token()), h = std::stoi(token());
    // P4 has no maxval field; 1 only stands for one bit per pixel here, and the bit path below
    // never divides by it.
    const int maxval = magic == "P4" ? 1 : std::stoi(token());
    // Skips exactly one byte, the single white-space character the PNM format puts after the last
    // header field.
    ++pos; // the single white-space byte before the samples
    img.w = w;
    img.h = h;
    img.rgb.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3);
    const int samples = magic == "P6" ? 3 : 1;
    // A maxval above 255 means two bytes per sample, most significant first.
    const int sampleBytes = maxval > 255 ? 2 : 1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t v[3];
            for (int c = 0; c < samples; ++c) {
                if (magic == "P4") {
                    // P4 rows are padded to whole bytes: a row 19 pixels wide takes (19+7)/8 = 3
                    // bytes, and pixel x sits in byte x/8 at bit 7 - x%8, most significant bit
                    // first.
                    const std::size_t at = pos + static_cast<std::size_t>(y) * static_cast<std::size_t>((w + 7) / 8) +
                                           static_cast<std::size_t>(x / 8);
                    // A set bit means black in P4; a byte past the end of the data reads as white
                    // instead of failing.
                    const bool black = at < d.size() && ((d[at] >> (7 - x % 8)) & 1);
                    v[c] = black ? 0 : 255;
                    // samples is 1 for P4, so continue simply ends the channel loop.
                    continue;
                }
                // The offset of channel c of pixel (x, y): for P6 with w = 19 and one byte per
                // sample, pixel (2, 1) channel 1 lies (1*19+2)*3+1 = 64 bytes after pos.
                const std::size_t at =
                    pos + ((static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) *
                               static_cast<std::size_t>(samples) + static_cast<std::size_t>(c)) *
                              static_cast<std::size_t>(sampleBytes);
                // Sample data cut short gives an empty image rather than a partly filled one.
                if (at + static_cast<std::size_t>(sampleBytes) > d.size())
                    return RgbImage{};
                const unsigned s = sampleBytes == 2 ? (d[at] << 8) | d[at + 1] : d[at];
                // Scales to 0..255, rounding to the nearest value: with maxval 65535, s = 32768
                // gives (32768*255+32767)/65535 = 128.
                v[c] = static_cast<std::uint8_t>((s * 255 + static_cast<unsigned>(maxval) / 2) / static_cast<unsigned>(maxval));
            }
            // Grey samples are copied to all three channels, so grey and colour files compare
            // alike.
            if (samples == 1)
                v[1] = v[2] = v[0];
            std::uint8_t* o = &img.rgb[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 3];
            o[0] = v[0];
            o[1] = v[1];
            o[2] = v[2];
        }
    return img;
}

// Runs a command that writes a PNM picture to standard output.
inline RgbImage PnmFrom(const std::string& command, const TempDir& dir)
{
    // The output always goes to the same name in dir, so each call overwrites the previous peer's
    // output.
    const std::string out = dir.file("peer-output.pnm");
    // A non-zero exit status gives the empty image, the same result a failed parse gives.
    if (!RunCommand(command + " > " + out))
        return RgbImage{};
    return ParsePnm(ReadBytes(out));
}

inline ByteVec PpmBytes(const RgbImage& img)
{
    // Always writes maxval 255 and copies rgb as it is, so rgb must hold exactly w*h*3 bytes;
    // ParsePnm reads such a file back unchanged.
    const std::string head = "P6\n" + std::to_string(img.w) + " " + std::to_string(img.h) + "\n255\n";
    ByteVec d(head.begin(), head.end());
    d.insert(d.end(), img.rgb.begin(), img.rgb.end());
    return d;
}

// The colours of a picture, palette entries looked up.
inline RgbImage ColoursOf(const TDib& dib)
{
    RgbImage img;
    // A picture without pixel bits gives the empty 0 x 0 image.
    if (!dib.Bits)
        return img;
    img.w = DibWidth(dib);
    img.h = DibHeight(dib);
    // Only reserves; bytes are appended pixel by pixel, x running fastest, in the order getpixel
    // is asked.
    img.rgb.reserve(static_cast<std::size_t>(img.w) * static_cast<std::size_t>(img.h) * 3);
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x) {
            const std::uint32_t v = getpixel(dib, x, y);
            // With a palette, the value from getpixel is used as an index into the colour table;
            // otherwise it is split into its parts with GetRValue, GetGValue and GetBValue.
            if (dib.HasPalette) {
                const RGBQUAD& q = dib.Info->bmiColors[v];
                img.rgb.insert(img.rgb.end(), {q.rgbRed, q.rgbGreen, q.rgbBlue});
            } else {
                img.rgb.insert(img.rgb.end(), {static_cast<std::uint8_t>(GetRValue(v)),
                                               static_cast<std::uint8_t>(GetGValue(v)),
                                               static_cast<std::uint8_t>(GetBValue(v))});
            }
        }
    return img;
}

// Where two pictures first differ, for failure messages.
inline std::string FirstDifference(const RgbImage& a, const RgbImage& b)
{
    // Sizes are compared before any byte, which keeps the column and row arithmetic below within
    // a's width.
    if (a.w != b.w || a.h != b.h)
        return "size " + std::to_string(a.w) + "x" + std::to_string(a.h) + " vs " + std::to_string(b.w) + "x" +
               std::to_string(b.h);
    for (std::size_t i = 0; i < a.rgb.size(); ++i)
        if (a.rgb[i] != b.rgb[i]) {
            // i/3 is the pixel number, px % w its column and px / w its row: with w = 19, i = 64
            // gives pixel 21, reported as (2, 1) channel 1.
            const std::size_t px = i / 3;
            return "pixel (" + std::to_string(px % static_cast<std::size_t>(a.w)) + ", " +
                   std::to_string(px / static_cast<std::size_t>(a.w)) + ") channel " + std::to_string(i % 3) + ": " +
                   std::to_string(a.rgb[i]) + " vs " + std::to_string(b.rgb[i]);
        }
    return "none";
}

// Each argument is evaluated twice or more, so arguments must have no side effects; googletest
// evaluates the streamed message, and so FirstDifference, only when the check fails.
#define EXPECT_SAME_COLOURS(a, b) EXPECT_TRUE((a) == (b)) << "first difference: " << FirstDifference((a), (b))

// Every codec: our own readers and those on the system's libraries.
inline std::vector<const codecs::CodecEntry*> AllCodecs()
{
    // Own codecs are listed first, so when a name appears in both lists, Codec returns the own
    // one.
    std::vector<const codecs::CodecEntry*> all;
    for (const auto* list : {&codecs::OwnCodecs(), &codecs::LibraryCodecs()})
        for (const codecs::CodecEntry& c : *list)
            all.push_back(&c);
    return all;
}

inline const codecs::CodecEntry& Codec(const std::string& name)
{
    for (const codecs::CodecEntry* c : AllCodecs())
        if (name == c->name)
            return *c;
    // An unknown name throws; googletest reports an exception escaping a test as a failure of that
    // test.
    throw std::runtime_error("no codec " + name);
}

// An empty error means the decode succeeded; FailedCleanly and SoundPicture read it this way.
struct Decoded {
    TDib dib;
    std::string error;
};

inline Decoded Decode(const std::string& codec, const ByteVec& data, const ProgressFn& progress = {})
{
    Decoded r;
    r.error = Codec(codec).decode(codecs::Bytes(data.data(), data.size()), r.dib, progress);
    return r;
}

// A failed read leaves no picture and says why.
inline ::testing::AssertionResult FailedCleanly(const Decoded& d)
{
    // Both rules are checked in order: there must be an error text, and no pixel bits may be left
    // behind.
    if (d.error.empty())
        return ::testing::AssertionFailure() << "no error";
    if (d.dib.Bits != nullptr)
        return ::testing::AssertionFailure() << "error '" << d.error << "' but a picture";
    return ::testing::AssertionSuccess();
}

// A successful read gives a sound picture.
inline ::testing::AssertionResult SoundPicture(const Decoded& d)
{
    if (!d.dib.Bits)
        return ::testing::AssertionFailure() << "no pixels without error";
    // Accepts depths 1, 4, 8 and 24 only, sides from 1 to 32767, and a palette exactly when the
    // depth is 8 or less.
    const int bits = DibBitCount(d.dib);
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24)
        return ::testing::AssertionFailure() << bits << " bits";
    if (DibWidth(d.dib) < 1 || DibHeight(d.dib) < 1 || DibWidth(d.dib) > 32767 || DibHeight(d.dib) > 32767)
        return ::testing::AssertionFailure() << "size " << DibWidth(d.dib) << "x" << DibHeight(d.dib);
    // HasPalette is compared with 1, so any other non-zero value counts as no palette.
    if ((bits <= 8) != (d.dib.HasPalette == 1))
        return ::testing::AssertionFailure() << "palette flag";
    return ::testing::AssertionSuccess();
}

// A small deterministic pseudo-random sequence.
struct Lcg {
    std::uint32_t s;
    std::uint32_t next()
    {
        // Unsigned arithmetic wraps modulo 2^32, which the step relies on; dropping the low 8 bits
        // discards the bits with the shortest periods.
        s = s * 1664525u + 1013904223u;
        return s >> 8;
    }
};

// A picture whose rows mix long runs, alternating pixels and noise, so that
// every kind of run-length packet is written. Palette pictures get distinct
// colours in all entries; 24-bit pictures with `fewColours` use at most 200.
inline TDib TestPicture(int w, int h, int bits, std::uint32_t seed = 7, bool fewColours = false)
{
    TDib dib;
    BITMAPINFO colours{};
    Lcg rnd{seed};
    // The palette size is 2, 16 or 256 for 1, 4 or 8 bits; for 24 bits it is 0, so no colour table
    // is passed to newdib.
    const int count = bits <= 8 ? 1 << bits : 0;
    for (int i = 0; i < count; ++i)
        colours.bmiColors[i] = RGBQUAD{static_cast<std::uint8_t>(i * 37 + 5), static_cast<std::uint8_t>(255 - i),
                                       static_cast<std::uint8_t>(i * 11 + seed), 0};
    newdib(dib, w, h, bits, count ? &colours : nullptr, count);
    // Keeps values legal: any 24-bit colour, or an index below count, such as 15 for 4 bits.
    const std::uint32_t mask = bits == 24 ? 0xFFFFFF : static_cast<std::uint32_t>(count - 1);
    for (int y = 0; y < h; ++y) {
        // a and b are drawn once per row; every draw advances rnd, so the picture depends on w and
        // h as well as on the seed.
        std::uint32_t a = rnd.next() & mask, b = rnd.next() & mask;
        for (int x = 0; x < w; ++x) {
            std::uint32_t v = 0;
            // Rows cycle through four patterns by y % 4, so a picture at least four rows tall has
            // all of them; a 7-row picture has long runs in rows 0 and 4.
            switch (y % 4) {
            // With w = 19, 2*w/3 = 12, so pixels 0 to 11 take a and pixels 12 to 18 take b.
            case 0: v = x < 2 * w / 3 ? a : b; break;         // long runs
            case 1: v = x % 2 ? a : b; break;                 // alternating pixels
            case 2: v = rnd.next() & mask; break;             // noise
            // x % 9 < 3 gives runs of three a's every nine pixels, with noise between them.
            default: v = (x % 9 < 3) ? a : rnd.next() & mask; break; // short runs and noise
            }
            if (bits == 24 && fewColours)
                v = RGB(static_cast<int>(v % 10) * 25, static_cast<int>((v >> 8) % 5) * 60, static_cast<int>((v >> 16) % 4) * 80);
            setpixel(dib, x, y, v);
        }
    }
    return dib;
}

// Pixels (indices or colours) and, for palette pictures, the colour tables
// are the same.
inline ::testing::AssertionResult SamePicture(const TDib& a, const TDib& b)
{
    if (!a.Bits || !b.Bits)
        return ::testing::AssertionFailure() << "a picture has no pixels";
    if (DibWidth(a) != DibWidth(b) || DibHeight(a) != DibHeight(b) || DibBitCount(a) != DibBitCount(b))
        return ::testing::AssertionFailure() << "size or depth differs: " << DibWidth(a) << "x" << DibHeight(a) << "x"
                                             << DibBitCount(a) << " vs " << DibWidth(b) << "x" << DibHeight(b) << "x"
                                             << DibBitCount(b);
    // The depths already match, so both have palettes; beyond the colour tables, b's logical
    // palette must agree with its own table.
    if (a.HasPalette) {
        for (int i = 0; i < DibColors(a); ++i) {
            const RGBQUAD &p = a.Info->bmiColors[i], &q = b.Info->bmiColors[i];
            if (p.rgbRed != q.rgbRed || p.rgbGreen != q.rgbGreen || p.rgbBlue != q.rgbBlue)
                return ::testing::AssertionFailure() << "colour " << i << " differs";
            const PALETTEENTRY& e = b.LogPal.palPalEntry[i];
            if (e.peRed != q.rgbRed || e.peGreen != q.rgbGreen || e.peBlue != q.rgbBlue)
                return ::testing::AssertionFailure() << "logical palette entry " << i << " not in step";
        }
    }
    // Raw getpixel values are compared, so palette pictures with the same colours under a
    // different index order differ.
    for (int y = 0; y < DibHeight(a); ++y)
        for (int x = 0; x < DibWidth(a); ++x)
            if (getpixel(a, x, y) != getpixel(b, x, y))
                return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") differs";
    return ::testing::AssertionSuccess();
}

// Writes `dib` with a codec into `path`; the error text, empty on success.
inline std::string Encode(const std::string& codec, const TDib& dib, const std::string& path,
                          const codecs::EncodeOptions& options)
{
    // Codec throws for an unknown name before anything is written.
    return Codec(codec).encode(dib, path, options);
}
// Sets only fileType; every other option keeps its default.
inline std::string Encode(const std::string& codec, const TDib& dib, const std::string& path, int fileType = 0)
{
    codecs::EncodeOptions options;
    options.fileType = fileType;
    return Encode(codec, dib, path, options);
}

// Writes in place, so bytes at and at+1 must already exist; low byte first: 0x1234 becomes 34 12.
inline void PutLe16(ByteVec& d, std::size_t at, unsigned v)
{
    d[at] = static_cast<std::uint8_t>(v);
    d[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
inline void PutLe32(ByteVec& d, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        d[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}
inline std::uint32_t GetLe32(const ByteVec& d, std::size_t at)
{
    // The last byte is widened before its shift by 24, since a byte promoted to int and shifted
    // that far would not fit an int once it reaches 0x80.
    return d[at] | (d[at + 1] << 8) | (d[at + 2] << 16) | (static_cast<std::uint32_t>(d[at + 3]) << 24);
}
inline void AppendLe16(ByteVec& d, unsigned v) { d.insert(d.end(), {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)}); }
inline void AppendLe32(ByteVec& d, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        d.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
// High byte first: 0x1234 is appended as 12 34.
inline void AppendBe16(ByteVec& d, unsigned v) { d.insert(d.end(), {static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)}); }
inline void AppendBe32(ByteVec& d, std::uint32_t v)
{
    for (int i = 3; i >= 0; --i)
        d.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
// Appends the characters without the terminating zero byte, as four-letter chunk names such as
// FORM need.
inline void AppendText(ByteVec& d, const char* text)
{
    for (const char* p = text; *p; ++p)
        d.push_back(static_cast<std::uint8_t>(*p));
}

} // namespace tapetra::codectest
