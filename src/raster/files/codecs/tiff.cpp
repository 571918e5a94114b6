/*
 * Reads TIFF files through libtiff, either row by row into the picture itself or through libtiff's
 * RGBA reader, and writes them in strips. DecodeTiff opens the bytes in memory, reads the fields
 * and asks DirectLayout whether ConvertRow can handle the samples. If it can, ReadDirect reads
 * tiles, strips straight from the file's bytes, strips decoded in parallel, or strips one at a
 * time; otherwise ReadRgba converts bands of libtiff's RGBA output. EncodeTiff sets the same
 * fields on the main handle and on the handles that code strips, fills strips from picture rows on
 * all cores and writes them raw, LZW-coded beforehand or uncompressed.
 */
#include "tiff.h"

#include "errors.h"
#include "lib_support.h"
#include "rgb_order.h"
#include "tiff_io.h"
#include "tiff_strips.h"
#include "raster/base/row_bands.h"
#include "raster/picture/standard_palettes.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

namespace tapetra::codecs {

namespace {

using tiff::ErrorOr;
using tiff::Report;

// How a row of the file's samples becomes a picture row.
enum class RowKind { Copy, TwoBit, Grey16, Rgb8, Rgb16, Rgba8, Rgba16 };

// Chosen once per file by DirectLayout and used by ConvertRow for every row.
struct Layout {
    RowKind kind = RowKind::Copy;
    int bits = 8;        // of the picture
    bool associated = false; // alpha already multiplied into the colours
};

// Associated colours already carry c * a, so adding the white the pixel lets through (255 - a) and
// clamping gives the colour on white; e.g. c 100, a 128 gives 227. Unassociated ones go through
// lib::OnWhite.
inline std::uint8_t Blend(unsigned c, unsigned a, bool associated)
{
    if (associated) {
        const unsigned v = c + 255u - a;
        return static_cast<std::uint8_t>(v > 255u ? 255u : v);
    }
    return lib::OnWhite(c, a);
}

void ConvertRow(const Layout& layout, const std::uint8_t* in, std::uint8_t* out, int w, std::size_t rowBytes)
{
    switch (layout.kind) {
    case RowKind::Copy:
        std::memcpy(out, in, rowBytes);
        break;
    case RowKind::TwoBit:
        // Two-bit samples become four-bit picture nibbles, two pixels a byte: x at a multiple of 4
        // takes bits 7-6 and 5-4, x at 2 mod 4 takes bits 3-2 and 1-0. An odd width leaves the
        // last low nibble 0.
        for (int x = 0; x < w; x += 2) {
            const std::uint8_t b = in[x >> 2];
            const int shift = (x & 3) == 0 ? 6 : 2;
            const unsigned hi = (b >> shift) & 3u;
            const unsigned lo = x + 1 < w ? (b >> (shift - 2)) & 3u : 0u;
            out[x >> 1] = static_cast<std::uint8_t>((hi << 4) | lo);
        }
        break;
    case RowKind::Grey16: {
        // Samples are read as native 16-bit values, as libtiff delivers them in the machine's byte
        // order.
        const auto* s = reinterpret_cast<const std::uint16_t*>(in);
        for (int x = 0; x < w; ++x)
            out[x] = lib::To8(s[x]);
        break;
    }
    case RowKind::Rgb8:
        // RGB to the picture's blue-first order.
        SwapRedBlue(in, out, static_cast<std::size_t>(w));
        break;
    case RowKind::Rgb16: {
        const auto* s = reinterpret_cast<const std::uint16_t*>(in);
        for (int x = 0; x < w; ++x, s += 3, out += 3) {
            out[0] = lib::To8(s[2]);
            out[1] = lib::To8(s[1]);
            out[2] = lib::To8(s[0]);
        }
        break;
    }
    case RowKind::Rgba8:
        for (int x = 0; x < w; ++x, in += 4, out += 3) {
            const unsigned a = in[3];
            out[0] = Blend(in[2], a, layout.associated);
            out[1] = Blend(in[1], a, layout.associated);
            out[2] = Blend(in[0], a, layout.associated);
        }
        break;
    case RowKind::Rgba16: {
        const auto* s = reinterpret_cast<const std::uint16_t*>(in);
        for (int x = 0; x < w; ++x, s += 4, out += 3) {
            // Alpha and colours are reduced to 8 bits before blending.
            const unsigned a = lib::To8(s[3]);
            out[0] = Blend(lib::To8(s[2]), a, layout.associated);
            out[1] = Blend(lib::To8(s[1]), a, layout.associated);
            out[2] = Blend(lib::To8(s[0]), a, layout.associated);
        }
        break;
    }
    }
}

struct Fields {
    std::uint32_t width = 0, height = 0;
    std::uint16_t spp = 1, bps = 1, photometric = 0, planar = PLANARCONFIG_CONTIG, orientation = ORIENTATION_TOPLEFT;
    std::uint16_t format = SAMPLEFORMAT_UINT;
    std::uint16_t extraCount = 0;
    std::uint16_t extra = EXTRASAMPLE_UNSPECIFIED;
};

Fields ReadFields(TIFF* tif)
{
    Fields f;
    // Width and height have no defaults; if absent, they stay 0.
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &f.width);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &f.height);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &f.spp);
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &f.bps);
    // Without a photometric field, three or more samples are taken as RGB and fewer as
    // black-is-zero grey.
    if (!TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &f.photometric))
        f.photometric = f.spp >= 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK;
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &f.planar);
    TIFFGetFieldDefaulted(tif, TIFFTAG_ORIENTATION, &f.orientation);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLEFORMAT, &f.format);
    std::uint16_t* extras = nullptr;
    // Only the first extra sample decides whether there is alpha.
    if (TIFFGetField(tif, TIFFTAG_EXTRASAMPLES, &f.extraCount, &extras) && f.extraCount > 0 && extras)
        f.extra = extras[0];
    return f;
}

// The layout for files we read row by row ourselves; false sends the file to
// libtiff's RGBA reader.
bool DirectLayout(TIFF* tif, const Fields& f, Layout& layout, Rgb* colors, int& count)
{
    // Other orientations or sample formats go to the RGBA reader.
    if (f.orientation != ORIENTATION_TOPLEFT || f.format != SAMPLEFORMAT_UINT)
        return false;
    if (f.spp > 1 && f.planar != PLANARCONFIG_CONTIG)
        return false;
    const bool small = f.bps == 1 || f.bps == 2 || f.bps == 4 || f.bps == 8;
    if ((f.photometric == PHOTOMETRIC_MINISBLACK || f.photometric == PHOTOMETRIC_MINISWHITE) && f.spp == 1 &&
        (small || f.bps == 16)) {
        // E.g. 4-bit grey gets a ramp of 16 colours and a 4-bit picture, 2-bit grey a 4-bit
        // picture with 4 colours, and 16-bit grey an 8-bit picture with 256 levels.
        count = f.bps == 16 ? 256 : 1 << f.bps;
        GreyRamp(std::span<Rgb>(colors, static_cast<std::size_t>(count)));
        // White-is-zero files just reverse the ramp, so sample 0 shows white.
        if (f.photometric == PHOTOMETRIC_MINISWHITE)
            std::reverse(colors, colors + count);
        layout.bits = f.bps == 1 ? 1 : f.bps <= 4 ? 4 : 8;
        layout.kind = f.bps == 2 ? RowKind::TwoBit : f.bps == 16 ? RowKind::Grey16 : RowKind::Copy;
        return true;
    }
    if (f.photometric == PHOTOMETRIC_PALETTE && f.spp == 1 && small) {
        std::uint16_t *r = nullptr, *g = nullptr, *b = nullptr;
        if (!TIFFGetField(tif, TIFFTAG_COLORMAP, &r, &g, &b) || !r || !g || !b)
            return false;
        count = 1 << f.bps;
        // Some writers put 8-bit values into the 16-bit fields.
        bool eightBit = true;
        // If any map entry exceeds 255, the map is taken as 16-bit and all entries are reduced
        // with To8; otherwise all are used as they are.
        for (int i = 0; i < count; ++i)
            if (r[i] > 255 || g[i] > 255 || b[i] > 255)
                eightBit = false;
        for (int i = 0; i < count; ++i)
            colors[i] = eightBit ? Rgb{static_cast<std::uint8_t>(r[i]), static_cast<std::uint8_t>(g[i]),
                                       static_cast<std::uint8_t>(b[i])}
                                 : Rgb{lib::To8(r[i]), lib::To8(g[i]), lib::To8(b[i])};
        layout.bits = f.bps == 1 ? 1 : f.bps <= 4 ? 4 : 8;
        layout.kind = f.bps == 2 ? RowKind::TwoBit : RowKind::Copy;
        return true;
    }
    if (f.photometric == PHOTOMETRIC_RGB && (f.bps == 8 || f.bps == 16)) {
        // Four samples count as RGBA only with an associated or unassociated alpha extra sample;
        // any other sample count besides 3 goes to the RGBA reader.
        const bool alpha = f.spp == 4 && (f.extra == EXTRASAMPLE_ASSOCALPHA || f.extra == EXTRASAMPLE_UNASSALPHA);
        if (f.spp != 3 && !alpha)
            return false;
        layout.bits = 24;
        layout.associated = f.extra == EXTRASAMPLE_ASSOCALPHA;
        layout.kind = alpha ? (f.bps == 8 ? RowKind::Rgba8 : RowKind::Rgba16) : (f.bps == 8 ? RowKind::Rgb8 : RowKind::Rgb16);
        return true;
    }
    return false;
}

// Whether the file's strips are uncompressed 8-bit (or smaller) samples that
// lie whole inside the file as libtiff would read them: then the picture
// rows are made straight from the file's bytes.
bool UncompressedInPlace(TIFF* tif, Bytes data, const Layout& layout, std::uint32_t height, std::uint32_t rps,
                         std::uint64_t scanline)
{
    std::uint16_t compression = COMPRESSION_NONE, fillOrder = FILLORDER_MSB2LSB;
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
    TIFFGetFieldDefaulted(tif, TIFFTAG_FILLORDER, &fillOrder);
    // 16-bit kinds never take this path.
    const bool eightBitsOrLess = layout.kind == RowKind::Copy || layout.kind == RowKind::TwoBit ||
                                 layout.kind == RowKind::Rgb8 || layout.kind == RowKind::Rgba8;
    if (compression != COMPRESSION_NONE || fillOrder != FILLORDER_MSB2LSB || !eightBitsOrLess)
        return false;
    // Strips covering the picture, rounded up; e.g. height 100 with 32 rows a strip gives 4.
    const std::uint32_t strips = (height + rps - 1) / rps;
    if (strips > TIFFNumberOfStrips(tif))
        return false;
    for (std::uint32_t s = 0; s < strips; ++s) {
        int err = 0;
        const std::uint64_t offset = TIFFGetStrileOffsetWithErr(tif, s, &err);
        const std::uint64_t count = err ? 0 : TIFFGetStrileByteCountWithErr(tif, s, &err);
        const std::uint64_t need = scanline * tiff::RowsOfStrip(s, rps, height).count;
        // Each strip needs a readable offset and count, at least its rows' bytes, and must lie
        // whole inside data; the checks subtract, so they cannot overflow.
        if (err || count < need || offset > data.size() || need > data.size() - offset)
            return false;
    }
    return true;
}

// Reads the file's rows in strips or tiles into the picture.
const char* ReadDirect(TIFF* tif, Bytes data, const Report& report, const Layout& layout, TDib& out,
                       const ProgressFn& progress)
{
    const int w = DibWidth(out), h = DibHeight(out);
    const std::uint64_t scanline = TIFFScanlineSize64(tif);
    const std::size_t outBytes = static_cast<std::size_t>(DibRowBytes(w, layout.bits));
    // Copy rows are copied whole, so a file row may not be longer than a picture row.
    if (scanline == 0 || (layout.kind == RowKind::Copy && scanline > outBytes))
        return ErrorOr(report, kErrCorrupt);
    lib::RowProgress rows(progress, h, static_cast<std::int64_t>(w) * h);

    if (TIFFIsTiled(tif)) {
        std::uint32_t tw = 0, th = 0;
        TIFFGetField(tif, TIFFTAG_TILEWIDTH, &tw);
        TIFFGetField(tif, TIFFTAG_TILELENGTH, &th);
        const std::uint64_t tileRow = TIFFTileRowSize64(tif);
        const std::uint64_t tileSize = TIFFTileSize64(tif);
        // Tiles must have nonzero sizes and hold th rows each; tile heights beyond twice the
        // picture height plus 64 are rejected.
        if (tw == 0 || th == 0 || tileRow == 0 || tileSize < tileRow * th || th > static_cast<std::uint32_t>(h) * 2 + 64)
            return ErrorOr(report, kErrCorrupt);
        // The band holds one row of tiles across the whole picture width, assembled from the tiles
        // before its rows are converted.
        const std::uint32_t bandRows = std::min<std::uint32_t>(th, static_cast<std::uint32_t>(h));
        std::vector<std::uint8_t> tile(tileSize);
        std::vector<std::uint8_t> band(scanline * bandRows);
        for (std::uint32_t y0 = 0; y0 < static_cast<std::uint32_t>(h); y0 += th) {
            const std::uint32_t n = std::min<std::uint32_t>(th, static_cast<std::uint32_t>(h) - y0);
            for (std::uint32_t x0 = 0; x0 < static_cast<std::uint32_t>(w); x0 += tw) {
                // Each tile read must deliver at least the n rows that fall inside the picture.
                if (TIFFReadEncodedTile(tif, TIFFComputeTile(tif, x0, y0, 0, 0), tile.data(),
                                        static_cast<tmsize_t>(tileSize)) < static_cast<tmsize_t>(tileRow * n))
                    return ErrorOr(report, kErrCorrupt);
                // Byte offset of this tile within a row; tile widths are
                // multiples of 16 pixels, so it is whole bytes.
                const std::uint64_t offset = tileRow / tw * x0;
                // The rightmost tile can reach past the picture, so only the part inside the
                // scanline is copied.
                const std::uint64_t take = std::min<std::uint64_t>(tileRow, scanline - offset);
                for (std::uint32_t r = 0; r < n; ++r)
                    std::memcpy(band.data() + r * scanline + offset, tile.data() + r * tileRow, take);
            }
            for (std::uint32_t r = 0; r < n; ++r)
                ConvertRow(layout, band.data() + r * scanline, DibRow(out, static_cast<int>(y0 + r)), w, scanline);
            rows.Rows(y0 + n);
        }
        return nullptr;
    }

    std::uint32_t rps = 0;
    TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &rps);
    // A missing or oversized rows-per-strip value means one strip for the whole picture.
    if (rps == 0 || rps > static_cast<std::uint32_t>(h))
        rps = static_cast<std::uint32_t>(h);
    const auto height = static_cast<std::uint32_t>(h);
    // Converts the rows of one decoded strip; the last strip may have fewer than rps rows.
    auto convertStrip = [&](std::uint32_t strip, const std::uint8_t* bytes) {
        const tiff::StripRows sr = tiff::RowsOfStrip(strip, rps, height);
        for (std::uint32_t r = 0; r < sr.count; ++r)
            ConvertRow(layout, bytes + r * scanline, DibRow(out, static_cast<int>(sr.first + r)), w, scanline);
    };
    const auto rowsDone = [&](int n) { rows.Rows(n); };
    // Uncompressed strips are converted straight from the file's bytes, several strips in
    // parallel; their offsets were checked in UncompressedInPlace.
    if (UncompressedInPlace(tif, data, layout, height, rps, scanline)) {
        ForRowBands(
            static_cast<int>((height + rps - 1) / rps), static_cast<std::int64_t>(scanline * rps), 1,
            [&](int begin, int end, const RowTicker& ticker) {
                for (int s = begin; s < end; ++s) {
                    const auto strip = static_cast<std::uint32_t>(s);
                    convertStrip(strip, data.data() + TIFFGetStrileOffset(tif, strip));
                    ticker.Done(1);
                }
            },
            [&](int strips) { rows.Rows(std::min<std::int64_t>(std::int64_t{strips} * rps, h)); });
        return nullptr;
    }
    std::uint16_t compression = COMPRESSION_NONE;
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
    // Compression schemes whose strips decode apart go to parallel decoding when the picture is
    // large enough; otherwise libtiff decodes one strip after another.
    if (tiff::StripsCodeApart(compression) && RunsInParallel(h, static_cast<std::int64_t>(scanline)))
        return tiff::ReadStripsInParallel(data, report.error, height, rps, scanline, convertStrip, rowsDone);

    std::vector<std::uint8_t> strip(scanline * rps);
    for (std::uint32_t y0 = 0; y0 < height; y0 += rps) {
        const std::uint32_t n = std::min<std::uint32_t>(rps, height - y0);
        const tmsize_t want = static_cast<tmsize_t>(scanline * n);
        // A short read is corrupt if libtiff reported an error, and truncated otherwise.
        if (TIFFReadEncodedStrip(tif, TIFFComputeStrip(tif, y0, 0), strip.data(), want) < want)
            return ErrorOr(report, report.error ? kErrCorrupt : kErrTruncated);
        // y0 is a multiple of rps, so y0 / rps is the strip index.
        convertStrip(y0 / rps, strip.data());
        rows.Rows(y0 + n);
    }
    return nullptr;
}

struct RgbaImage {
    TIFFRGBAImage img{};
    bool begun = false;
    ~RgbaImage()
    {
        // TIFFRGBAImageEnd is called only after a successful Begin.
        if (begun)
            TIFFRGBAImageEnd(&img);
    }
};

// Everything else through libtiff's RGBA reader, in bands of rows.
const char* ReadRgba(TIFF* tif, const Report& report, const Fields& f, TDib& out, const ProgressFn& progress)
{
    char message[1024] = {};
    // Files the RGBA reader cannot handle are reported as unsupported rather than corrupt.
    if (!TIFFRGBAImageOK(tif, message))
        return ErrorOr(report, kErrUnsupported);
    RgbaImage rgba;
    if (!TIFFRGBAImageBegin(&rgba.img, tif, 0, message))
        return ErrorOr(report, kErrCorrupt);
    rgba.begun = true;
    // With top-left orientation requested, row 0 of the raster is the picture's top row.
    rgba.img.req_orientation = ORIENTATION_TOPLEFT;
    const int w = DibWidth(out), h = DibHeight(out);

    // Bands follow the file's strips or tiles; pictures stored in another
    // orientation are read in one piece, as flipped bands would come in
    // reverse order.
    std::uint32_t band = static_cast<std::uint32_t>(h);
    if (f.orientation == ORIENTATION_TOPLEFT) {
        std::uint32_t unit = 0;
        if (TIFFIsTiled(tif))
            TIFFGetField(tif, TIFFTAG_TILELENGTH, &unit);
        else
            TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &unit);
        // At least 64 rows a band and at most the whole picture; e.g. strips of 8 rows give bands
        // of 64.
        band = std::clamp<std::uint32_t>(std::max<std::uint32_t>(unit, 64), 1, static_cast<std::uint32_t>(h));
    }
    std::vector<std::uint32_t> raster(static_cast<std::size_t>(w) * band);
    lib::RowProgress rows(progress, h, static_cast<std::int64_t>(w) * h);
    for (std::uint32_t y0 = 0; y0 < static_cast<std::uint32_t>(h); y0 += band) {
        const std::uint32_t n = std::min<std::uint32_t>(band, static_cast<std::uint32_t>(h) - y0);
        // row_offset selects which picture rows TIFFRGBAImageGet delivers next.
        rgba.img.row_offset = static_cast<int>(y0);
        rgba.img.col_offset = 0;
        if (!TIFFRGBAImageGet(&rgba.img, raster.data(), static_cast<std::uint32_t>(w), n))
            return ErrorOr(report, kErrCorrupt);
        for (std::uint32_t r = 0; r < n; ++r) {
            const std::uint32_t* p = raster.data() + static_cast<std::size_t>(r) * w;
            std::uint8_t* d = DibRow(out, static_cast<int>(y0 + r));
            // libtiff hands out colours already multiplied by alpha.
            for (int x = 0; x < w; ++x, d += 3) {
                const unsigned a = TIFFGetA(p[x]);
                d[0] = Blend(TIFFGetB(p[x]), a, true);
                d[1] = Blend(TIFFGetG(p[x]), a, true);
                d[2] = Blend(TIFFGetR(p[x]), a, true);
            }
        }
        rows.Rows(y0 + n);
    }
    return nullptr;
}

} // namespace

bool SniffTiff(Bytes head)
{
    if (head.size() < 4)
        return false;
    // Classic TIFF has version 42 and BigTIFF 43, stored in the byte order that the first two
    // bytes name.
    const bool little = head[0] == 'I' && head[1] == 'I' && (head[2] == 42 || head[2] == 43) && head[3] == 0;
    const bool big = head[0] == 'M' && head[1] == 'M' && head[2] == 0 && (head[3] == 42 || head[3] == 43);
    return little || big;
}

std::string DecodeTiff(Bytes data, TDib& out, const ProgressFn& progress)
{
    out = TDib{};
    // Too short for the first header: truncated if the file starts like TIFF or is under 4 bytes,
    // corrupt otherwise.
    if (data.size() < 8)
        return SniffTiff(data) || data.size() < 4 ? kErrTruncated : kErrCorrupt;
    Report report;
    auto opts = tiff::MakeOptions(report);
    if (!opts)
        return kErrNoMemory;
    tiff::MemoryFile file{data};
    tiff::TiffHandle tif = tiff::OpenMemory(file, "r", opts.get());
    if (!tif)
        return ErrorOr(report, report.lostTag ? kErrTruncated : kErrCorrupt);
    // Even a successful open counts as truncated if tags were lost.
    if (report.lostTag)
        return kErrTruncated;

    const Fields f = ReadFields(tif.get());
    if (const std::string e = lib::CheckSize(f.width, f.height); !e.empty())
        return e;
    const int w = static_cast<int>(f.width), h = static_cast<int>(f.height);

    Layout layout;
    Rgb colors[256];
    int count = 0;
    const bool direct = DirectLayout(tif.get(), f, layout, colors, count);
    // The RGBA reader always fills a 24-bit picture; colors then goes unused and count stays 0.
    if (!direct)
        layout.bits = 24;
    if (const std::string e = lib::NewPicture(out, w, h, layout.bits, colors, count); !e.empty())
        return e;
    const char* error = direct ? ReadDirect(tif.get(), data, report, layout, out, progress)
                               : ReadRgba(tif.get(), report, f, out, progress);
    if (error) {
        // On failure, the half-filled picture is dropped.
        out = TDib{};
        return error;
    }
    return {};
}

namespace {

enum class Kind { Palette, Grey, Rgb };

} // namespace

std::string EncodeTiff(const TDib& dib, const std::string& path, const EncodeOptions& options)
{
    Report report;
    auto opts = tiff::MakeOptions(report);
    if (!opts)
        return kErrNoMemory;
    const int w = DibWidth(dib), h = DibHeight(dib), bits = DibBitCount(dib);
    // The uncompressed size, used only to choose between classic TIFF and BigTIFF.
    const std::uint64_t raw = static_cast<std::uint64_t>(DibRowBytes(w, bits)) * static_cast<std::uint64_t>(h);
    // Classic TIFF addresses 4 GiB; beyond 2 GiB of pixels use BigTIFF, which
    // leaves room for compression that does not pay off.
    errno = 0;
    // "w8" opens BigTIFF; errno is cleared first, so after a failed open it holds only that
    // failure's cause.
    tiff::TiffHandle tif(TIFFOpenExt(path.c_str(), raw > (2ull << 30) ? "w8" : "w", opts.get()));
    if (!tif)
        return report.writeErrno ? lib::WriteErrorText(report.writeErrno) : lib::WriteErrorText(errno);

    const Kind kind = bits == 24 ? Kind::Rgb : IsGreyRamp(dib.Info->bmiColors, DibColors(dib)) ? Kind::Grey : Kind::Palette;
    // Strips of about 64 KiB.
    const std::size_t scanline = kind == Kind::Rgb ? static_cast<std::size_t>(w) * 3
                                                   : (static_cast<std::size_t>(w) * static_cast<std::size_t>(bits) + 7) / 8;
    // E.g. 1000 RGB pixels, 3000 bytes a row, give 65536 / 3000 = 21 rows a strip; rows over 64
    // KiB give 1 row a strip, and the count never exceeds h.
    const std::uint32_t rps =
        static_cast<std::uint32_t>(std::clamp<std::size_t>((64u << 10) / scanline, 1, static_cast<std::size_t>(h)));
    std::uint16_t map[3][256];
    if (kind == Kind::Palette) {
        const int n = DibColors(dib);
        for (int i = 0; i < n; ++i) {
            const Rgb c = lib::PaletteColor(dib, i);
            // TIFF colour maps hold 16-bit values; multiplying by 257 maps 255 exactly to 65535.
            map[0][i] = static_cast<std::uint16_t>(c.r * 257);
            map[1][i] = static_cast<std::uint16_t>(c.g * 257);
            map[2][i] = static_cast<std::uint16_t>(c.b * 257);
        }
    }
    // The fields of the file, also given to the handles that code strips.
    const auto configure = [&](TIFF* t) {
        TIFFSetField(t, TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(w));
        TIFFSetField(t, TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(h));
        TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, static_cast<std::uint16_t>(kind == Kind::Rgb ? 3 : 1));
        TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, static_cast<std::uint16_t>(kind == Kind::Rgb ? 8 : bits));
        TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(t, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
        TIFFSetField(t, TIFFTAG_PHOTOMETRIC,
                     kind == Kind::Rgb ? PHOTOMETRIC_RGB : kind == Kind::Grey ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_PALETTE);
        TIFFSetField(t, TIFFTAG_COMPRESSION, options.tiffLzw ? COMPRESSION_LZW : COMPRESSION_NONE);
        // The horizontal predictor is set only for LZW-coded RGB.
        if (options.tiffLzw && kind == Kind::Rgb)
            TIFFSetField(t, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
        if (kind == Kind::Palette)
            TIFFSetField(t, TIFFTAG_COLORMAP, map[0], map[1], map[2]);
        const auto xppm = dib.Info->bmiHeader.biXPelsPerMeter, yppm = dib.Info->bmiHeader.biYPelsPerMeter;
        if (xppm > 0 && yppm > 0) {
            TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, RESUNIT_CENTIMETER);
            // Dots per metre become dots per centimetre; e.g. 2835 becomes 28.35.
            TIFFSetField(t, TIFFTAG_XRESOLUTION, static_cast<float>(xppm) / 100.0f);
            TIFFSetField(t, TIFFTAG_YRESOLUTION, static_cast<float>(yppm) / 100.0f);
        }
        TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, rps);
    };
    TIFF* t = tif.get();
    configure(t);

    // The file's bytes of strip s, rows top to bottom.
    const std::size_t stripBytes = scanline * rps;
    // Fills strip s top to bottom and returns its byte count; the last strip may be shorter.
    const auto fill = [&](std::uint32_t s, std::uint8_t* buffer) {
        const tiff::StripRows sr = tiff::RowsOfStrip(s, rps, static_cast<std::uint32_t>(h));
        for (std::uint32_t r = 0; r < sr.count; ++r) {
            std::uint8_t* d = buffer + r * scanline;
            const std::uint8_t* row = DibRow(dib, static_cast<int>(sr.first + r));
            if (kind == Kind::Rgb)
                SwapRedBlue(row, d, static_cast<std::size_t>(w));
            else
                std::memcpy(d, row, scanline);
        }
        return scanline * sr.count;
    };
    // The strip count is rounded up in 64 bits, so h + rps cannot overflow.
    const std::uint32_t strips = static_cast<std::uint32_t>((static_cast<std::uint64_t>(h) + rps - 1) / rps);
    lib::RowProgress rows(options.progress, h, static_cast<std::int64_t>(w) * h);
    auto writeStrip = [&](std::uint32_t s, std::uint8_t* bytes, std::size_t size) -> std::string {
        errno = 0;
        // Strips are written raw, as their bytes are either already LZW-coded or need no coding.
        if (TIFFWriteRawStrip(t, s, bytes, static_cast<tmsize_t>(size)) < 0) {
            const int err = report.writeErrno ? report.writeErrno : errno;
            return err ? lib::WriteErrorText(err) : kErrCannotWrite;
        }
        return {};
    };
    if (options.tiffLzw) {
        // Coding first (on all cores), then writing, strip after strip.
        std::vector<std::vector<std::uint8_t>> coded;
        // Coding counts as the first of two progress passes, writing as the second.
        const std::string e = tiff::EncodeStripsInParallel(static_cast<std::uint32_t>(h), rps, stripBytes, configure,
                                                           fill, coded, [&](int n) { rows.Passes(0, 2, n); });
        if (!e.empty())
            return e;
        for (std::uint32_t s = 0; s < strips; ++s) {
            if (std::string we = writeStrip(s, coded[s].data(), coded[s].size()); !we.empty())
                return we;
            // Each coded strip's memory is released as soon as it has been written.
            std::vector<std::uint8_t>().swap(coded[s]);
            rows.Passes(1, 2, std::min<std::int64_t>(std::int64_t{s + 1} * rps, h));
        }
    } else {
        // Groups of strips of about a mebibyte are filled on all cores into
        // one buffer that stays in the cache, then written.
        const std::uint32_t group = static_cast<std::uint32_t>(std::max<std::size_t>(1, (1u << 20) / stripBytes));
        std::vector<std::uint8_t> buffer(stripBytes * std::min(group, strips));
        for (std::uint32_t g0 = 0; g0 < strips; g0 += group) {
            const std::uint32_t count = std::min(group, strips - g0);
            ForRowBands(
                static_cast<int>(count), static_cast<std::int64_t>(stripBytes), 1,
                [&](int begin, int end, const RowTicker&) {
                    for (int i = begin; i < end; ++i)
                        fill(g0 + static_cast<std::uint32_t>(i), buffer.data() + static_cast<std::size_t>(i) * stripBytes);
                });
            for (std::uint32_t i = 0; i < count; ++i) {
                const std::uint32_t s = g0 + i;
                // The last strip is written with only its actual rows.
                const std::size_t size = scanline * tiff::RowsOfStrip(s, rps, static_cast<std::uint32_t>(h)).count;
                if (std::string we = writeStrip(s, buffer.data() + i * stripBytes, size); !we.empty())
                    return we;
                rows.Rows(std::min<std::int64_t>(std::int64_t{s + 1} * rps, h));
            }
        }
    }
    errno = 0;
    // Errors libtiff reported during writing fail the save even when the flush succeeds.
    if (!TIFFFlush(t) || report.error) {
        const int err = report.writeErrno ? report.writeErrno : errno;
        return err ? lib::WriteErrorText(err) : kErrCannotWrite;
    }
    // Closing writes nothing more after the flush; the file is complete.
    tif.reset();
    return {};
}

} // namespace tapetra::codecs
