/*
 * Implements the helpers the library codecs use around a decode or encode. CheckSize tests header
 * sizes against a process-wide atomic pixel limit before anything is allocated. NewPicture builds
 * the output record with exactly the given colours, RowProgress turns finished rows into
 * percentages, and the row converters expand 1-, 4-, 8- and 24-bit rows into one byte per sample
 * for writers. OutFile's Close gathers every stdio error into one error text.
 */
#include "lib_support.h"

#include "errors.h"
#include "raster/picture/rastra.h"

#include <atomic>
#include <cerrno>
#include <cstring>

namespace tapetra::codecs::lib {

namespace {
// Computed in 64 bits, since the square of the largest side does not fit in an int.
constexpr std::uint64_t kAllPixels = std::uint64_t{kMaxDibSide} * kMaxDibSide;
std::atomic<std::uint64_t> g_pixelLimit{kAllPixels};
} // namespace

// Zero or anything above the full area restores the default, so the limit never exceeds
// kAllPixels.
void SetDecodePixelLimit(std::uint64_t pixels) { g_pixelLimit = pixels == 0 || pixels > kAllPixels ? kAllPixels : pixels; }

std::uint64_t DecodePixelLimit() { return g_pixelLimit; }

std::string CheckSize(std::int64_t width, std::int64_t height)
{
    if (width <= 0 || height <= 0)
        return kErrCorrupt;
    if (width > kMaxDibSide || height > kMaxDibSide)
        return kErrTooLarge;
    // Both sides are at most kMaxDibSide here, so the 64-bit product cannot overflow; e.g. 20000 x
    // 20000 = 400,000,000 fails once the limit is lowered to 100,000,000.
    if (static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) > g_pixelLimit)
        return kErrTooLarge;
    return {};
}

std::string NewPicture(TDib& out, int width, int height, int bits, const Rgb* colors, int count)
{
    BITMAPINFO source{};
    // 1, 4 and 8 bits give 2, 16 and 256 entries; 24 bits gives 0, so any colours passed are
    // dropped.
    const int tableSize = bits <= 8 ? (1 << bits) : 0;
    if (count > tableSize)
        count = tableSize;
    for (int i = 0; i < count; ++i)
        source.bmiColors[i] = RGBQUAD{colors[i].b, colors[i].g, colors[i].r, 0};
    // newdib fills a table without a source with the standard palettes; a
    // decoded picture has exactly its file's colours, the rest black.
    newdib(out, width, height, bits, &source, tableSize);
    if (!out.Bits) {
        // Resets the record so the caller never keeps a picture without pixels.
        out = TDib{};
        return kErrNoMemory;
    }
    SyncLogPalFromColorTable(out);
    return {};
}

// Rows are clamped to at least 1 so Step never divides by zero.
RowProgress::RowProgress(const ProgressFn& progress, int rows, std::int64_t pixels)
    : progress_(progress), rows_(rows > 0 ? rows : 1), active_(progress && pixels >= kProgressPixels)
{
}

void RowProgress::Step(std::int64_t doneRows)
{
    // e.g. rows_ 1000, doneRows 5: percent 0, which is still reported because last_ starts at -1;
    // next_ then becomes (1*1000+99)/100 = 10.
    const int percent = static_cast<int>(std::min<std::int64_t>(100, doneRows * 100 / rows_));
    if (percent > last_) {
        last_ = percent;
        progress_(percent);
    }
    // The first row that reaches the next percentage.
    next_ = ((last_ + 1) * rows_ + 99) / 100;
}

void RowProgress::Passes(int pass, int passes, std::int64_t doneRows)
{
    if (passes <= 1) {
        Rows(doneRows);
        return;
    }
    // Scale into the pass's share of the whole.
    const std::int64_t scaled = (static_cast<std::int64_t>(pass) * rows_ + doneRows) / passes;
    if (active_ && scaled >= next_)
        Step(scaled);
}

Rgb PaletteColor(const TDib& dib, int i)
{
    // Masking keeps the index inside the 256-entry table.
    const RGBQUAD& q = dib.Info->bmiColors[i & 255];
    return Rgb{q.rgbRed, q.rgbGreen, q.rgbBlue};
}

void RowToIndices(const TDib& dib, int y, std::uint8_t* indices)
{
    const std::uint8_t* row = DibRow(dib, y);
    const int w = DibWidth(dib);
    switch (DibBitCount(dib)) {
    case 8:
        std::memcpy(indices, row, static_cast<std::size_t>(w));
        break;
    case 4:
        // The high nibble holds the left pixel; an odd width leaves a final pixel in the high
        // nibble of the last byte.
        for (int x = 0; x + 1 < w; x += 2) {
            const std::uint8_t b = row[x >> 1];
            indices[x] = static_cast<std::uint8_t>(b >> 4);
            indices[x + 1] = static_cast<std::uint8_t>(b & 0x0F);
        }
        if (w & 1)
            indices[w - 1] = static_cast<std::uint8_t>(row[w >> 1] >> 4);
        break;
    case 1:
        for (int x = 0; x < w; ++x)
            indices[x] = static_cast<std::uint8_t>((row[x >> 3] >> (7 - (x & 7))) & 1);
        break;
    default:
        // Any other depth yields a row of index 0.
        std::memset(indices, 0, static_cast<std::size_t>(w));
        break;
    }
}

namespace {

// Expands a palette row through a table of three bytes per index.
void ExpandPaletteRow(const TDib& dib, int y, std::uint8_t* out, bool bgr)
{
    std::uint8_t table[256][3];
    const int n = DibColors(dib);
    for (int i = 0; i < n; ++i) {
        const RGBQUAD& q = dib.Info->bmiColors[i];
        table[i][0] = bgr ? q.rgbBlue : q.rgbRed;
        table[i][1] = q.rgbGreen;
        table[i][2] = bgr ? q.rgbRed : q.rgbBlue;
    }
    const int w = DibWidth(dib);
    // Indices go to the tail of the output row, which the colours overwrite
    // only behind the reading position.
    std::uint8_t* idx = out + 2 * static_cast<std::size_t>(w);
    RowToIndices(dib, y, idx);
    for (int x = 0; x < w; ++x) {
        const std::uint8_t* c = table[idx[x]];
        out[3 * x] = c[0];
        out[3 * x + 1] = c[1];
        out[3 * x + 2] = c[2];
    }
}

} // namespace

void RowToBgr(const TDib& dib, int y, std::uint8_t* bgr)
{
    // 24-bit rows already store blue, green, red, so they are copied unchanged.
    if (DibBitCount(dib) == 24)
        std::memcpy(bgr, DibRow(dib, y), static_cast<std::size_t>(DibWidth(dib)) * 3);
    else
        ExpandPaletteRow(dib, y, bgr, true);
}

void RowToRgb(const TDib& dib, int y, std::uint8_t* rgb)
{
    const int w = DibWidth(dib);
    if (DibBitCount(dib) == 24) {
        const std::uint8_t* s = DibRow(dib, y);
        for (int x = 0; x < w; ++x, s += 3, rgb += 3) {
            rgb[0] = s[2];
            rgb[1] = s[1];
            rgb[2] = s[0];
        }
    } else {
        ExpandPaletteRow(dib, y, rgb, false);
    }
}

void RowToGrey(const TDib& dib, int y, std::uint8_t* grey)
{
    std::uint8_t table[256];
    const int n = DibColors(dib);
    // In a grey palette red equals the level. The indices are written into `grey` and converted in
    // place, one byte at a time.
    for (int i = 0; i < n; ++i)
        table[i] = dib.Info->bmiColors[i].rgbRed;
    RowToIndices(dib, y, grey);
    const int w = DibWidth(dib);
    for (int x = 0; x < w; ++x)
        grey[x] = table[grey[x]];
}

const char* WriteErrorText(int err)
{
    switch (err) {
    case ENOSPC:
    case EDQUOT:
    // A file grown past its size limit is reported as a full disk.
    case EFBIG:
        return kErrDiskFull;
    case ENOMEM:
        return kErrNoMemory;
    case EISDIR:
        return kErrIsFolder;
    default:
        return kErrCannotWrite;
    }
}

OutFile::OutFile(const std::string& path)
{
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_)
        openError_ = WriteErrorText(errno);
}

OutFile::~OutFile()
{
    if (file_)
        std::fclose(file_);
}

std::string OutFile::Close()
{
    // A file that never opened reports the open error, or the generic text if there is none.
    if (!file_)
        return openError_.empty() ? std::string(kErrCannotWrite) : openError_;
    std::FILE* f = file_;
    // Cleared first so the destructor does not close the stream a second time.
    file_ = nullptr;
    errno = 0;
    // ferror catches failures of earlier writes. errno is reset so the first nonzero errno comes
    // from this sequence; an error without errno falls to kErrCannotWrite.
    const bool hadError = std::ferror(f) != 0;
    int err = errno;
    if (std::fflush(f) != 0 && err == 0)
        err = errno;
    if (std::fclose(f) != 0 && err == 0)
        err = errno;
    if (hadError || err != 0)
        return WriteErrorText(err);
    return {};
}

} // namespace tapetra::codecs::lib
