/*
 * Reads and writes BMP files. ReadLayout checks the headers: an optional OS/2 array entry, the BM
 * file header, core or info headers and the colour masks. It works out where the colour table and
 * the pixels lie and checks that the data are long enough before any memory is taken. DecodeBmp
 * builds the palette and makes a 1, 4, 8 or 24-bit picture, widening 2-bit pictures to 4 and 16 or
 * 32-bit pictures to 24. DecodeUncompressed or DecodeRle then fills it, reporting progress row by
 * row. EncodeBmp writes uncompressed rows. EncodeRle writes RLE8, or RLE4 for 1 and 4-bit
 * pictures, reducing 24-bit pictures to 8 bits first, and patches the sizes once the data are
 * written.
 */
#include "bmp.h"

#include "codec_io.h"
#include "errors.h"
#include "raster/picture/depth_convert.h"
#include "raster/picture/rastra.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <vector>

namespace tapetra::codecs {

namespace {

// Values of the header's compression field.
constexpr std::uint32_t kBiRgb = 0, kBiRle8 = 1, kBiRle4 = 2, kBiBitfields = 3, kBiJpeg = 4, kBiPng = 5,
                        kBiAlphaBitfields = 6;

// One colour channel of a 16- or 32-bit pixel, given by its bit mask.
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    int count = 0;                    // bits in the mask
    std::array<std::uint8_t, 256> scale{}; // values of up to 8 bits to 0..255

    // Rejects masks whose bits are not contiguous. For 0x7C00: shift 10, count 5, and 0x7C00 >> 10
    // = 0x1F equals 0xFFFFFFFF >> 27, so the mask passes. A zero mask is accepted and later reads
    // as 0.
    bool set(std::uint32_t m)
    {
        mask = m;
        if (m == 0)
            return true;
        shift = std::countr_zero(m);
        count = std::popcount(m);
        if ((m >> shift) != (std::uint32_t{0xFFFFFFFF} >> (32 - count)))
            return false; // the bits must lie together
        if (count < 8) {
            // Widen by repeating the bits (5 bits abcde give abcdeabc), so 0
            // stays 0 and the largest value becomes 255.
            for (std::uint32_t v = 0; v < (1u << count); ++v) {
                std::uint32_t wide = 0;
                for (int pos = 8 - count; pos > -count; pos -= count)
                    wide |= pos >= 0 ? v << pos : v >> -pos;
                scale[v] = static_cast<std::uint8_t>(wide);
            }
        }
        return true;
    }
    // Channels wider than 8 bits keep their top 8: a 10-bit value of 1023 gives 255.
    std::uint8_t operator()(std::uint32_t px) const
    {
        if (mask == 0)
            return 0;
        const std::uint32_t v = (px & mask) >> shift;
        return count >= 8 ? static_cast<std::uint8_t>(v >> (count - 8)) : scale[v];
    }
};

// height is always positive, with the sign of the file's height moved into topDown. paletteCount
// stays 0 above 8 bits.
struct BmpLayout {
    std::int64_t width = 0;
    std::int64_t height = 0;
    bool topDown = false;
    int bits = 0;
    std::uint32_t compression = kBiRgb;
    std::uint32_t masks[4] = {0, 0, 0, 0}; // red, green, blue, alpha
    std::size_t paletteOffset = 0;
    int paletteEntrySize = 4;
    int paletteCount = 0;
    std::size_t bitsOffset = 0;
};

// Checks the length first, so it is false on short data.
bool Is(Bytes d, std::size_t at, char a, char b)
{
    return d.size() >= at + 2 && d[at] == static_cast<std::uint8_t>(a) && d[at + 1] == static_cast<std::uint8_t>(b);
}

bool KnownHeaderSize(std::uint32_t size) { return size == 12 || (size >= 16 && size <= 64) || size == 108 || size == 124; }

// Reads the headers; an empty string when the layout is sound.
std::string ReadLayout(Bytes d, BmpLayout& L)
{
    std::size_t infoStart = 0;
    bool fileHeader = false;
    std::uint32_t offBits = 0;
    std::size_t base = 0;
    // In a bitmap array, everything that follows is read relative to base 14.
    if (Is(d, 0, 'B', 'A')) {
        // An OS/2 bitmap array: the first bitmap follows its 14-byte entry header.
        if (d.size() < 16)
            return kErrTruncated;
        if (!Is(d, 14, 'B', 'M'))
            return kErrUnsupported; // icons and pointers
        base = 14;
    }
    if (Is(d, base, 'B', 'M')) {
        if (d.size() < base + 18)
            return kErrTruncated;
        offBits = Le32(&d[base + 10]);
        infoStart = base + 14;
        fileHeader = true;
    } else if (d.size() < 4) {
        return kErrTruncated;
    }
    const std::uint32_t biSize = Le32(&d[infoStart]);
    if (!KnownHeaderSize(biSize))
        return kErrCorrupt;
    if (d.size() < infoStart + biSize)
        return kErrTruncated;
    const std::uint8_t* h = &d[infoStart];

    std::uint32_t clrUsed = 0;
    std::size_t maskBytes = 0;
    if (biSize == 12) { // OS/2 1.x core header: 16-bit sizes, 3-byte colours
        L.width = Le16(h + 4);
        L.height = Le16(h + 6);
        L.bits = Le16(h + 10);
        L.paletteEntrySize = 3;
    } else {
        // Copying into a zeroed 64-byte buffer makes the fields a short OS/2 header lacks
        // (compression, colour count) read as 0.
        std::uint8_t full[64] = {};
        std::memcpy(full, h, std::min<std::size_t>(biSize, 64));
        L.width = static_cast<std::int32_t>(Le32(full + 4));
        const auto height = static_cast<std::int32_t>(Le32(full + 8));
        // INT32_MIN has no positive int32 counterpart, so it is rejected before the negation.
        if (height == INT32_MIN)
            return kErrCorrupt;
        L.height = height < 0 ? -static_cast<std::int64_t>(height) : height;
        L.topDown = height < 0;
        L.bits = Le16(full + 14);
        L.compression = Le32(full + 16);
        clrUsed = Le32(full + 32);
        const bool windows = biSize == 40 || biSize == 52 || biSize == 56 || biSize >= 108;
        // Only non-Windows header sizes reach this test, where compression codes 3 and 4 mean
        // something other than bit fields and JPEG.
        if (!windows && (L.compression == 3 || L.compression == 4))
            return kErrUnsupported; // OS/2 Huffman and RLE24
        if (L.compression == kBiBitfields || L.compression == kBiAlphaBitfields) {
            const std::size_t count = L.compression == kBiAlphaBitfields ? 4 : 3;
            if (biSize >= 52) {
                // Reads only the masks the header holds: 52 bytes hold three and 56 hold four.
                for (std::size_t i = 0; i < 4 && 40 + 4 * i + 4 <= biSize; ++i)
                    L.masks[i] = Le32(h + 40 + 4 * i);
            } else {
                // The masks follow a 40-byte header.
                maskBytes = 4 * count;
                if (d.size() < infoStart + biSize + maskBytes)
                    return kErrTruncated;
                for (std::size_t i = 0; i < count; ++i)
                    L.masks[i] = Le32(&d[infoStart + biSize + 4 * i]);
            }
            // Plain bit fields in a header shorter than 56 bytes carry no alpha mask.
            if (L.compression == kBiBitfields && biSize < 56)
                L.masks[3] = 0;
        }
    }

    if (L.width <= 0 || L.height <= 0)
        return kErrCorrupt;
    if (std::string e = CheckPictureSize(L.width, L.height); !e.empty())
        return e;

    switch (L.compression) {
    case kBiRgb:
        if (L.bits != 1 && L.bits != 2 && L.bits != 4 && L.bits != 8 && L.bits != 16 && L.bits != 24 && L.bits != 32)
            return kErrCorrupt;
        break;
    case kBiRle8:
        // Run-length pictures must be stored bottom-up.
        if (L.bits != 8 || L.topDown)
            return kErrCorrupt;
        break;
    case kBiRle4:
        if (L.bits != 4 || L.topDown)
            return kErrCorrupt;
        break;
    case kBiBitfields:
    case kBiAlphaBitfields:
        if (L.bits != 16 && L.bits != 32)
            return kErrCorrupt;
        break;
    case kBiJpeg:
    case kBiPng:
        return kErrUnsupported;
    default:
        return kErrCorrupt;
    }

    L.paletteOffset = infoStart + biSize + maskBytes;
    std::uint64_t tableEntries = 0;
    if (L.bits <= 8) {
        const std::uint32_t full = 1u << L.bits;
        // Example: 8 bits with a colour count of 16 give 16 entries; a count of 0, or of 256 or
        // more, gives 256. Core headers always have a full table.
        tableEntries = clrUsed != 0 && clrUsed < full ? clrUsed : full;
        if (biSize == 12)
            tableEntries = full;
    } else {
        // Above 8 bits the table is only skipped over; paletteCount stays 0.
        tableEntries = std::min<std::uint32_t>(clrUsed, 256); // an optional list of colours to prefer
    }
    const std::uint64_t defaultBits = L.paletteOffset + tableEntries * static_cast<std::uint64_t>(L.paletteEntrySize);
    // An offset that points inside the headers is ignored in favour of the computed one.
    if (fileHeader && offBits >= L.paletteOffset) {
        L.bitsOffset = offBits;
        // A colour table shorter than the header says ends where the pixels begin.
        if (offBits < defaultBits)
            tableEntries = (offBits - L.paletteOffset) / static_cast<std::uint64_t>(L.paletteEntrySize);
    } else {
        L.bitsOffset = static_cast<std::size_t>(defaultBits);
    }
    L.paletteCount = L.bits <= 8 ? static_cast<int>(tableEntries) : 0;
    if (L.paletteOffset + static_cast<std::uint64_t>(L.paletteCount) * static_cast<std::uint64_t>(L.paletteEntrySize) >
        d.size())
        return kErrTruncated;
    if (L.bitsOffset >= d.size())
        return kErrTruncated;
    if (L.compression != kBiRle8 && L.compression != kBiRle4) {
        // Uncompressed rows must all be there (the last row's padding may
        // be missing); checked before any pixel memory is taken.
        const std::int64_t stride = DibRowBytes(L.width, L.bits);
        const std::int64_t rowBytes = (L.width * L.bits + 7) / 8;
        // The last row needs only its real bytes. Width 3 at 24 bits needs 9 bytes there, not a
        // full stride.
        if (static_cast<std::uint64_t>(stride * (L.height - 1) + rowBytes) > d.size() - L.bitsOffset)
            return kErrTruncated;
    }
    return {};
}

// Puts alpha-blended colour onto white paper.
inline std::uint8_t OnWhite(std::uint8_t c, std::uint8_t a)
{
    // Example: c = 0 and a = 128 give 255 - 32767 / 255 = 128. a = 0 gives white and a = 255 gives
    // c.
    return static_cast<std::uint8_t>(255 - ((255 - c) * a + 127) / 255);
}

std::string DecodeUncompressed(Bytes d, const BmpLayout& L, TDib& out, RowProgress& rp)
{
    const int w = static_cast<int>(L.width), h = static_cast<int>(L.height);
    const std::int64_t srcStride = DibRowBytes(L.width, L.bits);
    const std::int64_t rowBytes = (L.width * L.bits + 7) / 8; // all there: see ReadLayout
    const std::uint8_t* src = d.data() + L.bitsOffset;

    Channel ch[4];
    bool alpha = false;
    bool standard = false; // plain blue, green, red bytes in 32-bit pixels
    std::vector<std::uint8_t> table16;
    if (L.bits == 16 || L.bits == 32) {
        std::uint32_t masks[4] = {L.masks[0], L.masks[1], L.masks[2], L.masks[3]};
        // Uncompressed 16 and 32-bit pixels use fixed 5-5-5 and 8-8-8 layouts with no alpha,
        // whatever masks the header holds.
        if (L.compression == kBiRgb) {
            if (L.bits == 16) {
                masks[0] = 0x7C00; masks[1] = 0x03E0; masks[2] = 0x001F;
            } else {
                masks[0] = 0xFF0000; masks[1] = 0xFF00; masks[2] = 0xFF;
            }
            masks[3] = 0;
        }
        for (int i = 0; i < 4; ++i)
            if (!ch[i].set(masks[i]))
                return kErrCorrupt;
        // Masks for 16-bit pixels must lie within the 16 bits read.
        if (L.bits == 16)
            for (int i = 0; i < 4; ++i)
                if (masks[i] > 0xFFFF)
                    return kErrCorrupt;
        // Alpha counts only when some pixel is not fully transparent: many
        // writers leave the alpha bytes at zero.
        if (masks[3] != 0) {
            const int bpp = L.bits / 8;
            // The scan stops at the first pixel with a non-zero alpha.
            for (int r = 0; r < h && !alpha; ++r) {
                const std::uint8_t* s = src + r * srcStride;
                for (int x = 0; x < w; ++x, s += bpp) {
                    const std::uint32_t px = bpp == 2 ? Le16(s) : Le32(s);
                    if ((px & masks[3]) != 0) {
                        alpha = true;
                        break;
                    }
                }
            }
        }
        standard = L.bits == 32 && !alpha && masks[0] == 0xFF0000 && masks[1] == 0xFF00 && masks[2] == 0xFF;
        // The table costs 65536 entries to build, so it is built only for pictures with more
        // pixels than that.
        if (L.bits == 16 && L.width * L.height > 65536) {
            // Every 16-bit value to its three bytes, so a pixel is one look-up.
            table16.resize(65536 * 3);
            for (std::uint32_t v = 0; v < 65536; ++v) {
                std::uint8_t b = ch[2](v), g = ch[1](v), r = ch[0](v);
                if (alpha) {
                    const std::uint8_t a = ch[3](v);
                    b = OnWhite(b, a); g = OnWhite(g, a); r = OnWhite(r, a);
                }
                table16[3 * v] = b; table16[3 * v + 1] = g; table16[3 * v + 2] = r;
            }
        }
    }
    const std::uint16_t* twoBit = TwoBitToFourBit();

    for (int r = 0; r < h; ++r) {
        const std::uint8_t* s = src + r * srcStride;
        // File row r goes to the top row r for top-down files, or to h - 1 - r for bottom-up ones.
        std::uint8_t* o = DibRow(out, L.topDown ? r : h - 1 - r);
        switch (L.bits) {
        case 1:
        case 4:
        case 8:
        case 24:
            // These depths have the same row layout in the file and in the picture: palette
            // indices, or blue, green, red bytes.
            std::memcpy(o, s, static_cast<std::size_t>(rowBytes));
            break;
        case 2:
            // Each source byte holds four 2-bit pixels and maps to two 4-bit bytes, the low byte
            // first. With w = 6 there are 2 source bytes and 3 output bytes; the fourth output
            // byte is skipped because 4 + 2 is not below 6.
            for (int i = 0; i < (w + 3) / 4; ++i) {
                const std::uint16_t v = twoBit[s[i]];
                o[2 * i] = static_cast<std::uint8_t>(v);
                if (4 * i + 2 < w)
                    o[2 * i + 1] = static_cast<std::uint8_t>(v >> 8);
            }
            break;
        case 16:
            if (!table16.empty()) {
                const std::uint8_t* t = table16.data();
                for (int x = 0; x < w; ++x, s += 2, o += 3) {
                    const std::uint8_t* e = t + 3 * Le16(s);
                    o[0] = e[0]; o[1] = e[1]; o[2] = e[2];
                }
                break;
            }
            // 16-bit pixels continue here with bpp = 2; standard is never set for them.
            [[fallthrough]]; // small pictures: not worth the table
        case 32:
            if (standard) {
                for (int x = 0; x < w; ++x, s += 4, o += 3) {
                    // Keeps blue, green and red and drops the unused fourth byte.
                    o[0] = s[0]; o[1] = s[1]; o[2] = s[2];
                }
            } else {
                const int bpp = L.bits / 8;
                for (int x = 0; x < w; ++x, s += bpp, o += 3) {
                    const std::uint32_t px = bpp == 2 ? Le16(s) : Le32(s);
                    std::uint8_t b = ch[2](px), g = ch[1](px), rr = ch[0](px);
                    if (alpha) {
                        const std::uint8_t a = ch[3](px);
                        b = OnWhite(b, a); g = OnWhite(g, a); rr = OnWhite(rr, a);
                    }
                    o[0] = b; o[1] = g; o[2] = rr;
                }
            }
            break;
        default:
            return kErrCorrupt;
        }
        rp.row(r + 1);
    }
    ClearRowTails(out);
    return {};
}

// Run-length data (RLE8 or RLE4): runs, literal stretches, end of row, end of
// picture and jumps. Pixels a run puts beyond the right edge are dropped;
// pixels never written keep colour 0.
std::string DecodeRle(Bytes d, const BmpLayout& L, TDib& out, RowProgress& rp)
{
    // Starts on the bottom row; y counts up through the picture.
    const int w = static_cast<int>(L.width), h = static_cast<int>(L.height);
    const bool four = L.compression == kBiRle4;
    const std::uint8_t* p = d.data() + L.bitsOffset;
    const std::uint8_t* const end = d.data() + d.size();
    int x = 0, y = 0; // y counts rows from the bottom
    std::uint8_t* row = DibRow(out, h - 1);
    // In RLE4, even columns take the high nibble and odd columns the low one.
    auto put = [&](int at, std::uint8_t v) {
        if (four) {
            std::uint8_t& b = row[at >> 1];
            b = (at & 1) ? static_cast<std::uint8_t>((b & 0xF0) | v) : static_cast<std::uint8_t>((b & 0x0F) | (v << 4));
        } else {
            row[at] = v;
        }
    };
    // Once y reaches h, the row pointer is no longer moved, so nothing is written above the
    // picture. Progress is capped at h.
    auto nextRows = [&](int n) {
        y += n;
        x = 0;
        if (y < h)
            row = DibRow(out, h - 1 - y);
        rp.row(std::min(y, h));
    };
    // Data that fill every row without an end-of-picture code still succeed.
    while (y < h) {
        if (end - p < 2)
            return kErrTruncated;
        const int count = p[0];
        const std::uint8_t value = p[1];
        p += 2;
        if (count > 0) {
            const int n = std::min(count, w - x);
            if (four) {
                // A run alternates its two nibbles: count 5 with value 0x12 gives 1, 2, 1, 2, 1.
                const std::uint8_t hi = value >> 4, lo = value & 0x0F;
                for (int i = 0; i < n; ++i)
                    put(x + i, (i & 1) ? lo : hi);
            } else if (n > 0) {
                std::memset(row + x, value, static_cast<std::size_t>(n));
            }
            x += std::max(n, 0);
            continue;
        }
        switch (value) {
        case 0: // end of row
            nextRows(1);
            break;
        case 1: // end of picture
            rp.row(h);
            return {};
        case 2: { // jump right and up
            if (end - p < 2)
                return kErrTruncated;
            const int dx = p[0], dy = p[1];
            p += 2;
            // nextRows sets x to 0, so the column is saved and restored to keep the jump's
            // horizontal part.
            if (dy > 0) {
                const int keepX = x + dx;
                nextRows(dy);
                x = keepX;
            } else {
                x += dx;
            }
            // Capping x at w makes later runs on this row write nothing.
            x = std::min(x, w);
            break;
        }
        default: { // a literal stretch of `value` pixels, padded to an even byte count
            const int n = value;
            const std::size_t bytes = four ? static_cast<std::size_t>((n + 1) / 2) : static_cast<std::size_t>(n);
            // Example: RLE8 with n = 3 uses 3 bytes padded to 4; RLE4 with n = 5 uses 3 bytes
            // padded to 4. Only the unpadded bytes must be present, and a pad byte missing at the
            // very end is tolerated.
            const std::size_t padded = (bytes + 1) & ~std::size_t{1};
            if (static_cast<std::size_t>(end - p) < bytes)
                return kErrTruncated;
            const int fit = std::min(n, w - x);
            if (four) {
                for (int i = 0; i < fit; ++i)
                    put(x + i, (i & 1) ? (p[i >> 1] & 0x0F) : (p[i >> 1] >> 4));
            } else if (fit > 0) {
                std::memcpy(row + x, p, static_cast<std::size_t>(fit));
            }
            x += std::max(fit, 0);
            p += std::min(padded, static_cast<std::size_t>(end - p));
            break;
        }
        }
    }
    return {};
}

} // namespace

bool SniffBmp(Bytes head)
{
    std::size_t at = 0;
    if (Is(head, 0, 'B', 'A')) {
        if (!Is(head, 14, 'B', 'M'))
            return false;
        at = 14;
    }
    if (!Is(head, at, 'B', 'M'))
        return false;
    // The info header's size, when the head reaches that far.
    if (head.size() >= at + 18)
        return KnownHeaderSize(Le32(&head[at + 14]));
    return true;
}

std::string DecodeBmp(Bytes data, TDib& out, const ProgressFn& progress)
{
    // out is reset first, so a failed decode never leaves a picture from an earlier call.
    out = TDib{};
    BmpLayout L;
    if (std::string e = ReadLayout(data, L); !e.empty())
        return Fail(out, e.c_str());

    std::vector<Rgb> colors(static_cast<std::size_t>(L.paletteCount));
    for (int i = 0; i < L.paletteCount; ++i) {
        const std::uint8_t* q = &data[L.paletteOffset + static_cast<std::size_t>(i * L.paletteEntrySize)];
        // Table entries are stored blue, green, red, followed by a reserved byte in 4-byte
        // entries.
        colors[static_cast<std::size_t>(i)] = Rgb{q[2], q[1], q[0]};
    }
    const int bits = L.bits == 2 ? 4 : L.bits > 8 ? 24 : L.bits;
    if (!NewPicture(out, static_cast<int>(L.width), static_cast<int>(L.height), bits, colors.data(), L.paletteCount))
        return Fail(out, kErrNoMemory);

    RowProgress rp(progress, static_cast<int>(L.height), L.width * L.height);
    const std::string e = (L.compression == kBiRle8 || L.compression == kBiRle4) ? DecodeRle(data, L, out, rp)
                                                                                 : DecodeUncompressed(data, L, out, rp);
    if (!e.empty())
        return Fail(out, e.c_str());
    rp.done();
    return {};
}

// ---------------------------------------------------------------- writing

namespace {

// Writes a 14-byte file header and a 40-byte info header with a positive height (rows bottom-up),
// then 4 bytes for each colour. The colour count field gets the table's length.
void WriteHeaders(FileWriter& f, const TDib& dib, int bits, std::uint32_t compression, std::uint32_t imageSize,
                  const std::vector<Rgb>& colors)
{
    const auto tableBytes = static_cast<std::uint32_t>(colors.size() * 4);
    const std::uint32_t offBits = 14 + 40 + tableBytes;
    f.put('B');
    f.put('M');
    f.le32(offBits + imageSize);
    // Reserved field.
    f.le32(0);
    f.le32(offBits);
    f.le32(40);
    f.le32(static_cast<std::uint32_t>(DibWidth(dib)));
    f.le32(static_cast<std::uint32_t>(DibHeight(dib)));
    f.le16(1);
    f.le16(static_cast<std::uint32_t>(bits));
    f.le32(compression);
    f.le32(imageSize);
    f.le32(2835); // 72 pixels per inch
    f.le32(2835);
    f.le32(static_cast<std::uint32_t>(colors.size()));
    // Number of important colours: 0.
    f.le32(0);
    for (const Rgb& c : colors) {
        f.put(c.b);
        f.put(c.g);
        f.put(c.r);
        f.put(0);
    }
}

// Run-length codes of one row of palette indices (one byte per pixel),
// never crossing the row's end.
void EncodeRle8Row(const std::uint8_t* p, int w, std::vector<std::uint8_t>& o)
{
    int i = 0;
    while (i < w) {
        int run = 1;
        while (i + run < w && run < 255 && p[i + run] == p[i])
            ++run;
        if (run >= 3) {
            o.push_back(static_cast<std::uint8_t>(run));
            o.push_back(p[i]);
            i += run;
            continue;
        }
        // A literal stretch, up to where three equal pixels begin.
        int j = i;
        while (j < w && j - i < 255) {
            // The stretch stops before three equal pixels, so they can start an encoded run.
            if (j + 2 < w && p[j] == p[j + 1] && p[j] == p[j + 2])
                break;
            ++j;
        }
        const int n = j - i;
        if (n < 3) {
            for (int k = i; k < j; ++k) {
                o.push_back(1);
                o.push_back(p[k]);
            }
        } else {
            o.push_back(0);
            o.push_back(static_cast<std::uint8_t>(n));
            o.insert(o.end(), p + i, p + j);
            if (n & 1)
                o.push_back(0);
        }
        i = j;
    }
}

// Length of the stretch at i in which pixels alternate between p[i] and
// p[i + 1] (what one RLE4 run can hold), at most 255.
int AlternatingRun(const std::uint8_t* p, int i, int w)
{
    int n = 1;
    // p[i + (n & 1)] checks even offsets against p[i] and odd ones against p[i + 1]. Any two
    // pixels therefore give at least 2. Example: 3,4,3,4,3,9 gives 5.
    while (i + n < w && n < 255 && p[i + n] == p[i + (n & 1)])
        ++n;
    return n;
}

void EncodeRle4Row(const std::uint8_t* p, int w, std::vector<std::uint8_t>& o)
{
    int i = 0;
    auto runByte = [&](int at, int n) {
        const int second = n > 1 ? p[at + 1] : 0;
        return static_cast<std::uint8_t>((p[at] << 4) | second);
    };
    while (i < w) {
        const int run = AlternatingRun(p, i, w);
        // A pattern that reaches the row's end is always written as a run, even when it is shorter
        // than 4.
        if (run >= 4 || i + run == w) {
            o.push_back(static_cast<std::uint8_t>(run));
            o.push_back(runByte(i, run));
            i += run;
            continue;
        }
        int j = i;
        while (j < w && j - i < 255) {
            if (AlternatingRun(p, j, w) >= 4)
                break;
            ++j;
        }
        const int n = j - i;
        // One or two pixels always form an alternating pattern, so a run of n reproduces them.
        if (n < 3) {
            o.push_back(static_cast<std::uint8_t>(n));
            o.push_back(runByte(i, n));
        } else {
            o.push_back(0);
            o.push_back(static_cast<std::uint8_t>(n));
            const std::size_t start = o.size();
            // Absolute mode packs two pixels per byte. An odd count leaves the last low nibble at
            // 0, and the byte count is padded to even.
            for (int k = 0; k < n; k += 2)
                o.push_back(static_cast<std::uint8_t>((p[i + k] << 4) | (k + 1 < n ? p[i + k + 1] : 0)));
            if ((o.size() - start) & 1)
                o.push_back(0);
        }
        i = j;
    }
}

} // namespace

// Writes the picture uncompressed at its own bit depth. Rows go bottom first, and writing stops
// early once the writer fails.
std::string EncodeBmp(const TDib& dib, const std::string& path, const EncodeOptions& options)
{
    if (std::string e = CheckWritable(dib); !e.empty())
        return e;
    const int bits = DibBitCount(dib);
    const int h = DibHeight(dib);
    const auto stride = static_cast<std::size_t>(DibRowBytes(DibWidth(dib), bits));
    FileWriter f(path);
    if (!f.ok())
        return kErrCannotWrite;
    WriteHeaders(f, dib, bits, kBiRgb, static_cast<std::uint32_t>(stride * static_cast<std::size_t>(h)),
                 PictureColors(dib));
    RowProgress rp(options.progress, h, std::int64_t{DibWidth(dib)} * h);
    // The picture's rows are already bottom-up and padded as the file wants them.
    for (int r = 0; r < h && f.ok(); ++r) {
        f.write(DibRow(dib, h - 1 - r), stride);
        rp.row(r + 1);
    }
    if (!f.finish())
        return kErrCannotWrite;
    rp.done();
    return {};
}

namespace {

std::string EncodeRleIndexed(const TDib& dib, const std::string& path, const EncodeOptions& options)
{
    const int bits = DibBitCount(dib); // 1, 4 or 8
    const int w = DibWidth(dib), h = DibHeight(dib);
    const bool four = bits <= 4;
    std::vector<Rgb> colors = PictureColors(dib);
    // Both 1-bit and 4-bit pictures are written as RLE4, so the table is filled out to 16 colours.
    if (four)
        colors.resize(16, Rgb{0, 0, 0});
    FileWriter f(path);
    if (!f.ok())
        return kErrCannotWrite;
    WriteHeaders(f, dib, four ? 4 : 8, four ? kBiRle4 : kBiRle8, 0, colors);
    // File offsets of the file-size field and of the image-size field (14-byte file header plus
    // 20).
    const std::uint64_t sizeAt = 2, imageSizeAt = 14 + 20;
    const std::uint64_t start = f.position();

    RowProgress rp(options.progress, h, std::int64_t{w} * h);
    std::vector<std::uint8_t> index(static_cast<std::size_t>(w));
    std::vector<std::uint8_t> code;
    code.reserve(static_cast<std::size_t>(w) * 2 + 4);
    for (int r = 0; r < h && f.ok(); ++r) {
        const std::uint8_t* s = DibRow(dib, h - 1 - r);
        code.clear();
        if (bits == 8) {
            EncodeRle8Row(s, w, code);
        } else {
            // Unpacks each row to one index per byte, which is the form EncodeRle4Row reads.
            if (bits == 4) {
                for (int x = 0; x < w; ++x)
                    index[static_cast<std::size_t>(x)] = (x & 1) ? (s[x >> 1] & 0x0F) : (s[x >> 1] >> 4);
            } else {
                for (int x = 0; x < w; ++x)
                    index[static_cast<std::size_t>(x)] = (s[x >> 3] >> (7 - (x & 7))) & 1;
            }
            EncodeRle4Row(index.data(), w, code);
        }
        code.push_back(0);
        // The row-end code is 00 00; after the last row, the picture-end code 00 01 is written
        // instead.
        code.push_back(r + 1 < h ? 0 : 1); // end of row, or end of picture after the last
        f.write(code.data(), code.size());
        rp.row(r + 1);
    }
    const std::uint64_t imageSize = f.position() - start;
    // Rejects output whose total length would not fit the header's 32-bit size fields.
    if (imageSize > 0xFFFFFFFFu - start)
        return kErrTooLarge;
    f.patchLe32(sizeAt, static_cast<std::uint32_t>(f.position()));
    f.patchLe32(imageSizeAt, static_cast<std::uint32_t>(imageSize));
    if (!f.finish())
        return kErrCannotWrite;
    rp.done();
    return {};
}

} // namespace

std::string EncodeRle(const TDib& dib, const std::string& path, const EncodeOptions& options)
{
    if (std::string e = CheckWritable(dib); !e.empty())
        return e;
    // 24-bit pictures are reduced to 8 bits first, since RLE needs palette indices.
    if (DibBitCount(dib) != 24)
        return EncodeRleIndexed(dib, path, options);
    const TDib reduced = ReduceTo8Bit(dib);
    if (!reduced.Bits)
        return kErrNoMemory;
    return EncodeRleIndexed(reduced, path, options);
}

} // namespace tapetra::codecs
