/*
 * Reads and writes a TIFF's strips in bands run through ForRowBands, each band on a libtiff handle
 * of its own. Reading opens every band over the same bytes and hands each whole strip to a
 * callback. Writing lets each band code its strips into a private in-memory file, then copies each
 * strip's coded bytes into the caller's vector. FirstStrip keeps the lowest-numbered strip with an
 * event, so the result reported is that of the earliest failing strip.
 */
#include "tiff_strips.h"

#include "errors.h"
#include "raster/base/row_bands.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <mutex>
#include <new>

namespace tapetra::codecs::tiff {

StripRows RowsOfStrip(std::uint32_t strip, std::uint32_t rowsPerStrip, std::uint32_t height)
{
    // Strips count from 0. With 16 rows per strip and height 40, strip 2 covers rows 32 to 39
    // (count 8). Strip 3 starts at 48, past the end, so it gets no rows.
    const std::uint64_t first = std::uint64_t{strip} * rowsPerStrip;
    if (first >= height)
        return {};
    return {static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(std::min<std::uint64_t>(rowsPerStrip, height - first))};
}

bool StripsCodeApart(std::uint16_t compression)
{
    // Coders that keep no state from one strip to the next.
    return compression == COMPRESSION_NONE || compression == COMPRESSION_LZW || compression == COMPRESSION_DEFLATE ||
           compression == COMPRESSION_ADOBE_DEFLATE || compression == COMPRESSION_PACKBITS;
}

namespace {

std::uint32_t StripCount(std::uint32_t height, std::uint32_t rowsPerStrip)
{
    // The division rounds up in 64 bits, so a height near UINT32_MAX cannot wrap; height 40 with
    // 16 rows per strip gives 3. rowsPerStrip must not be 0.
    return static_cast<std::uint32_t>((std::uint64_t{height} + rowsPerStrip - 1) / rowsPerStrip);
}

// Rows in the first `strips` strips.
int RowsIn(int strips, std::uint32_t rowsPerStrip, std::uint32_t height)
{
    // 3 strips of 16 rows with height 40 give 40, not 48.
    return static_cast<int>(std::min<std::uint64_t>(std::uint64_t{rowsPerStrip} * static_cast<std::uint64_t>(strips), height));
}

// The earliest strip with an event, and what it said.
class FirstStrip {
public:
    void Note(std::uint32_t strip, const char* text)
    {
        std::lock_guard lock(mutex_);
        // A later note for the same strip keeps the first text.
        if (strip < strip_) {
            strip_ = strip;
            text_ = text;
        }
    }
    // Strip stays at the maximum when nothing was noted. Strip and Text take no lock; they are
    // read only after ForRowBands returns.
    std::uint32_t Strip() const { return strip_; }
    const char* Text() const { return text_; }

private:
    std::mutex mutex_;
    std::uint32_t strip_ = std::numeric_limits<std::uint32_t>::max();
    const char* text_ = nullptr;
};

} // namespace

// Returns null when every strip was read whole, even if handlers reported errors along the way.
// Otherwise it returns errorSoFar if given, else the first error at or before the earliest short
// strip, else kErrTruncated.
const char* ReadStripsInParallel(Bytes data, const char* errorSoFar, std::uint32_t height, std::uint32_t rowsPerStrip,
                                 std::uint64_t scanline,
                                 const std::function<void(std::uint32_t strip, const std::uint8_t* bytes)>& use,
                                 const std::function<void(int rowsDone)>& rowsDone)
{
    const std::uint32_t strips = StripCount(height, rowsPerStrip);
    const std::uint64_t stripBytes = scanline * rowsPerStrip;
    FirstStrip shortStrip, firstError;
    ForRowBands(
        static_cast<int>(strips), static_cast<std::int64_t>(stripBytes), 1,
        [&](int begin, int end, const RowTicker& ticker) {
            // Each band opens its own handle over data, so no libtiff handle is shared between
            // bands.
            Report report;
            Options opts = MakeOptions(report);
            MemoryFile file{data};
            TiffHandle tif = opts ? OpenMemory(file, "r", opts.get()) : nullptr;
            std::vector<std::uint8_t> buffer;
            try {
                // The buffer is sized for a full strip, since the last strip may need fewer bytes.
                // Running out of memory here is handled like a failed open.
                buffer.resize(stripBytes);
            } catch (const std::bad_alloc&) {
                tif.reset();
            }
            if (!tif) {
                // The band's first strip is marked short and the error is noted at that same
                // strip, so this error is returned unless an earlier strip failed.
                shortStrip.Note(static_cast<std::uint32_t>(begin), nullptr);
                firstError.Note(static_cast<std::uint32_t>(begin), report.error ? report.error : kErrNoMemory);
                return;
            }
            for (int s = begin; s < end; ++s) {
                const auto strip = static_cast<std::uint32_t>(s);
                const StripRows rows = RowsOfStrip(strip, rowsPerStrip, height);
                const auto want = static_cast<tmsize_t>(scanline * rows.count);
                // A strip is short when libtiff returns fewer bytes than its rows need, or returns
                // -1 on an error.
                const bool whole = TIFFReadEncodedStrip(tif.get(), strip, buffer.data(), want) >= want;
                if (report.error)
                    firstError.Note(strip, report.error);
                if (!whole) {
                    shortStrip.Note(strip, nullptr);
                    return; // strips after it cannot matter
                }
                // The buffer is reused for the band's next strip, so use must copy whatever it
                // keeps.
                use(strip, buffer.data());
                ticker.Done(1);
            }
        },
        [&](int stripsDone) { rowsDone(RowsIn(stripsDone, rowsPerStrip, height)); });
    if (shortStrip.Strip() == std::numeric_limits<std::uint32_t>::max())
        return nullptr;
    if (errorSoFar)
        return errorSoFar;
    // If the first error is at strip 5 but the short strip is 3, the data ends before the error
    // mattered, so kErrTruncated is returned.
    if (firstError.Text() && firstError.Strip() <= shortStrip.Strip())
        return firstError.Text();
    return kErrTruncated;
}

std::string EncodeStripsInParallel(std::uint32_t height, std::uint32_t rowsPerStrip, std::size_t stripBytes,
                                   const std::function<void(TIFF* handle)>& configure,
                                   const std::function<std::size_t(std::uint32_t strip, std::uint8_t* buffer)>& fill,
                                   std::vector<std::vector<std::uint8_t>>& coded,
                                   const std::function<void(int rowsDone)>& rowsDone)
{
    const std::uint32_t strips = StripCount(height, rowsPerStrip);
    // One entry per strip, filled by whichever band codes that strip.
    coded.assign(strips, {});
    FirstStrip failure;
    ForRowBands(
        static_cast<int>(strips), static_cast<std::int64_t>(stripBytes) * 8, 1,
        [&](int begin, int end, const RowTicker& ticker) {
            Report report;
            Options opts = MakeOptions(report);
            std::vector<std::uint8_t> sink, raw;
            MemoryFile file;
            file.sink = &sink;
            TiffHandle tif = opts ? OpenMemory(file, "w", opts.get()) : nullptr;
            try {
                raw.resize(stripBytes);
            } catch (const std::bad_alloc&) {
                tif.reset();
            }
            if (!tif) {
                failure.Note(static_cast<std::uint32_t>(begin), report.error ? report.error : kErrNoMemory);
                return;
            }
            // configure must set the fields libtiff needs before TIFFWriteEncodedStrip can code a
            // strip.
            configure(tif.get());
            // Each strip is appended at the end of the file; the bytes after
            // the header are the strip and go away before the next one.
            const std::size_t header = sink.size();
            for (int s = begin; s < end; ++s) {
                const auto strip = static_cast<std::uint32_t>(s);
                // fill writes the strip's raw bytes into raw and returns how many bytes to code.
                const std::size_t size = fill(strip, raw.data());
                // Success needs a non-negative result from libtiff, no reported error, and a sink
                // at least as long as header, because the copy starts at header.
                bool ok = TIFFWriteEncodedStrip(tif.get(), strip, raw.data(), static_cast<tmsize_t>(size)) >= 0 &&
                          !report.error && sink.size() >= header;
                if (ok) {
                    try {
                        coded[strip].assign(sink.begin() + static_cast<std::ptrdiff_t>(header), sink.end());
                    } catch (const std::bad_alloc&) {
                        ok = false;
                    }
                }
                if (!ok) {
                    failure.Note(strip, report.error ? report.error : kErrNoMemory);
                    return;
                }
                sink.resize(header);
                ticker.Done(1);
            }
        },
        [&](int stripsDone) { rowsDone(RowsIn(stripsDone, rowsPerStrip, height)); });
    // Returns empty on success, otherwise the error of the lowest failing strip. Entries of coded
    // may already be filled even when a strip failed.
    return failure.Text() ? failure.Text() : std::string();
}

} // namespace tapetra::codecs::tiff
