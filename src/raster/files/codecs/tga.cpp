/*
 * Reads and writes Targa pictures. ReadHeader unpacks the 18-byte header, and CheckHeader
 * validates it for both SniffTga and the decoder. DecodeTgaPixels uses PixelReader to turn mapped,
 * true-colour and grey data, raw or run-length, into 8- or 24-bit pictures, flipping rows and
 * columns as the descriptor asks and putting alpha onto white. When a file announces alpha but
 * every alpha value is zero, decoding starts again with alpha ignored. EncodeTga writes run-length
 * packets row by row, bottom row first, with a colour map for palette pictures and the newer
 * footer.
 */
#include "tga.h"

#include "codec_io.h"
#include "errors.h"
#include "raster/picture/rastra.h"
#include "raster/picture/standard_palettes.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace tapetra::codecs {

namespace {

constexpr std::size_t kHeaderSize = 18;

struct TgaHeader {
    // Fields in header order; the origin fields at offsets 8 to 11 are not read.
    int idLength, mapType, imageType, mapFirst, mapLength, mapEntryBits, width, height, depth, descriptor;
};

TgaHeader ReadHeader(const std::uint8_t* h)
{
    // 16-bit fields are little-endian at offsets 3, 5, 12 and 14; the map entry size is at 7, the
    // depth at 16 and the descriptor at 17.
    return TgaHeader{h[0], h[1], h[2], Le16(h + 3), Le16(h + 5), h[7], Le16(h + 12), Le16(h + 14), h[16], h[17]};
}

bool MapEntrySize(int bits) { return bits == 15 || bits == 16 || bits == 24 || bits == 32; }

// An empty string when the header fields fit together.
std::string CheckHeader(const TgaHeader& t)
{
    // Map types above 1 and any of the descriptor's two top bits are rejected.
    if (t.mapType > 1 || (t.descriptor & 0xC0) != 0)
        return kErrCorrupt;
    const int kind = t.imageType & 7; // 1 mapped, 2 true colour, 3 grey; +8 run-length
    // imageType & ~0xB keeps only bits other than 0, 1 and 3, so the accepted types are 1 to 3 and
    // 9 to 11; types 32 and 33 are reported as unsupported rather than corrupt.
    if ((t.imageType & ~0xB) != 0 || kind == 0 || kind > 3)
        return t.imageType == 32 || t.imageType == 33 ? kErrUnsupported : kErrCorrupt;
    // A map needs a known entry size and at least one entry; without a map, its first index and
    // length must both be zero.
    if (t.mapType == 1 && (!MapEntrySize(t.mapEntryBits) || t.mapLength == 0))
        return kErrCorrupt;
    if (t.mapType == 0 && (t.mapLength != 0 || t.mapFirst != 0))
        return kErrCorrupt;
    switch (kind) {
    case 1:
        if (t.mapType != 1)
            return kErrCorrupt;
        // Mapped and grey data must be 8 bits; 16 bits is reported as unsupported, anything else
        // as corrupt.
        if (t.depth != 8)
            return t.depth == 16 ? kErrUnsupported : kErrCorrupt;
        break;
    case 2:
        if (t.depth != 15 && t.depth != 16 && t.depth != 24 && t.depth != 32)
            return kErrCorrupt;
        break;
    default:
        if (t.depth != 8)
            return t.depth == 16 ? kErrUnsupported : kErrCorrupt;
        break;
    }
    return {};
}

inline std::uint8_t OnWhite(std::uint8_t c, std::uint8_t a)
{
    // Blends c over white by alpha a with rounding: a 0 gives 255, a 255 gives c; e.g. c 0, a 128
    // gives 255 - (32640 + 127) / 255 = 255 - 128 = 127.
    return static_cast<std::uint8_t>(255 - ((255 - c) * a + 127) / 255);
}

// A 5-bit value to the nearest 8-bit value.
inline std::uint8_t Five(unsigned v) { return static_cast<std::uint8_t>((v * 255 + 15) / 31); }

// A 15/16/24/32-bit colour (little-endian, blue first) to red, green, blue;
// with `alpha` the colour is put onto white.
inline Rgb ColorOf(const std::uint8_t* s, int bits, bool alpha)
{
    if (bits <= 16) {
        // Five bits each of red (bits 10 to 14), green (5 to 9) and blue (0 to 4); bit 15 is the
        // attribute bit, and with alpha a clear bit means transparent, so the pixel becomes white.
        const unsigned v = Le16(s);
        Rgb c{Five((v >> 10) & 31), Five((v >> 5) & 31), Five(v & 31)};
        if (alpha && (v & 0x8000) == 0)
            c = Rgb{255, 255, 255};
        return c;
    }
    // 32 bits with alpha are blended onto white; otherwise the bytes are kept, reordered from
    // blue-first to red, green, blue.
    if (bits == 32 && alpha)
        return Rgb{OnWhite(s[2], s[3]), OnWhite(s[1], s[3]), OnWhite(s[0], s[3])};
    return Rgb{s[2], s[1], s[0]};
}

// Reads pixels packet by packet; packets may run on into the next row.
struct PixelReader {
    // p is the next unread byte and end the end of the pixel data; every read is checked against
    // end.
    const std::uint8_t* p;
    const std::uint8_t* end;
    int bytes;       // per pixel
    bool compressed;
    // left and repeat keep a packet's state between calls, so a packet that crosses a row's end
    // continues in the next row.
    int left = 0;    // pixels left in the current packet
    bool repeat = false;

    // Copies `count` raw pixels (bytes per pixel each) into `dst`.
    bool read(std::uint8_t* dst, int count)
    {
        const auto b = static_cast<std::size_t>(bytes);
        if (!compressed) {
            const std::size_t n = b * static_cast<std::size_t>(count);
            if (static_cast<std::size_t>(end - p) < n)
                return false;
            std::memcpy(dst, p, n);
            p += n;
            return true;
        }
        while (count > 0) {
            if (left == 0) {
                if (p >= end)
                    return false;
                const std::uint8_t head = *p++;
                // Packet header: the low 7 bits give the count minus one (1 to 128 pixels), and
                // the top bit marks a run of one repeated pixel; a raw packet's pixels follow the
                // header.
                left = (head & 0x7F) + 1;
                repeat = (head & 0x80) != 0;
                // A run's single pixel value must be present before any of it is used.
                if (repeat && static_cast<std::size_t>(end - p) < b)
                    return false;
            }
            const int n = std::min(left, count);
            if (repeat) {
                if (b == 1) {
                    std::memset(dst, *p, static_cast<std::size_t>(n));
                    dst += n;
                } else if (b == 3) {
                    const std::uint8_t c0 = p[0], c1 = p[1], c2 = p[2];
                    for (int i = 0; i < n; ++i, dst += 3) {
                        dst[0] = c0; dst[1] = c1; dst[2] = c2;
                    }
                } else {
                    for (int i = 0; i < n; ++i)
                        for (std::size_t k = 0; k < b; ++k)
                            *dst++ = p[k];
                }
                left -= n;
                // The run's pixel stays under p until the packet is used up, since the next row
                // may still need it; only then is it skipped.
                if (left == 0)
                    p += b;
            } else {
                // A raw packet is consumed in pieces as the rows ask for them, and each piece is
                // bounds-checked, since reading the header did not check the packet's bytes.
                const std::size_t m = b * static_cast<std::size_t>(n);
                if (static_cast<std::size_t>(end - p) < m)
                    return false;
                std::memcpy(dst, p, m);
                dst += m;
                p += m;
                left -= n;
            }
            count -= n;
        }
        return true;
    }
};

} // namespace

bool SniffTga(Bytes head)
{
    if (head.size() < kHeaderSize)
        return false;
    const TgaHeader t = ReadHeader(head.data());
    // Besides CheckHeader, sniffing requires a nonzero size, an alpha bit count of 0, 1 or 8 and,
    // without a map, a map entry size of 0 or a known one.
    if (!CheckHeader(t).empty() || t.width == 0 || t.height == 0)
        return false;
    // Alpha bits: none, one (15/16 bits) or eight (32 bits).
    const int alphaBits = t.descriptor & 15;
    if (alphaBits != 0 && alphaBits != 1 && alphaBits != 8)
        return false;
    if (t.mapType == 0 && t.mapEntryBits != 0 && !MapEntrySize(t.mapEntryBits))
        return false;
    return true;
}

namespace {

std::string DecodeTgaPixels(Bytes data, TDib& out, const ProgressFn& progress, bool ignoreAlpha)
{
    // out is reset first, so a failure never leaves an earlier picture in it.
    out = TDib{};
    if (data.size() < kHeaderSize)
        return Fail(out, kErrTruncated);
    const TgaHeader t = ReadHeader(data.data());
    if (std::string e = CheckHeader(t); !e.empty())
        return Fail(out, e.c_str());
    if (std::string e = CheckPictureSize(t.width, t.height); !e.empty())
        return Fail(out, e.c_str());
    const int w = t.width, h = t.height;
    const int kind = t.imageType & 7;
    const bool compressed = t.imageType >= 8;
    // Bytes per pixel: 8 bits take 1, 15 and 16 take 2, 24 take 3 and 32 take 4.
    const int bytes = (t.depth + 7) / 8;

    // Pixel data follows the header, the image ID of idLength bytes and the colour map.
    std::size_t at = kHeaderSize + static_cast<std::size_t>(t.idLength);
    const int entryBytes = (t.mapEntryBits + 7) / 8;
    // E.g. 256 entries of 24 bits take 768 bytes; without a map nothing is skipped.
    const std::size_t mapBytes = t.mapType == 1 ? static_cast<std::size_t>(t.mapLength) * static_cast<std::size_t>(entryBytes) : 0;
    if (data.size() < at + mapBytes)
        return Fail(out, kErrTruncated);
    const std::uint8_t* map = data.data() + at;
    at += mapBytes;

    // Before allocating: a two-byte packet holds at most 128 pixels.
    const std::uint64_t pixels = static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(h);
    const std::uint64_t available = data.size() - at;
    // A cheap bound checked before allocating: compressed data yields at most 128 pixels per 1 +
    // bytes bytes, plus 128 for a final partial packet, and raw data must hold every pixel.
    // Example: 100 bytes of 24-bit data allow 100 / 4 * 128 + 128 = 3328 pixels.
    if (compressed ? available / static_cast<std::uint64_t>(1 + bytes) * 128 + 128 < pixels
                   : available < pixels * static_cast<std::uint64_t>(bytes))
        return Fail(out, kErrTruncated);

    // Alpha is used only where the descriptor announces it; files that declare
    // alpha but leave every alpha value at zero are taken as opaque.
    const int alphaBits = t.descriptor & 15;
    // Only true colour uses alpha, and only 32-bit with 8 alpha bits or 16-bit with 1 alpha bit;
    // 15-bit data never does.
    const bool alpha =
        !ignoreAlpha && kind == 2 && ((t.depth == 32 && alphaBits == 8) || (t.depth == 16 && alphaBits == 1));

    std::vector<Rgb> colors;
    int bits = 24;
    if (kind == 1) {
        bits = 8;
        // Palette entries the map does not cover stay black; indices past 255 are dropped, as the
        // picture has 256 colours.
        colors.assign(256, Rgb{0, 0, 0});
        // Map entries are numbered from mapFirst on.
        for (int i = 0; i < t.mapLength; ++i) {
            const int index = t.mapFirst + i;
            if (index > 255)
                break;
            // Map entries use the true-colour formats, always without alpha.
            colors[static_cast<std::size_t>(index)] =
                ColorOf(map + static_cast<std::size_t>(i * entryBytes), t.mapEntryBits, false);
        }
    } else if (kind == 3) {
        bits = 8;
        colors.resize(256);
        GreyRamp(colors);
    }
    if (!NewPicture(out, w, h, bits, colors.data(), static_cast<int>(colors.size())))
        return Fail(out, kErrNoMemory);

    const bool topDown = (t.descriptor & 0x20) != 0;
    const bool mirrored = (t.descriptor & 0x10) != 0;
    PixelReader reader{data.data() + at, data.data() + data.size(), bytes, compressed};
    std::vector<std::uint8_t> line(static_cast<std::size_t>(w) * static_cast<std::size_t>(bytes));
    RowProgress rp(progress, h, std::int64_t{w} * h);
    bool anyAlpha = false;
    for (int r = 0; r < h; ++r) {
        // Bottom-up files (descriptor bit 5 clear) fill the picture from its last row upward.
        std::uint8_t* o = DibRow(out, topDown ? r : h - 1 - r);
        // 8- and 24-bit rows in natural order go straight into the picture.
        const bool direct = !mirrored && (bytes == 1 || (bytes == 3));
        std::uint8_t* dst = direct ? o : line.data();
        if (!reader.read(dst, w))
            return Fail(out, kErrTruncated);
        if (direct) {
            rp.row(r + 1);
            continue;
        }
        const std::uint8_t* s = line.data();
        if (bytes == 1) {
            // 8- and 24-bit rows reach this point only when mirrored, so here they are only
            // reversed.
            for (int x = 0; x < w; ++x)
                o[w - 1 - x] = s[x];
        } else if (bytes == 3) {
            for (int x = 0; x < w; ++x, s += 3) {
                std::uint8_t* d = o + 3 * (w - 1 - x);
                d[0] = s[0]; d[1] = s[1]; d[2] = s[2];
            }
        } else {
            // 32- and 16-bit pixels become 3 bytes each; mirrored rows are written from the right
            // end backwards.
            const int step = mirrored ? -3 : 3;
            std::uint8_t* d = mirrored ? o + 3 * (w - 1) : o;
            if (bytes == 4) {
                for (int x = 0; x < w; ++x, s += 4, d += step) {
                    d[0] = s[0]; d[1] = s[1]; d[2] = s[2];
                    if (alpha) {
                        anyAlpha = anyAlpha || s[3] != 0;
                        // Opaque pixels keep their bytes; others are blended onto white channel by
                        // channel.
                        if (s[3] != 255) {
                            d[0] = OnWhite(s[0], s[3]); d[1] = OnWhite(s[1], s[3]); d[2] = OnWhite(s[2], s[3]);
                        }
                    }
                }
            } else {
                for (int x = 0; x < w; ++x, s += 2, d += step) {
                    const Rgb c = ColorOf(s, 16, alpha);
                    // A set attribute bit counts as alpha seen; if every bit is clear, this pass
                    // produces an all-white picture and is then redone without alpha.
                    anyAlpha = anyAlpha || (s[1] & 0x80) != 0;
                    d[0] = c.b; d[1] = c.g; d[2] = c.r;
                }
            }
        }
        rp.row(r + 1);
    }
    // The second pass runs with ignoreAlpha true, so alpha is false and it cannot recurse again.
    if (alpha && !anyAlpha) // every pixel fully transparent: the alpha values mean nothing
        return DecodeTgaPixels(data, out, progress, true);
    rp.done();
    return {};
}

} // namespace

std::string DecodeTga(Bytes data, TDib& out, const ProgressFn& progress)
{
    return DecodeTgaPixels(data, out, progress, false);
}

// ---------------------------------------------------------------- writing

namespace {

// One row of pixels (`bytes` each) as run-length packets within the row.
void PackRow(const std::uint8_t* s, int w, int bytes, std::vector<std::uint8_t>& o)
{
    const auto b = static_cast<std::size_t>(bytes);
    // Compares pixel i and pixel j byte for byte.
    auto same = [&](int i, int j) { return std::memcmp(s + b * static_cast<std::size_t>(i), s + b * static_cast<std::size_t>(j), b) == 0; };
    int i = 0;
    while (i < w) {
        int run = 1;
        // A run holds at most 128 pixels to fit the 7-bit count; two equal pixels already make a
        // run packet.
        while (i + run < w && run < 128 && same(i, i + run))
            ++run;
        if (run >= 2) {
            o.push_back(static_cast<std::uint8_t>(0x80 | (run - 1)));
            o.insert(o.end(), s + b * static_cast<std::size_t>(i), s + b * static_cast<std::size_t>(i + 1));
            i += run;
            continue;
        }
        int j = i + 1;
        // A raw packet stops before any pair of equal pixels, so that pair can start a run, or
        // after 128 pixels. Example: pixels A B C C give a raw packet A B (header 1) and a run of
        // two C (header 0x81).
        while (j < w && j - i < 128 && !(j + 1 < w && same(j, j + 1)))
            ++j;
        o.push_back(static_cast<std::uint8_t>(j - i - 1));
        o.insert(o.end(), s + b * static_cast<std::size_t>(i), s + b * static_cast<std::size_t>(j));
        i = j;
    }
}

} // namespace

std::string EncodeTga(const TDib& dib, const std::string& path, const EncodeOptions& options)
{
    if (std::string e = CheckWritable(dib); !e.empty())
        return e;
    const int w = DibWidth(dib), h = DibHeight(dib), bits = DibBitCount(dib);
    const bool mapped = bits <= 8;
    // The map written below holds every colour PictureColors returns, and their number goes into
    // the header's map length.
    const std::vector<Rgb> colors = PictureColors(dib);

    FileWriter f(path);
    if (!f.ok())
        return kErrCannotWrite;
    f.put(0);                        // no image ID
    f.put(mapped ? 1 : 0);           // colour map type
    f.put(mapped ? 9 : 10);          // run-length, mapped or true colour
    f.le16(0);                       // first map entry
    f.le16(mapped ? static_cast<std::uint32_t>(colors.size()) : 0);
    f.put(mapped ? 24 : 0);          // bits per map entry
    f.le16(0);                       // origin
    f.le16(0);
    f.le16(static_cast<std::uint32_t>(w));
    f.le16(static_cast<std::uint32_t>(h));
    f.put(mapped ? 8 : 24);
    f.put(0);                        // bottom-left origin, no alpha
    // Each map entry is three bytes: blue, green, red.
    for (const Rgb& c : colors) {
        f.put(c.b);
        f.put(c.g);
        f.put(c.r);
    }

    const int bytes = mapped ? 1 : 3;
    std::vector<std::uint8_t> index(static_cast<std::size_t>(w));
    std::vector<std::uint8_t> code;
    code.reserve(static_cast<std::size_t>(w) * 4 + 4);
    RowProgress rp(options.progress, h, std::int64_t{w} * h);
    // Bottom row first, as the origin says.
    for (int r = 0; r < h && f.ok(); ++r) {
        const std::uint8_t* s = DibRow(dib, h - 1 - r);
        // 1- and 4-bit rows are unpacked to one index byte per pixel, high bits first, since the
        // file stores 8-bit indices; e.g. the 4-bit byte 0xA5 gives indices 10 and 5.
        if (bits == 4) {
            for (int x = 0; x < w; ++x)
                index[static_cast<std::size_t>(x)] = (x & 1) ? (s[x >> 1] & 0x0F) : (s[x >> 1] >> 4);
            s = index.data();
        } else if (bits == 1) {
            for (int x = 0; x < w; ++x)
                index[static_cast<std::size_t>(x)] = (s[x >> 3] >> (7 - (x & 7))) & 1;
            s = index.data();
        }
        code.clear();
        PackRow(s, w, bytes, code);
        // Packets never span rows here, although the reader accepts that.
        f.write(code.data(), code.size());
        rp.row(r + 1);
    }
    // The footer of the newer file version, without extension or developer areas.
    f.le32(0);
    f.le32(0);
    f.write("TRUEVISION-XFILE.", 18);
    // Once the writer reports a failure, no further rows are written, and the failure surfaces
    // here as kErrCannotWrite.
    if (!f.finish())
        return kErrCannotWrite;
    rp.done();
    return {};
}

} // namespace tapetra::codecs
