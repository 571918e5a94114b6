/*
 * Reads and writes PCX pictures. Decoding checks the 128-byte header and picks a picture depth of
 * 1, 4, 8 or 24 bits from the bits per plane and the plane count. It checks that enough data
 * remains before allocating, builds the colours from the header or from defaults, and then decodes
 * each scan line through RleReader into a line buffer that is converted into the picture row. An
 * 8-bit palette is then taken from the end of the file. Encoding splits each picture row into
 * plane lines, run-length codes every plane separately with PackLine, and appends the 256-colour
 * palette for 8-bit pictures.
 */
#include "pcx.h"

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

// Pixel data starts right after these bytes, both when reading and when writing.
constexpr std::size_t kHeaderSize = 128;
// The palette is read from the last 769 bytes of the file.
constexpr std::size_t kPaletteSize = 769; // marker 0x0C and 256 colours

// The 16 colours of an EGA card, for 16-colour files that carry no palette.
constexpr std::array<Rgb, 16> kEgaColors{{{0, 0, 0},       {0, 0, 170},     {0, 170, 0},     {0, 170, 170},
                                          {170, 0, 0},     {170, 0, 170},   {170, 85, 0},    {170, 170, 170},
                                          {85, 85, 85},    {85, 85, 255},   {85, 255, 85},   {85, 255, 255},
                                          {255, 85, 85},   {255, 85, 255},  {255, 255, 85},  {255, 255, 255}}};

// Only SniffPcx checks the version byte; DecodePcx accepts any version.
bool KnownVersion(std::uint8_t v) { return v == 0 || v == 2 || v == 3 || v == 4 || v == 5; }

// Fills `line` with the next `size` decoded bytes. A run may go on into the
// next line; `pending` and `value` carry it over.
struct RleReader {
    // Next unread input byte; it advances as fill consumes data.
    const std::uint8_t* p;
    const std::uint8_t* end;
    // When false, fill copies raw bytes with no run decoding.
    bool compressed;
    int pending = 0;
    std::uint8_t value = 0;

    // Returns false as soon as the input runs out before `size` bytes are produced; the line is
    // then only partly filled.
    bool fill(std::uint8_t* line, std::size_t size)
    {
        if (!compressed) {
            if (static_cast<std::size_t>(end - p) < size)
                return false;
            std::memcpy(line, p, size);
            p += size;
            return true;
        }
        std::size_t i = 0;
        while (i < size) {
            // A run left over from the previous call or byte is used up first, at most up to the
            // end of this line.
            if (pending > 0) {
                const std::size_t n = std::min(static_cast<std::size_t>(pending), size - i);
                std::memset(line + i, value, n);
                pending -= static_cast<int>(n);
                i += n;
                continue;
            }
            if (p >= end)
                return false;
            const std::uint8_t c = *p++;
            // A byte with its top two bits set holds a run count in its low six bits (0 to 63),
            // and the byte after it is the value. For example, 0xC5 0x20 gives five bytes of 0x20.
            // A count of 0 produces nothing, and the loop reads on.
            if ((c & 0xC0) == 0xC0) {
                if (p >= end)
                    return false;
                pending = c & 0x3F;
                value = *p++;
            } else {
                // Any byte below 0xC0 stands for itself.
                line[i++] = c;
            }
        }
        return true;
    }
};

} // namespace

// Checks only as much as `head` holds: with 4 bytes only the first four fields are tested, the
// window needs 12 bytes and the plane fields need 68.
bool SniffPcx(Bytes head)
{
    if (head.size() < 4 || head[0] != 0x0A || !KnownVersion(head[1]) || head[2] > 1)
        return false;
    const std::uint8_t bpp = head[3];
    if (bpp != 1 && bpp != 2 && bpp != 4 && bpp != 8)
        return false;
    // The window must not be inverted: xmax >= xmin and ymax >= ymin.
    if (head.size() >= 12 && (Le16(&head[8]) < Le16(&head[4]) || Le16(&head[10]) < Le16(&head[6])))
        return false;
    // There must be 1 to 4 planes and a nonzero byte count per plane line.
    if (head.size() >= 68 && (head[65] < 1 || head[65] > 4 || Le16(&head[66]) == 0))
        return false;
    return true;
}

std::string DecodePcx(Bytes data, TDib& out, const ProgressFn& progress)
{
    out = TDib{};
    // A full header is needed before any field is read.
    if (data.size() < kHeaderSize)
        return Fail(out, kErrTruncated);
    const std::uint8_t* h = data.data();
    if (h[0] != 0x0A || h[2] > 1)
        return Fail(out, kErrCorrupt);
    const bool compressed = h[2] == 1;
    const int bpp = h[3];
    const int xmin = Le16(h + 4), ymin = Le16(h + 6), xmax = Le16(h + 8), ymax = Le16(h + 10);
    const int planes = h[65];
    const std::size_t bpl = Le16(h + 66);
    const int paletteInfo = Le16(h + 68);
    if (xmax < xmin || ymax < ymin)
        return Fail(out, kErrCorrupt);
    // Computed in 64 bits, so the subtraction and the +1 cannot wrap before CheckPictureSize
    // judges the result.
    const std::int64_t width = std::int64_t{xmax} - xmin + 1, height = std::int64_t{ymax} - ymin + 1;
    if (std::string e = CheckPictureSize(width, height); !e.empty())
        return Fail(out, e.c_str());
    const int w = static_cast<int>(width), ht = static_cast<int>(height);

    // What the planes make: 1, 4, 8 or 24 bits.
    int bits = 0;
    // Layouts: 1 bit with 1 plane gives 1-bit; 1 bit with 2 to 4 planes, 2 bits with 1 plane or 4
    // bits with 1 plane give 4-bit; 8 bits with 1 plane gives 8-bit; 8 bits with 3 or 4 planes
    // gives 24-bit. Every other combination is unsupported.
    if (bpp == 1 && planes == 1)
        bits = 1;
    else if ((bpp == 1 && planes >= 2 && planes <= 4) || (bpp == 2 && planes == 1) || (bpp == 4 && planes == 1))
        bits = 4;
    else if (bpp == 8 && planes == 1)
        bits = 8;
    else if (bpp == 8 && (planes == 3 || planes == 4))
        bits = 24;
    else
        return Fail(out, kErrUnsupported);
    // One plane line must hold a whole row. For example, width 10 at 1 bit needs (10 + 7) / 8 = 2
    // bytes.
    if (bpl == 0 || bpl < static_cast<std::size_t>((width * bpp + 7) / 8))
        return Fail(out, kErrCorrupt);

    // Before allocating: is there enough data for the declared size? A run
    // of two bytes gives at most 63.
    const std::uint64_t lineBytes = bpl * static_cast<std::uint64_t>(planes);
    // This counts every plane of every scan line, including the padding up to bpl.
    const std::uint64_t needed = lineBytes * static_cast<std::uint64_t>(ht);
    const std::uint64_t available = data.size() - kHeaderSize;
    // This rejects before NewPicture allocates. For example, 100 compressed bytes can give at most
    // 50 * 63 + 63 = 3213 bytes, so a picture needing more fails here.
    if ((compressed ? available / 2 * 63 + 63 : available) < needed)
        return Fail(out, kErrTruncated);

    std::vector<Rgb> colors;
    // 1- and 4-bit pictures take their colours from the header palette at bytes 16 to 63, three
    // bytes per colour; 1-bit pictures read only the first two.
    if (bits == 1 || bits == 4) {
        const int count = bits == 1 ? 2 : 16;
        for (int i = 0; i < count; ++i)
            colors.push_back(Rgb{h[16 + 3 * i], h[17 + 3 * i], h[18 + 3 * i]});
        bool blank = true;
        for (int i = 0; i < 48; ++i)
            blank = blank && h[16 + i] == 0;
        // Files without palette: black and white, or the EGA colours.
        if (blank || (bits == 1 && colors[0].r == colors[1].r && colors[0].g == colors[1].g &&
                      colors[0].b == colors[1].b)) {
            colors.clear();
            if (bits == 1)
                colors = {Rgb{0, 0, 0}, Rgb{255, 255, 255}};
            else
                colors.assign(kEgaColors.begin(), kEgaColors.end());
        }
    }
    // Any failure to create the picture is reported as lack of memory.
    if (!NewPicture(out, w, ht, bits, colors.data(), static_cast<int>(colors.size())))
        return Fail(out, kErrNoMemory);

    // Reading starts right after the header and may run to the end of the data.
    RleReader reader{data.data() + kHeaderSize, data.data() + data.size(), compressed};
    // One scan line holds all planes one after another, each bpl bytes long.
    std::vector<std::uint8_t> line(static_cast<std::size_t>(lineBytes));
    // `spread` is used to turn one plane byte into 32 bits, four bits per pixel for eight pixels;
    // `twoBit` turns one byte of four 2-bit pixels into two bytes of nibbles.
    const std::uint32_t* spread = SpreadBitsToNibbles();
    const std::uint16_t* twoBit = TwoBitToFourBit();
    RowProgress rp(progress, ht, width * height);
    for (int y = 0; y < ht; ++y) {
        if (!reader.fill(line.data(), line.size()))
            return Fail(out, kErrTruncated);
        std::uint8_t* o = DibRow(out, y);
        const std::uint8_t* s = line.data();
        // Here the PCX line already has the picture's packing, so only the pixel bytes are copied,
        // without the padding up to bpl.
        if (bits == 1 || (bits == 4 && bpp == 4) || bits == 8) {
            std::memcpy(o, s, static_cast<std::size_t>((width * bpp + 7) / 8));
        } else if (bits == 4 && bpp == 2) {
            // Each source byte gives two output bytes. The second byte is written only when its
            // first pixel exists. For example, with w = 5, i = 0 writes o[0] and o[1], while i = 1
            // writes only o[2], because 4 + 2 is not below 5.
            for (int i = 0; i < (w + 3) / 4; ++i) {
                const std::uint16_t v = twoBit[s[i]];
                o[2 * i] = static_cast<std::uint8_t>(v);
                if (4 * i + 2 < w)
                    o[2 * i + 1] = static_cast<std::uint8_t>(v >> 8);
            }
        } else if (bits == 4) {
            // Bit planes to nibbles: eight pixels of every plane at a time.
            const int groups = (w + 7) / 8;
            for (int g = 0; g < groups; ++g) {
                std::uint32_t v = 0;
                for (int pl = 0; pl < planes; ++pl)
                    v |= spread[s[static_cast<std::size_t>(pl) * bpl + static_cast<std::size_t>(g)]] << pl;
                std::uint8_t* d = o + 4 * g;
                d[0] = static_cast<std::uint8_t>(v);
                d[1] = static_cast<std::uint8_t>(v >> 8);
                d[2] = static_cast<std::uint8_t>(v >> 16);
                d[3] = static_cast<std::uint8_t>(v >> 24);
            }
        } else {
            // The planes are red, green and blue, in that order, and picture rows store blue,
            // green, red. A fourth plane is skipped.
            const std::uint8_t* r = s;
            const std::uint8_t* g = s + bpl;
            const std::uint8_t* b = s + 2 * bpl;
            for (int x = 0; x < w; ++x, o += 3) {
                o[0] = b[x];
                o[1] = g[x];
                o[2] = r[x];
            }
        }
        rp.row(y + 1);
    }

    if (bits == 8) {
        // The 256 colours follow the pixel data after the byte 0x0C.
        const std::size_t used = static_cast<std::size_t>(reader.p - data.data());
        const bool present =
            data.size() >= used + kPaletteSize && data[data.size() - kPaletteSize] == 0x0C;
        std::vector<Rgb> pal;
        if (present) {
            const std::uint8_t* q = data.data() + data.size() - kPaletteSize + 1;
            for (int i = 0; i < 256; ++i)
                pal.push_back(Rgb{q[3 * i], q[3 * i + 1], q[3 * i + 2]});
        } else if (paletteInfo == 2) {
            pal.resize(256); // a grey picture may come without palette
            GreyRamp(pal);
        } else {
            return Fail(out, kErrTruncated);
        }
        // RGBQUAD keeps blue, green, red, then a zero reserved byte.
        for (int i = 0; i < 256; ++i)
            out.Info->bmiColors[i] = RGBQUAD{pal[static_cast<std::size_t>(i)].b, pal[static_cast<std::size_t>(i)].g,
                                             pal[static_cast<std::size_t>(i)].r, 0};
        SyncLogPalFromColorTable(out);
    }
    // The packed copies above can leave bits past the last pixel in each row; only the packed
    // depths need their row tails cleared.
    if (bits < 8)
        ClearRowTails(out);
    // Progress is completed only when the whole decode succeeds.
    rp.done();
    return {};
}

// ---------------------------------------------------------------- writing

namespace {

// One plane line, run-length coded; runs stay within the line.
void PackLine(const std::uint8_t* s, std::size_t n, std::vector<std::uint8_t>& o)
{
    // Runs never leave the `n` bytes of the line.
    std::size_t i = 0;
    while (i < n) {
        std::size_t run = 1;
        // A run stops at 63, the largest count that six bits can hold.
        while (i + run < n && run < 63 && s[i + run] == s[i])
            ++run;
        // A lone byte of 0xC0 or more would read back as a run count, so it is coded as a run of
        // one. For example, 0xD2 becomes 0xC1 0xD2.
        if (run == 1 && s[i] < 0xC0) {
            o.push_back(s[i]);
        } else {
            // For example, five bytes of 0x20 become 0xC5 0x20.
            o.push_back(static_cast<std::uint8_t>(0xC0 | run));
            o.push_back(s[i]);
        }
        i += run;
    }
}

// Two 4-bit pixels to their bits in each of four planes (two bits a plane,
// first pixel in the higher bit).
std::array<std::array<std::uint8_t, 4>, 256> NibblePlanes()
{
    // Example: for b = 0x31 (pixels 3 and 1), plane 0 gets 3, plane 1 gets 2, and planes 2 and 3
    // get 0.
    std::array<std::array<std::uint8_t, 4>, 256> t{};
    for (int b = 0; b < 256; ++b)
        for (int pl = 0; pl < 4; ++pl)
            t[static_cast<std::size_t>(b)][static_cast<std::size_t>(pl)] =
                static_cast<std::uint8_t>((((b >> (4 + pl)) & 1) << 1) | ((b >> pl) & 1));
    return t;
}

} // namespace

std::string EncodePcx(const TDib& dib, const std::string& path, const EncodeOptions& options)
{
    // A picture that cannot be written is refused before any file is opened.
    if (std::string e = CheckWritable(dib); !e.empty())
        return e;
    const int w = DibWidth(dib), h = DibHeight(dib), bits = DibBitCount(dib);
    // 1- and 4-bit pictures use one bit per plane; 8- and 24-bit pictures use eight.
    const int bpp = bits == 1 || bits == 4 ? 1 : 8;
    const int planes = bits == 4 ? 4 : bits == 24 ? 3 : 1;
    // For example, w = 13 gives 2 bytes at 1 bit, and 13 bytes at 8 bits, padded to 14.
    std::size_t bpl = static_cast<std::size_t>((std::int64_t{w} * bpp + 7) / 8);
    bpl += bpl & 1; // lines of an even number of bytes
    // The value must fit the 16-bit field written at offset 66.
    if (bpl > 0xFFFF)
        return kErrTooLarge;
    const std::vector<Rgb> colors = PictureColors(dib);

    FileWriter f(path);
    if (!f.ok())
        return kErrCannotWrite;
    // Fields that are not set stay zero, including xmin and ymin, so the window runs from 0 to w-1
    // and from 0 to h-1.
    std::uint8_t header[kHeaderSize] = {};
    header[0] = 0x0A;
    // Version 5 is one of those SniffPcx accepts; the next byte sets the compressed flag that
    // DecodePcx reads as h[2] == 1.
    header[1] = 5;
    header[2] = 1;
    header[3] = static_cast<std::uint8_t>(bpp);
    auto set16 = [&](int at, int v) {
        header[at] = static_cast<std::uint8_t>(v);
        header[at + 1] = static_cast<std::uint8_t>(v >> 8);
    };
    // The maximum coordinates are w-1 and h-1; the decoder adds 1 back to get the size.
    set16(8, w - 1);
    set16(10, h - 1);
    set16(12, 72);
    set16(14, 72);
    if (bits <= 4)
        for (std::size_t i = 0; i < colors.size(); ++i) {
            header[16 + 3 * i] = colors[i].r;
            header[17 + 3 * i] = colors[i].g;
            header[18 + 3 * i] = colors[i].b;
        }
    header[65] = static_cast<std::uint8_t>(planes);
    set16(66, static_cast<int>(bpl));
    // A palette-info value of 1 is not the grey value 2 that DecodePcx accepts without a palette,
    // so 8-bit files rely on the palette appended below.
    set16(68, 1);
    // Write errors are not checked here; the loop checks f.ok() and the end checks finish().
    f.write(header, sizeof header);

    // The table is built once and shared by all calls.
    static const auto nibblePlanes = NibblePlanes();
    std::vector<std::uint8_t> line(bpl * static_cast<std::size_t>(planes));
    std::vector<std::uint8_t> code;
    // At worst every byte is coded as two, which doubles the line.
    code.reserve(line.size() * 2);
    RowProgress rp(options.progress, h, std::int64_t{w} * h);
    for (int y = 0; y < h && f.ok(); ++y) {
        const std::uint8_t* s = DibRow(dib, y);
        // Zeroing keeps the padding and unused bits at zero, and gives the 4-bit case a clean base
        // for its OR.
        std::fill(line.begin(), line.end(), 0);
        if (bits == 1 || bits == 8) {
            std::memcpy(line.data(), s, static_cast<std::size_t>((std::int64_t{w} * bits + 7) / 8));
            // This masks the bits past the last pixel. For example, w = 13 gives w % 8 = 5, and
            // the mask 0xF8 keeps five pixels.
            if (bits == 1 && w % 8 != 0)
                line[static_cast<std::size_t>(w / 8)] &= static_cast<std::uint8_t>(0xFF << (8 - w % 8));
        } else if (bits == 4) {
            const int bytes = (w + 1) / 2; // two pixels each
            for (int k = 0; k < bytes; ++k) {
                std::uint8_t b = s[k];
                // For an odd width, the unused low nibble of the last byte is dropped.
                if (2 * k + 1 >= w)
                    b &= 0xF0;
                const auto& t = nibblePlanes[b];
                // Each source byte adds two bits to every plane, so four bytes fill one plane
                // byte, at shifts of 6, 4, 2 and 0.
                const int shift = 6 - 2 * (k & 3);
                const std::size_t at = static_cast<std::size_t>(k / 4);
                for (std::size_t pl = 0; pl < 4; ++pl)
                    line[pl * bpl + at] |= static_cast<std::uint8_t>(t[pl] << shift);
            }
        } else {
            // Picture rows store blue, green, red; PCX wants the red plane first.
            std::uint8_t* r = line.data();
            std::uint8_t* g = r + bpl;
            std::uint8_t* b = g + bpl;
            for (int x = 0; x < w; ++x, s += 3) {
                b[x] = s[0];
                g[x] = s[1];
                r[x] = s[2];
            }
        }
        code.clear();
        // Each plane is coded on its own, so no run spans two planes.
        for (int pl = 0; pl < planes; ++pl)
            PackLine(line.data() + static_cast<std::size_t>(pl) * bpl, bpl, code);
        f.write(code.data(), code.size());
        rp.row(y + 1);
    }
    if (bits == 8) {
        f.put(0x0C);
        for (int i = 0; i < 256; ++i) {
            // Colours beyond the picture's own are written as black, so the palette always has 256
            // entries.
            const Rgb c = i < static_cast<int>(colors.size()) ? colors[static_cast<std::size_t>(i)] : Rgb{0, 0, 0};
            f.put(c.r);
            f.put(c.g);
            f.put(c.b);
        }
    }
    // Progress is completed only when the file has been written in full.
    if (!f.finish())
        return kErrCannotWrite;
    rp.done();
    return {};
}

} // namespace tapetra::codecs
