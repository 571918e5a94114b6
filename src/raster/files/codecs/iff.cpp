/*
 * Reads and writes Amiga IFF pictures, FORM files of type ILBM (bit planes) or PBM (one byte per
 * pixel). ReadChunks walks the chunk list once. It keeps pointers into the caller's data for BMHD
 * and BODY, plus a copy of CMAP and the CAMG word. DecodeIff checks the header and chooses 1, 4, 8
 * or 24 bits, with HAM and 24- or 32-plane pictures as 24-bit. It then reads each row through
 * ByteRunReader and gathers planes into pixels with SpreadBitsToBytes. EncodeIff always writes
 * ILBM with ByteRun1, one plane per bit of depth, and patches the BODY and FORM sizes at the end.
 */
#include "iff.h"

#include "codec_io.h"
#include "errors.h"
#include "raster/picture/rastra.h"
#include "raster/picture/standard_palettes.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <vector>

namespace tapetra::codecs {

namespace {

// The plane gathering reads each 64-bit table entry as eight bytes; only in little-endian order
// does byte i hold pixel i.
static_assert(std::endian::native == std::endian::little, "the plane tables assume little-endian words");

constexpr std::uint32_t kCamgEhb = 0x80;
constexpr std::uint32_t kCamgHam = 0x800;

bool Tag(const std::uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

// Eight 1-bit pixels (most significant bit first) to eight bytes of 0 or 1.
const std::uint64_t* SpreadBitsToBytes()
{
    static const auto table = [] {
        std::array<std::uint64_t, 256> t{};
        for (int b = 0; b < 256; ++b)
            for (int i = 0; i < 8; ++i)
                if (b & (0x80 >> i))
                    t[static_cast<std::size_t>(b)] |= std::uint64_t{1} << (8 * i);
        return t;
    }();
    return table.data();
}

// ByteRun1 data read as one stream; a run may go on into the next plane row.
struct ByteRunReader {
    const std::uint8_t* p;
    const std::uint8_t* end;
    bool compressed;
    int pending = 0;       // bytes left of the current run or literal stretch
    bool literal = false;
    std::uint8_t value = 0;

    bool fill(std::uint8_t* dst, std::size_t size)
    {
        // Uncompressed bodies are copied straight; fill() fails when fewer bytes remain than asked
        // for.
        if (!compressed) {
            if (static_cast<std::size_t>(end - p) < size)
                return false;
            std::memcpy(dst, p, size);
            p += size;
            return true;
        }
        std::size_t i = 0;
        while (i < size) {
            if (pending > 0) {
                const std::size_t n = std::min(static_cast<std::size_t>(pending), size - i);
                if (literal) {
                    if (static_cast<std::size_t>(end - p) < n)
                        return false;
                    std::memcpy(dst + i, p, n);
                    p += n;
                } else {
                    std::memset(dst + i, value, n);
                }
                pending -= static_cast<int>(n);
                i += n;
                continue;
            }
            if (p >= end)
                return false;
            // Control byte n from 0 to 127: n + 1 literal bytes follow. From -1 to -127: the next
            // byte repeats 1 - n times. -128 does nothing. Example: n = 5 gives 6 literals, and n
            // = -3 gives 4 copies.
            const auto n = static_cast<std::int8_t>(*p++);
            if (n >= 0) {
                literal = true;
                pending = n + 1;
            } else if (n != -128) {
                if (p >= end)
                    return false;
                literal = false;
                value = *p++;
                pending = 1 - n;
            }
        }
        return true;
    }
};

// bmhd and body point into the input data, which must outlive these parts; the colours of cmap are
// copied.
struct IffParts {
    bool pbm = false;
    const std::uint8_t* bmhd = nullptr;
    std::vector<Rgb> cmap;
    bool hasCmap = false;
    std::uint32_t camg = 0;
    const std::uint8_t* body = nullptr;
    std::size_t bodySize = 0;
};

std::string ReadChunks(Bytes d, IffParts& parts)
{
    if (d.size() < 12)
        return kErrTruncated;
    if (!Tag(d.data(), "FORM"))
        return kErrCorrupt;
    if (Tag(d.data() + 8, "PBM "))
        parts.pbm = true;
    else if (!Tag(d.data() + 8, "ILBM"))
        return kErrUnsupported;
    // Chunks are read only up to the smaller of the data end and the declared FORM end (8 + size).
    // 64-bit arithmetic keeps a size near 4 GiB from wrapping.
    const std::uint64_t end = std::min<std::uint64_t>(d.size(), std::uint64_t{8} + Be32(d.data() + 4));
    std::uint64_t pos = 12;
    while (pos + 8 <= end) {
        const std::uint8_t* id = d.data() + pos;
        const std::uint64_t len = Be32(id + 4);
        const std::uint64_t start = pos + 8;
        // len is the declared chunk length; avail is the part of it that is present.
        const std::uint64_t avail = std::min(len, end - start);
        const std::uint8_t* body = d.data() + start;
        if (Tag(id, "BMHD")) {
            // A BMHD shorter than 20 bytes is damaged; one cut off by the end of the data is
            // truncated.
            if (len < 20)
                return kErrCorrupt;
            if (avail < 20)
                return kErrTruncated;
            parts.bmhd = body;
        } else if (Tag(id, "CMAP")) {
            // CMAP must be complete. It yields len / 3 colours, at most 256, and a later CMAP
            // replaces an earlier one.
            if (avail < len)
                return kErrTruncated;
            const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(len / 3), 256);
            parts.cmap.clear();
            for (std::size_t i = 0; i < n; ++i)
                parts.cmap.push_back(Rgb{body[3 * i], body[3 * i + 1], body[3 * i + 2]});
            parts.hasCmap = true;
        } else if (Tag(id, "CAMG")) {
            if (avail < 4)
                return kErrTruncated;
            parts.camg = Be32(body);
        } else if (Tag(id, "BODY")) {
            parts.body = body;
            parts.bodySize = static_cast<std::size_t>(avail);
            // The walk stops at BODY, so chunks after it, such as a late CMAP or CAMG, are not
            // read.
            break;
        }
        // Chunks are padded to even lengths. Example: len 5 at pos 12 moves on to 12 + 8 + 5 + 1 =
        // 26.
        pos = start + len + (len & 1);
    }
    if (!parts.bmhd)
        return pos + 8 > d.size() ? kErrTruncated : kErrCorrupt;
    if (!parts.body)
        return kErrTruncated;
    return {};
}

} // namespace

bool SniffIff(Bytes head)
{
    return head.size() >= 12 && Tag(head.data(), "FORM") &&
           (Tag(head.data() + 8, "ILBM") || Tag(head.data() + 8, "PBM "));
}

std::string DecodeIff(Bytes data, TDib& out, const ProgressFn& progress)
{
    out = TDib{};
    IffParts parts;
    if (std::string e = ReadChunks(data, parts); !e.empty())
        return Fail(out, e.c_str());
    const std::uint8_t* bm = parts.bmhd;
    // BMHD: width at offset 0, height at 2, planes at 8, masking at 9, compression at 10.
    const int w16 = Be16(bm), h16 = Be16(bm + 2);
    const int planes = bm[8], masking = bm[9], compression = bm[10];
    if (std::string e = CheckPictureSize(w16, h16); !e.empty())
        return Fail(out, e.c_str());
    // Compression 0 is none and 1 is ByteRun1; any other value is refused.
    if (compression > 1)
        return Fail(out, kErrUnsupported);
    if (masking > 3)
        return Fail(out, kErrCorrupt);
    const int w = w16, h = h16;

    const bool ham = !parts.pbm && (parts.camg & kCamgHam) != 0;
    // PBM needs 8 planes; ILBM takes 1 to 8, 24 or 32. Zero planes count as damage, other counts
    // as unsupported.
    if (parts.pbm ? planes != 8 : !((planes >= 1 && planes <= 8) || planes == 24 || planes == 32))
        return Fail(out, planes == 0 ? kErrCorrupt : kErrUnsupported);
    if (ham && planes != 6 && planes != 8)
        return Fail(out, kErrUnsupported);
    // Six planes are taken as EHB either with the CAMG flag or with a CMAP of at most 32 colours,
    // whose other 32 are derived below.
    const bool ehb = !parts.pbm && !ham && planes == 6 &&
                     ((parts.camg & kCamgEhb) != 0 || (parts.hasCmap && parts.cmap.size() <= 32));

    // Row layout: ILBM rows hold each plane's bits in words (plus a mask
    // plane); PBM rows hold one byte per pixel, padded to an even count.
    const std::size_t planeBytes = parts.pbm ? static_cast<std::size_t>(w + (w & 1))
                                             : static_cast<std::size_t>((w + 15) / 16 * 2);
    // A mask plane (masking 1) is stored after the colour planes. It is read with each row and
    // then unused.
    const int stored = parts.pbm ? 1 : planes + (masking == 1 ? 1 : 0);
    const std::size_t rowBytes = planeBytes * static_cast<std::size_t>(stored);
    const std::uint64_t needed = static_cast<std::uint64_t>(rowBytes) * static_cast<std::uint64_t>(h);
    // A two-byte run gives at most 128 bytes.
    if ((compression == 1 ? std::uint64_t{parts.bodySize} / 2 * 128 + 128 : parts.bodySize) < needed)
        return Fail(out, kErrTruncated);

    int bits = 24;
    std::vector<Rgb> colors;
    if (!ham && planes <= 8) {
        // One plane gives 1 bit, 2 to 4 planes give 4 bits, 5 to 8 planes give 8 bits.
        bits = planes == 1 ? 1 : planes <= 4 ? 4 : 8;
        const int count = 1 << planes;
        if (parts.hasCmap)
            colors = parts.cmap;
        else
            GreyRamp(colors = std::vector<Rgb>(static_cast<std::size_t>(ehb ? 32 : count)));
        // A short CMAP is padded with black; a long one is cut to 2^planes entries.
        colors.resize(static_cast<std::size_t>(count), Rgb{0, 0, 0});
        if (ehb) // the second 32 colours are the first 32 at half brightness
            for (std::size_t i = 0; i < 32; ++i)
                colors[32 + i] = Rgb{static_cast<std::uint8_t>(colors[i].r >> 1),
                                     static_cast<std::uint8_t>(colors[i].g >> 1),
                                     static_cast<std::uint8_t>(colors[i].b >> 1)};
    }
    if (!NewPicture(out, w, h, bits, colors.data(), static_cast<int>(colors.size())))
        return Fail(out, kErrNoMemory);

    // HAM: base colours. A modifying pixel replaces the high bits of one
    // component and holds its low bits (4 + 4 in HAM6, 6 + 2 in HAM8).
    const int hamBits = planes - 2;
    std::array<Rgb, 64> hamBase{};
    // Base colours come from CMAP, 16 for HAM6 and 64 for HAM8; missing ones stay black.
    if (ham)
        for (std::size_t i = 0; i < parts.cmap.size() && i < (std::size_t{1} << hamBits); ++i)
            hamBase[i] = parts.cmap[i];
    const int hamShift = ham ? 8 - hamBits : 0;
    const auto hamKeep = static_cast<std::uint8_t>((1 << hamShift) - 1);

    ByteRunReader reader{parts.body, parts.body + parts.bodySize, compression == 1};
    std::vector<std::uint8_t> line(rowBytes);
    const std::size_t groups = static_cast<std::size_t>((w + 7) / 8);
    // One byte per pixel in groups of eight, with three regions (red, green, blue) for 24 or 32
    // planes.
    std::vector<std::uint64_t> chunky(groups * (planes > 8 ? 3 : 1));
    const std::uint64_t* spread = SpreadBitsToBytes();
    RowProgress rp(progress, h, std::int64_t{w} * h);
    for (int y = 0; y < h; ++y) {
        if (!reader.fill(line.data(), rowBytes))
            return Fail(out, kErrTruncated);
        std::uint8_t* o = DibRow(out, y);
        const std::uint8_t* s = line.data();
        if (parts.pbm) {
            std::memcpy(o, s, static_cast<std::size_t>(w));
        } else if (bits == 1) {
            // A single ILBM plane already has the DIB's 1-bit order, so only the bytes that hold
            // pixels are copied.
            std::memcpy(o, s, groups);
        } else {
            // Gather the planes into one byte per pixel (per colour channel for
            // 24 and 32 planes): eight pixels at a time.
            std::fill(chunky.begin(), chunky.end(), 0);
            // Planes beyond 24 in a 32-plane picture are skipped.
            const int used = std::min(planes, 24);
            for (int pl = 0; pl < used; ++pl) {
                const std::uint8_t* src = s + static_cast<std::size_t>(pl) * planeBytes;
                // Plane pl sets bit pl % 8 of each pixel's byte in region pl / 8. Example: plane
                // 10 sets bit 2 in the green region.
                std::uint64_t* dst = chunky.data() + groups * static_cast<std::size_t>(pl / 8);
                const int shift = pl % 8;
                for (std::size_t g = 0; g < groups; ++g)
                    dst[g] |= spread[src[g]] << shift;
            }
            const auto* idx = reinterpret_cast<const std::uint8_t*>(chunky.data());
            if (bits == 8) {
                std::memcpy(o, idx, static_cast<std::size_t>(w));
            } else if (bits == 4) {
                for (int x = 0; x + 1 < w; x += 2)
                    o[x >> 1] = static_cast<std::uint8_t>((idx[x] << 4) | idx[x + 1]);
                if (w & 1)
                    o[w >> 1] = static_cast<std::uint8_t>(idx[w - 1] << 4);
            } else if (ham) {
                const int ctrlShift = hamBits;
                const int mask = (1 << hamBits) - 1;
                Rgb c = hamBase[0];
                for (int x = 0; x < w; ++x, o += 3) {
                    const int v = idx[x] & mask;
                    const auto high = static_cast<std::uint8_t>(v << hamShift);
                    // The top two bits choose the action: 0 takes a base colour, 1 changes blue, 2
                    // changes red, 3 changes green. Example (HAM6): 0x2A has control 2 and v 10,
                    // so red becomes 0xA0 | (red & 0x0F).
                    switch (idx[x] >> ctrlShift) {
                    case 0: c = hamBase[static_cast<std::size_t>(v)]; break;
                    case 1: c.b = static_cast<std::uint8_t>(high | (c.b & hamKeep)); break;
                    case 2: c.r = static_cast<std::uint8_t>(high | (c.r & hamKeep)); break;
                    default: c.g = static_cast<std::uint8_t>(high | (c.g & hamKeep)); break;
                    }
                    // 24-bit DIB pixels are stored blue, green, red.
                    o[0] = c.b; o[1] = c.g; o[2] = c.r;
                }
            } else {
                // Planes 0 to 7 are red, 8 to 15 green, 16 to 23 blue.
                const std::uint8_t* r = idx;
                const std::uint8_t* g = idx + 8 * groups;
                const std::uint8_t* b = idx + 16 * groups;
                for (int x = 0; x < w; ++x, o += 3) {
                    o[0] = b[x]; o[1] = g[x]; o[2] = r[x];
                }
            }
        }
        rp.row(y + 1);
    }
    // For 1 bit, whole bytes are copied, and the plane gathering can leave stray bits after the
    // last pixel; this clears them and the row padding.
    if (bits < 8)
        ClearRowTails(out);
    rp.done();
    return {};
}

// ---------------------------------------------------------------- writing

namespace {

// ByteRun1: runs of three or more equal bytes, literal stretches between.
void PackBits(const std::uint8_t* s, std::size_t n, std::vector<std::uint8_t>& o)
{
    std::size_t i = 0;
    while (i < n) {
        std::size_t run = 1;
        // A run stops at 128, the most one control byte can repeat.
        while (i + run < n && run < 128 && s[i + run] == s[i])
            ++run;
        // Runs of two stay in literal stretches because a run code would save nothing.
        if (run >= 3) {
            o.push_back(static_cast<std::uint8_t>(257 - run));
            o.push_back(s[i]);
            i += run;
            continue;
        }
        std::size_t j = i;
        // A literal stretch ends before three equal bytes or after 128 bytes.
        while (j < n && j - i < 128 && !(j + 2 < n && s[j] == s[j + 1] && s[j] == s[j + 2]))
            ++j;
        o.push_back(static_cast<std::uint8_t>(j - i - 1));
        o.insert(o.end(), s + i, s + j);
        i = j;
    }
}

// Spreads one byte per pixel into `count` bit planes.
void ToPlanes(const std::uint8_t* values, int w, int count, std::uint8_t* planes, std::size_t planeBytes)
{
    for (int x = 0; x < w; ++x) {
        const unsigned v = values[x];
        const auto bit = static_cast<std::uint8_t>(0x80 >> (x & 7));
        std::uint8_t* at = planes + (x >> 3);
        for (int pl = 0; pl < count; ++pl, at += planeBytes)
            if (v & (1u << pl))
                *at |= bit;
    }
}

} // namespace

std::string EncodeIff(const TDib& dib, const std::string& path, const EncodeOptions& options)
{
    if (std::string e = CheckWritable(dib); !e.empty())
        return e;
    const int w = DibWidth(dib), h = DibHeight(dib), bits = DibBitCount(dib);
    // Planes equal the depth, so a 24-bit picture writes 24 planes: red, then green, then blue.
    const int planes = bits;
    const std::vector<Rgb> colors = PictureColors(dib);
    const std::size_t planeBytes = static_cast<std::size_t>((w + 15) / 16 * 2);

    FileWriter f(path);
    if (!f.ok())
        return kErrCannotWrite;
    f.bytes("FORM", 4);
    f.be32(0); // size, set at the end
    f.bytes("ILBM", 4);
    f.bytes("BMHD", 4);
    f.be32(20);
    f.be16(static_cast<std::uint32_t>(w));
    f.be16(static_cast<std::uint32_t>(h));
    // Picture position 0, 0; later the page size is set to the picture size.
    f.be16(0);
    f.be16(0);
    f.put(static_cast<std::uint8_t>(planes));
    f.put(0); // no mask
    f.put(1); // ByteRun1
    f.put(0);
    f.be16(0); // transparent colour
    f.put(1);  // square pixels
    f.put(1);
    f.be16(static_cast<std::uint32_t>(w));
    f.be16(static_cast<std::uint32_t>(h));
    // Pictures without a palette, such as 24-bit ones, get no CMAP.
    if (!colors.empty()) {
        f.bytes("CMAP", 4);
        f.be32(static_cast<std::uint32_t>(3 * colors.size()));
        for (const Rgb& c : colors) {
            f.put(c.r);
            f.put(c.g);
            f.put(c.b);
        }
    }
    f.bytes("BODY", 4);
    const std::uint64_t bodySizeAt = f.position();
    f.be32(0);
    const std::uint64_t bodyStart = f.position();

    std::vector<std::uint8_t> line(planeBytes * static_cast<std::size_t>(planes));
    std::vector<std::uint8_t> values(static_cast<std::size_t>(w));
    std::vector<std::uint8_t> code;
    RowProgress rp(options.progress, h, std::int64_t{w} * h);
    for (int y = 0; y < h && f.ok(); ++y) {
        const std::uint8_t* s = DibRow(dib, y);
        std::fill(line.begin(), line.end(), 0);
        if (bits == 1) {
            std::memcpy(line.data(), s, static_cast<std::size_t>((w + 7) / 8));
            // Bits after the last pixel are cleared. Example: w 10 masks byte 1 with 0xC0.
            if (w % 8 != 0)
                line[static_cast<std::size_t>(w / 8)] &= static_cast<std::uint8_t>(0xFF << (8 - w % 8));
        } else if (bits == 4) {
            for (int x = 0; x < w; ++x)
                values[static_cast<std::size_t>(x)] = (x & 1) ? (s[x >> 1] & 0x0F) : (s[x >> 1] >> 4);
            ToPlanes(values.data(), w, 4, line.data(), planeBytes);
        } else if (bits == 8) {
            ToPlanes(s, w, 8, line.data(), planeBytes);
        } else {
            for (int ch = 0; ch < 3; ++ch) { // red, green, blue planes
                // Channel 0 takes byte 2 of each BGR pixel (red), 1 takes green, 2 takes blue;
                // channel ch fills planes 8ch to 8ch + 7.
                const std::uint8_t* p = s + (2 - ch);
                for (int x = 0; x < w; ++x, p += 3)
                    values[static_cast<std::size_t>(x)] = *p;
                ToPlanes(values.data(), w, 8, line.data() + planeBytes * 8 * static_cast<std::size_t>(ch), planeBytes);
            }
        }
        code.clear();
        // Each plane row is packed on its own, so no run crosses plane rows.
        for (int pl = 0; pl < planes; ++pl)
            PackBits(line.data() + planeBytes * static_cast<std::size_t>(pl), planeBytes, code);
        f.write(code.data(), code.size());
        rp.row(y + 1);
    }
    const std::uint64_t bodySize = f.position() - bodyStart;
    // An odd BODY gets a pad byte. The byte counts in the FORM size but not in the BODY size.
    if (bodySize & 1)
        f.put(0);
    // The FORM size field has 32 bits; a file with more bytes after its first 8 cannot be
    // described.
    if (f.position() - 8 > 0xFFFFFFFFu)
        return kErrTooLarge;
    f.patchBe32(bodySizeAt, static_cast<std::uint32_t>(bodySize));
    // The FORM size counts everything after the first 8 bytes.
    f.patchBe32(4, static_cast<std::uint32_t>(f.position() - 8));
    if (!f.finish())
        return kErrCannotWrite;
    // 100 percent is reported only once the file is complete and closed without error.
    rp.done();
    return {};
}

} // namespace tapetra::codecs
