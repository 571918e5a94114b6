/*
 * Helpers shared by the format codecs: checks before any work starts, creation of the output
 * picture with its colour table, lookup tables that widen packed pixels, clearing of row tails,
 * row-based progress that reports only when the percentage grows, and a buffered writer that can
 * go back and patch 32-bit fields. DecodeIff shows the decoder path: check the size, call
 * NewPicture, fill rows while calling RowProgress::row, clear row tails, and leave through Fail on
 * any error so the picture is emptied. EncodeIff shows the encoder path: CheckWritable, stream
 * through FileWriter, patch sizes known only at the end, then check finish().
 */
#include "codec_io.h"

#include "errors.h"
#include "raster/picture/rastra.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace tapetra::codecs {

std::string CheckPictureSize(std::int64_t width, std::int64_t height)
{
    // A zero or negative side means a damaged header, not a picture that is too large; 64-bit
    // parameters let unsigned 32-bit header fields arrive without wrapping.
    if (width <= 0 || height <= 0)
        return kErrCorrupt;
    if (width > kMaxDibSide || height > kMaxDibSide)
        return kErrTooLarge;
    return {};
}

bool NewPicture(TDib& out, int width, int height, int bits, const Rgb* colors, int count)
{
    BITMAPINFO source{};
    // Only depths up to 8 have a colour table: 1 bit gives 2 entries, 4 gives 16, 8 gives 256, and
    // 24 gives 0, so `colors` is ignored. Example: bits 4 and count 20 copy only the first 16.
    const int tableSize = bits <= 8 ? 1 << bits : 0;
    const int n = std::min(count, tableSize);
    for (int i = 0; i < n; ++i)
        source.bmiColors[i] = RGBQUAD{colors[i].b, colors[i].g, colors[i].r, 0};
    // Entries the file does not define stay black.
    newdib(out, width, height, bits, &source, tableSize);
    // newdib leaves Bits null when it cannot allocate; resetting the record keeps the rule that a
    // failed decode leaves no half-made picture.
    if (!out.Bits) {
        out = TDib{};
        return false;
    }
    SyncLogPalFromColorTable(out);
    return true;
}

std::string Fail(TDib& out, const char* text)
{
    out = TDib{};
    return text;
}

const std::uint16_t* TwoBitToFourBit()
{
    static const auto table = [] {
        std::array<std::uint16_t, 256> t{};
        for (int b = 0; b < 256; ++b) {
            // Four 2-bit pixels become two bytes of two nibbles each. Example: b = 0xD8 (pixels
            // 3,1,2,0) gives hi 0x31 and lo 0x20, so the entry is 0x2031.
            const int hi = (((b >> 6) & 3) << 4) | ((b >> 4) & 3);
            const int lo = (((b >> 2) & 3) << 4) | (b & 3);
            t[static_cast<std::size_t>(b)] = static_cast<std::uint16_t>(hi | (lo << 8));
        }
        return t;
    }();
    return table.data();
}

const std::uint32_t* SpreadBitsToNibbles()
{
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (int b = 0; b < 256; ++b) {
            std::uint32_t v = 0;
            for (int i = 0; i < 8; ++i)
                if (b & (0x80 >> i)) // pixel i: byte i / 2, high nibble when i is even
                    v |= 1u << (8 * (i / 2) + ((i & 1) ? 0 : 4));
            t[static_cast<std::size_t>(b)] = v;
        }
        return t;
    }();
    return table.data();
}

void ClearRowTails(const TDib& dib)
{
    const int w = DibWidth(dib), h = DibHeight(dib), bits = DibBitCount(dib);
    // Example: w 3 at 1 bit gives full 0 and rest 3, so the first byte is masked with 0xE0; w 10
    // at 4 bits gives full 5 and rest 0, and every byte from 5 to the stride is zeroed.
    const std::int64_t usedBits = std::int64_t{w} * bits;
    const auto full = static_cast<std::size_t>(usedBits / 8);
    const int rest = static_cast<int>(usedBits % 8);
    for (int y = 0; y < h; ++y) {
        std::uint8_t* row = DibRow(dib, y);
        std::size_t at = full;
        if (rest != 0)
            row[at++] &= static_cast<std::uint8_t>(0xFF << (8 - rest));
        std::memset(row + at, 0, static_cast<std::size_t>(dib.Stride) - at);
    }
}

RowProgress::RowProgress(const ProgressFn& progress, int rows, std::int64_t pixels)
    : progress_(progress), rows_(rows), active_(progress && pixels > kProgressPixels && rows > 0)
{
    if (active_) {
        progress_(0);
        next_ = 1;
    }
}

void RowProgress::step(int finishedRows)
{
    // The percentage is taken in 64 bits. 100 is held back here so that done() sends it exactly
    // once.
    const int percent = static_cast<int>(static_cast<std::int64_t>(finishedRows) * 100 / rows_);
    if (percent > last_ && percent < 100) {
        last_ = percent;
        progress_(percent);
    }
    // The next row at which the percentage grows.
    next_ = static_cast<int>((static_cast<std::int64_t>(last_ + 1) * rows_ + 99) / 100);
}

void RowProgress::done()
{
    // Reports 100 once, then turns progress off, so later row() calls do nothing.
    if (active_ && last_ < 100) {
        last_ = 100;
        progress_(100);
    }
    active_ = false;
}

// The buffer is 64 KiB. When fopen fails, ok_ stays false: writes are buffered and counted but
// never reach a file.
FileWriter::FileWriter(const std::string& path) : file_(std::fopen(path.c_str(), "wb")), buffer_(1 << 16)
{
    ok_ = file_ != nullptr;
}

void FileWriter::flush()
{
    if (used_ == 0)
        return;
    if (ok_ && std::fwrite(buffer_.data(), 1, used_, file_.get()) != used_)
        ok_ = false;
    // written_ grows even after a failure, so position() and the patch offsets stay consistent
    // with what was produced.
    written_ += used_;
    used_ = 0;
}

void FileWriter::write(const void* data, std::size_t size)
{
    const auto* p = static_cast<const std::uint8_t*>(data);
    // Large blocks skip the buffer. The pending buffer is flushed first so bytes keep their order.
    if (size >= buffer_.size()) {
        flush();
        if (ok_ && std::fwrite(p, 1, size, file_.get()) != size)
            ok_ = false;
        written_ += size;
        return;
    }
    while (size > 0) {
        if (used_ == buffer_.size())
            flush();
        const std::size_t n = std::min(size, buffer_.size() - used_);
        std::memcpy(buffer_.data() + used_, p, n);
        used_ += n;
        p += n;
        size -= n;
    }
}

void FileWriter::patchBe32(std::uint64_t at, std::uint32_t v)
{
    const std::uint8_t b[4] = {static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16),
                               static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)};
    patch(at, b);
}

void FileWriter::patchLe32(std::uint64_t at, std::uint32_t v)
{
    const std::uint8_t b[4] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                               static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
    patch(at, b);
}

void FileWriter::patch(std::uint64_t at, const std::uint8_t (&b)[4])
{
    // The four bytes must already have been produced. When they are still in the buffer they are
    // changed there, with no seek.
    if (at >= written_) { // still in the buffer
        for (int i = 0; i < 4; ++i)
            buffer_[static_cast<std::size_t>(at - written_) + static_cast<std::size_t>(i)] = b[i];
        return;
    }
    flush();
    if (!ok_)
        return;
    // Seeks back, writes the four bytes, then returns to the end so later writes append.
    if (std::fseek(file_.get(), static_cast<long>(at), SEEK_SET) != 0 || std::fwrite(b, 1, 4, file_.get()) != 4 ||
        std::fseek(file_.get(), 0, SEEK_END) != 0)
        ok_ = false;
}

bool FileWriter::finish()
{
    flush();
    if (file_) {
        if (std::fflush(file_.get()) != 0)
            ok_ = false;
        // release() hands the FILE to fclose, so the Closer does not close it a second time.
        if (std::fclose(file_.release()) != 0)
            ok_ = false;
    }
    return ok_;
}

std::vector<Rgb> PictureColors(const TDib& dib)
{
    std::vector<Rgb> colors;
    // No colours for a record without a header or without HasPalette; at most 256 entries are
    // returned.
    if (!dib.Info || !dib.HasPalette)
        return colors;
    const int n = std::min(DibColors(dib), 256);
    colors.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const RGBQUAD& q = dib.Info->bmiColors[i];
        colors.push_back(Rgb{q.rgbRed, q.rgbGreen, q.rgbBlue});
    }
    return colors;
}

std::string CheckWritable(const TDib& dib)
{
    if (!dib.Bits || !dib.Info)
        return kErrNoPicture;
    const int bits = DibBitCount(dib);
    // Depths other than these four, such as 16 or 32 bits, are refused.
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24)
        return kErrUnsupported;
    if (DibWidth(dib) <= 0 || DibHeight(dib) <= 0)
        return kErrNoPicture;
    return {};
}

} // namespace tapetra::codecs
