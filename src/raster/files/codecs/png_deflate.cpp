/*
 * Writes a whole picture as PNG in one pass and reads a PNG's image data in one call. WriteWhole
 * produces each row's filter byte and filtered bytes on demand through a ZlibSource callback and
 * hands the whole filtered size to PackZlibInBlocks. It then writes the signature, IHDR, an
 * optional PLTE and pHYs, the packed pieces regrouped into IDAT chunks of at most 1 MiB, and IEND.
 * ReadWhole walks the consecutive IDAT chunks from a given offset, checks each CRC and joins them
 * when there is more than one. It inflates them with libdeflate into a buffer of exactly height
 * times (rowBytes + 1) bytes, then unfilters each row against the one above and converts it into
 * the picture row.
 */
#include "png_deflate.h"

#include "codec_io.h"
#include "png_rows.h"
#include "rgb_order.h"
#include "raster/base/row_bands.h"
#include "raster/picture/pixel_memory.h"
#include "raster/picture/standard_palettes.h"

#include "zlib_blocks.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace tapetra::codecs::png {

namespace {

// zlib level 4, as libpng was set up for photos before, but with matches
// of up to 32 bytes accepted at once instead of 16: on a 6000 x 4000 photo
// filtered with "up" 0.3 % smaller in about the same time, which more than
// pays for the joins between the blocks packed in parallel.
constexpr int kLevel = 4;
constexpr ZlibTuning kTuning{4, 4, 32, 16};
// Image data goes into IDAT chunks of at most this many bytes.
constexpr std::size_t kIdatChunk = std::size_t{1} << 20;

// Lets unique_ptr release a libdeflate decompressor with libdeflate's own free function, so each
// early return in ReadWhole frees it.
struct DecompressorDeleter {
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

// Stores v big-endian, most significant byte first, as PNG lengths, CRCs and header fields are;
// e.g. 0x00010203 becomes 00 01 02 03.
void PutBe32(std::uint8_t* p, std::uint32_t v)
{
    p[0] = static_cast<std::uint8_t>(v >> 24);
    p[1] = static_cast<std::uint8_t>(v >> 16);
    p[2] = static_cast<std::uint8_t>(v >> 8);
    p[3] = static_cast<std::uint8_t>(v);
}

// One chunk: length, type, data, CRC of type and data.
void WriteChunk(std::FILE* f, const char* type, const std::uint8_t* data, std::size_t size)
{
    std::uint8_t head[8];
    PutBe32(head, static_cast<std::uint32_t>(size));
    std::memcpy(head + 4, type, 4);
    // The CRC covers the type and the data but not the length, so it starts at head + 4.
    std::uint32_t crc = libdeflate_crc32(0, head + 4, 4);
    // With size 0, as for IEND, data may be nullptr; it is then neither read nor written.
    if (size > 0)
        crc = libdeflate_crc32(crc, data, size);
    std::uint8_t tail[4];
    PutBe32(tail, crc);
    std::fwrite(head, 1, 8, f);
    if (size > 0)
        std::fwrite(data, 1, size, f);
    std::fwrite(tail, 1, 4, f);
}

} // namespace

std::optional<std::string> WriteWhole(const TDib& dib, const std::string& path, const EncodeOptions& options)
{
    const int w = DibWidth(dib), h = DibHeight(dib), bits = DibBitCount(dib);
    // Only pictures of up to 8 bits whose palette is a grey ramp are stored as grey (colour type
    // 0); other palette pictures become type 3 with a PLTE chunk, 24-bit ones type 2.
    const bool grey = bits <= 8 && IsGreyRamp(dib.Info->bmiColors, DibColors(dib));
    const std::uint8_t colorType = bits == 24 ? 2 : grey ? 0 : 3;
    // Example: width 10 at 4 bits gives (40 + 7) / 8 = 5 bytes; 24-bit rows take exactly 3 bytes a
    // pixel.
    const std::size_t rowBytes = bits == 24 ? static_cast<std::size_t>(w) * 3
                                            : (static_cast<std::size_t>(w) * static_cast<std::size_t>(bits) + 7) / 8;
    // Each row is preceded by its filter byte, so 100 rows of 30 bytes give 3100 bytes of stream
    // input.
    const std::size_t filteredBytes = (rowBytes + 1) * static_cast<std::size_t>(h);

    lib::RowProgress progress(options.progress, h, static_cast<std::int64_t>(w) * h);
    // Row y of the filtered data: its filter byte, then the row. Palette and
    // grey pictures pack best without filters, photos with "up".
    const std::size_t stride = rowBytes + 1;
    auto filterRow = [&](int y, std::uint8_t* o) {
        if (bits == 24) {
            o[0] = 2;
            // The row above is passed so "up" subtracts it; the first row gets nullptr, which
            // UpFilterSwapped treats as zeros, so filter 2 gives the same bytes as filter 0 there.
            UpFilterSwapped(DibRow(dib, y), y > 0 ? DibRow(dib, y - 1) : nullptr, o + 1, static_cast<std::size_t>(w));
        } else {
            o[0] = 0;
            std::memcpy(o + 1, DibRow(dib, y), rowBytes);
        }
    };
    // PackZlibInBlocks asks for a byte range [from, from + count) of the filtered data, and the
    // loop splits it at row boundaries: whole rows are filtered straight into dest, while a range
    // that starts or ends inside a row filters that row into a scratch copy and takes only its
    // slice. Example: stride 31, from 40, count 30 gives row 1 from byte 9, taking 22, then row 2
    // from byte 0, taking 8.
    const ZlibSource source = [&](std::size_t from, std::size_t count, std::uint8_t* dest) {
        std::vector<std::uint8_t> part;
        while (count > 0) {
            const auto y = static_cast<int>(from / stride);
            const std::size_t at = from % stride;
            const std::size_t take = std::min(count, stride - at);
            if (take == stride) {
                filterRow(y, dest);
            } else {
                part.resize(stride);
                filterRow(y, part.data());
                std::memcpy(dest, part.data() + at, take);
            }
            dest += take;
            from += take;
            count -= take;
        }
    };
    // zlib's strategy for filtered data when there are filters, as libpng chooses it.
    std::vector<std::vector<std::uint8_t>> packed;
    // Progress arrives as a count of packed input bytes and is turned into whole rows. On false,
    // std::nullopt is returned before the file is opened.
    if (!PackZlibInBlocks(filteredBytes, source, kLevel, bits == 24 ? Z_FILTERED : Z_DEFAULT_STRATEGY, kTuning, packed,
                          [&](std::size_t done) { progress.Rows(static_cast<std::int64_t>(done / stride)); }))
        return std::nullopt;

    lib::OutFile file(path);
    // If the file cannot be opened, OutFile's error text is returned and nothing is written.
    if (!file.get())
        return file.openError();
    std::FILE* f = file.get();
    static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::fwrite(kSignature, 1, 8, f);
    std::uint8_t ihdr[13];
    PutBe32(ihdr, static_cast<std::uint32_t>(w));
    PutBe32(ihdr + 4, static_cast<std::uint32_t>(h));
    // 24-bit pictures are written as 8 bits per sample; palette and grey ones keep their 1, 4 or 8
    // bits as the sample depth.
    ihdr[8] = static_cast<std::uint8_t>(bits == 24 ? 8 : bits);
    ihdr[9] = colorType;
    ihdr[10] = ihdr[11] = ihdr[12] = 0; // deflate, adaptive filters, not interlaced
    WriteChunk(f, "IHDR", ihdr, sizeof ihdr);
    // Grey pictures get no PLTE; for palette pictures each RGBQUAD, stored blue first, becomes a
    // red, green, blue entry of 3 bytes.
    if (colorType == 3) {
        std::uint8_t plte[256 * 3];
        const int n = DibColors(dib);
        for (int i = 0; i < n; ++i) {
            const RGBQUAD& q = dib.Info->bmiColors[i];
            plte[3 * i] = q.rgbRed;
            plte[3 * i + 1] = q.rgbGreen;
            plte[3 * i + 2] = q.rgbBlue;
        }
        WriteChunk(f, "PLTE", plte, static_cast<std::size_t>(n) * 3);
    }
    const auto xppm = dib.Info->bmiHeader.biXPelsPerMeter, yppm = dib.Info->bmiHeader.biYPelsPerMeter;
    // Resolution is written only when both values are positive; unit 1 makes them dots per metre,
    // which is how the DIB header stores them.
    if (xppm > 0 && yppm > 0) {
        std::uint8_t phys[9];
        PutBe32(phys, static_cast<std::uint32_t>(xppm));
        PutBe32(phys + 4, static_cast<std::uint32_t>(yppm));
        phys[8] = 1; // per metre
        WriteChunk(f, "pHYs", phys, sizeof phys);
    }
    // The stream's pieces in IDAT chunks; the header and the checksum are
    // tiny pieces of their own and go with their neighbours.
    std::vector<std::uint8_t> chunk;
    // Pieces are concatenated across chunk boundaries: each step fills the current chunk up to
    // kIdatChunk and flushes it when full, so every IDAT chunk but the last is exactly 1 MiB and a
    // piece may be split over two chunks.
    for (const std::vector<std::uint8_t>& piece : packed) {
        for (std::size_t at = 0; at < piece.size();) {
            const std::size_t take = std::min(kIdatChunk - chunk.size(), piece.size() - at);
            chunk.insert(chunk.end(), piece.begin() + static_cast<std::ptrdiff_t>(at),
                         piece.begin() + static_cast<std::ptrdiff_t>(at + take));
            at += take;
            if (chunk.size() == kIdatChunk) {
                WriteChunk(f, "IDAT", chunk.data(), chunk.size());
                chunk.clear();
            }
        }
    }
    // The remainder, shorter than a full chunk, goes last; then comes IEND with empty data.
    if (!chunk.empty())
        WriteChunk(f, "IDAT", chunk.data(), chunk.size());
    WriteChunk(f, "IEND", nullptr, 0);
    // The result is whatever Close reports, an empty string meaning success.
    return file.Close();
}

bool ReadWhole(Bytes file, std::size_t idatData, const WholeLayout& layout, TDib& out, lib::RowProgress& progress)
{
    // idatData points just past the first IDAT's 8-byte header, so at least 8 bytes must precede
    // it and the 4 just before it must read IDAT.
    if (idatData < 8 || idatData > file.size() || std::memcmp(file.data() + idatData - 4, "IDAT", 4) != 0)
        return false;
    // The IDAT chunks in a row, each with an intact CRC.
    std::vector<Bytes> pieces;
    std::size_t total = 0;
    // Each chunk needs 12 bytes of framing (length, type, CRC) besides its data; the loop stops at
    // the first chunk that is not IDAT or when fewer than 12 bytes remain, so only a run of
    // consecutive IDAT chunks is taken.
    for (std::size_t at = idatData - 8; file.size() - at >= 12;) {
        const std::uint32_t length = Be32(file.data() + at);
        if (std::memcmp(file.data() + at + 4, "IDAT", 4) != 0)
            break;
        // The bound is written as a subtraction so a huge length cannot overflow; a chunk running
        // past the end rejects the whole read.
        if (length > file.size() - at - 12)
            return false;
        // The CRC is computed over length + 4 bytes, starting at the type field.
        const std::uint32_t crc = libdeflate_crc32(0, file.data() + at + 4, std::size_t{length} + 4);
        if (crc != Be32(file.data() + at + 8 + length))
            return false;
        pieces.push_back(file.subspan(at + 8, length));
        total += length;
        at += std::size_t{12} + length;
    }
    if (pieces.empty())
        return false;
    // A single chunk is inflated straight from the file's bytes; several are copied into one
    // contiguous buffer, as libdeflate takes the whole stream in one call.
    std::vector<std::uint8_t> joined;
    Bytes stream = pieces.front();
    if (pieces.size() > 1) {
        joined.reserve(total);
        for (const Bytes& p : pieces)
            joined.insert(joined.end(), p.begin(), p.end());
        stream = Bytes(joined.data(), joined.size());
    }

    const std::size_t stride = layout.rowBytes + 1;
    // The output buffer has exactly the expected size; with a null actual-size pointer,
    // libdeflate_zlib_decompress succeeds only if the stream fills it exactly, so short or
    // overlong data fails the read.
    PixelBlock rows(stride * static_cast<std::size_t>(layout.height));
    std::unique_ptr<libdeflate_decompressor, DecompressorDeleter> inflater(libdeflate_alloc_decompressor());
    if (!rows.data() || !inflater)
        return false;
    if (libdeflate_zlib_decompress(inflater.get(), stream.data(), stream.size(), rows.data(), rows.size(), nullptr) !=
        LIBDEFLATE_SUCCESS)
        return false;

    const std::uint8_t* prev = nullptr;
    const auto w = static_cast<std::size_t>(layout.width);
    for (int y = 0; y < layout.height; ++y) {
        std::uint8_t* row = rows.data() + static_cast<std::size_t>(y) * stride;
        // Row 0 has no row above; each later row is unfiltered against prev, the previous row
        // already unfiltered in place in the same buffer.
        if (!Unfilter(row[0], row + 1, prev, layout.rowBytes, layout.bpp))
            return false;
        const std::uint8_t* in = row + 1;
        std::uint8_t* o = DibRow(out, y);
        switch (layout.rows) {
        case WholeRows::Copy:
            std::memcpy(o, in, layout.rowBytes);
            break;
        case WholeRows::SwapRgb:
            SwapRedBlue(in, o, w);
            break;
        // 32-bit RGBA becomes 24-bit blue, green, red, each colour put onto white with its alpha.
        case WholeRows::RgbaOnWhite:
            for (std::size_t x = 0; x < w; ++x, in += 4, o += 3) {
                const unsigned a = in[3];
                o[0] = lib::OnWhite(in[2], a);
                o[1] = lib::OnWhite(in[1], a);
                o[2] = lib::OnWhite(in[0], a);
            }
            break;
        }
        // prev points into the file-order buffer, not into the picture, because unfiltering needs
        // the file's bytes from before any swap or blend.
        prev = row + 1;
        progress.Rows(y + 1);
    }
    return true;
}

} // namespace tapetra::codecs::png
