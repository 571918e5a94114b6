/*
 * Checks EMF bytes for a sound header and an unbroken record chain up to the end record, then
 * turns them into a 24-bit DIB. Open reads the file and hands the bytes to FromBytes, which runs
 * CheckEmf and keeps the checked bytes with their bounds. Render has ToSvg run the emf2svg
 * converter in a forked child under a time and size limit, loads the SVG into QSvgRenderer with
 * the bounds as its view box, and paints it band by band into the DIB.
 */
#include "emf_drawing.h"

#include "raster/files/codecs/errors.h"
#include "raster/picture/rastra.h"
#include "raster/files/whole_file.h"

#include <emf2svg.h>

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstring>

namespace tapetra {

namespace {

// Render copies the first three bytes of each 32-bit pixel as blue, green, red, which holds only
// on a little-endian host.
static_assert(std::endian::native == std::endian::little, "QImage::Format_RGB32 rows are read as B, G, R, A bytes");

constexpr std::uint32_t kEmrHeader = 1;
constexpr std::uint32_t kEmrEof = 14;
constexpr std::uint32_t kEmfSignature = 0x464D4520; // " EMF"
constexpr std::size_t kHeaderMinSize = 88;
// Limits well beyond any drawing a user would import.
constexpr std::size_t kMaxEmfBytes = 256u * 1024 * 1024;
// Cap on the converter's output; beyond it ToSvg stops reading and kills the child.
constexpr std::size_t kMaxSvgBytes = 1024u * 1024 * 1024;
constexpr auto kConverterTimeout = std::chrono::seconds(60);

// Little-endian 32-bit read; the caller keeps at + 3 inside the data.
std::uint32_t u32(std::span<const std::uint8_t> d, std::size_t at)
{
    return std::uint32_t{d[at]} | std::uint32_t{d[at + 1]} << 8 | std::uint32_t{d[at + 2]} << 16 |
           std::uint32_t{d[at + 3]} << 24;
}

std::int32_t i32(std::span<const std::uint8_t> d, std::size_t at) { return static_cast<std::int32_t>(u32(d, at)); }

// Zero is CheckEmf's failure result, since no accepted EMF has length 0.
std::size_t fail(std::string* error, const char* reason)
{
    if (error)
        *error = reason;
    return 0;
}

// Whether [offset, offset + count * unit) lies inside a record of `size` bytes
// and after its first `fixed` bytes.
bool insideRecord(std::uint64_t offset, std::uint64_t count, std::uint64_t unit, std::uint64_t fixed,
                  std::uint64_t size)
{
    // Dividing the room left by the unit, instead of multiplying the count, cannot overflow; e.g.
    // offset 92, count 10, unit 2 in a 108-byte record: 10 <= (108 - 92) / 2 = 8 fails.
    return count == 0 || (offset >= fixed && offset <= size && count <= (size - offset) / unit);
}

// Retries after signal interruptions and partial writes until every byte is out; false on any
// other error or a zero-byte write.
bool writeAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

// Returns the length the header declares, or 0 with a German message in error; bounds is written
// only on success.
std::size_t CheckEmf(std::span<const std::uint8_t> data, EmfBounds* bounds, std::string* error)
{
    if (data.size() < kHeaderMinSize)
        return fail(error, "Die Datei ist zu kurz für eine Vektorgrafik.");
    // Offset 0 is the record type and offset 40 the signature, both fixed by the EMF header
    // layout.
    if (u32(data, 0) != kEmrHeader || u32(data, 40) != kEmfSignature)
        return fail(error, "Die Datei ist keine Vektorgrafik im EMF-Format.");
    const std::uint32_t headerSize = u32(data, 4);
    const std::uint32_t total = u32(data, 48);
    if (headerSize < kHeaderMinSize || headerSize % 4 != 0 || headerSize > data.size())
        return fail(error, "Der Kopf der Vektorgrafik ist beschädigt.");
    if (total < headerSize || total > data.size())
        return fail(error, "Die Vektorgrafik ist unvollständig.");
    // Description string and pixel format must lie inside the header record.
    const std::uint32_t descriptionChars = u32(data, 60);
    const std::uint32_t descriptionOffset = u32(data, 64);
    if (!insideRecord(descriptionOffset, descriptionChars, 2, kHeaderMinSize, headerSize))
        return fail(error, "Der Kopf der Vektorgrafik ist beschädigt.");
    // Only a header of at least 100 bytes carries the pixel-format size and offset at 88 and 92.
    if (headerSize >= 100) {
        const std::uint32_t formatSize = u32(data, 88);
        const std::uint32_t formatOffset = u32(data, 92);
        if (!insideRecord(formatOffset, formatSize, 1, kHeaderMinSize, headerSize))
            return fail(error, "Der Kopf der Vektorgrafik ist beschädigt.");
    }
    // Left, top, right and bottom of the drawing's bounds; a width or height below 1 leaves
    // nothing to draw.
    EmfBounds b{i32(data, 8), i32(data, 12), i32(data, 16), i32(data, 20)};
    if (b.Width() < 1 || b.Height() < 1)
        return fail(error, "Die Vektorgrafik ist leer.");

    // The records must follow each other exactly up to the end record.
    std::size_t at = headerSize;
    for (;;) {
        // at never passes total, because the header size and each record size are checked against
        // what is left, so this cannot wrap; fewer than 8 bytes cannot hold another type and size.
        if (total - at < 8)
            return fail(error, "Die Vektorgrafik ist unvollständig.");
        const std::uint32_t type = u32(data, at);
        const std::uint32_t size = u32(data, at + 4);
        if (size < 8 || size % 4 != 0 || size > total - at || type == kEmrHeader)
            return fail(error, "Die Vektorgrafik enthält einen beschädigten Eintrag.");
        if (type == kEmrEof) {
            // The end record holds type, size, palette count, palette offset and a trailing size
            // field, 20 bytes in all.
            if (size < 20)
                return fail(error, "Die Vektorgrafik enthält einen beschädigten Eintrag.");
            const std::uint32_t paletteEntries = u32(data, at + 8);
            const std::uint32_t paletteOffset = u32(data, at + 12);
            // Palette entries are 4 bytes each and start after the record's first 16 bytes.
            if (!insideRecord(paletteOffset, paletteEntries, 4, 16, size))
                return fail(error, "Die Vektorgrafik enthält einen beschädigten Eintrag.");
            break;
        }
        at += size;
    }
    if (bounds)
        *bounds = b;
    // total may be less than the data's size; FromBytes drops whatever follows it.
    return total;
}

std::optional<EmfDrawing> EmfDrawing::Open(const std::string& path, std::string* error)
{
    std::vector<std::uint8_t> data;
    // An empty reason means the read succeeded; files over kMaxEmfBytes are refused.
    const std::string why = ReadWholeFile(path, data, kMaxEmfBytes);
    if (!why.empty()) {
        if (error)
            *error = why == codecs::kErrTooLargeFile ? "Die Vektorgrafik ist zu groß."
                     : why == codecs::kErrNotFound   ? "Datei nicht gefunden"
                                                     : "Die Datei kann nicht gelesen werden.";
        return std::nullopt;
    }
    return FromBytes(std::move(data), error);
}

std::optional<EmfDrawing> EmfDrawing::FromBytes(std::vector<std::uint8_t> data, std::string* error)
{
    EmfDrawing drawing;
    const std::size_t length = CheckEmf(data, &drawing.bounds_, error);
    if (length == 0)
        return std::nullopt;
    data.resize(length);
    drawing.data_ = std::move(data);
    return drawing;
}

std::optional<std::string> EmfDrawing::ToSvg() const
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return std::nullopt;
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return std::nullopt;
    }
    if (child == 0) {
        // The converter alone, in the child: its output goes through the
        // pipe, its chatter nowhere.
        ::close(fds[0]);
        const int devNull = ::open("/dev/null", O_WRONLY);
        if (devNull >= 0) {
            ::dup2(devNull, STDOUT_FILENO);
            ::dup2(devNull, STDERR_FILENO);
        }
        // The child has its own copy of the memory: the converter's
        // non-const parameter cannot touch the parent's data.
        char* contents = const_cast<char*>(reinterpret_cast<const char*>(data_.data()));
        generatorOptions options{};
        options.svgDelimiter = true;
        char* svg = nullptr;
        std::size_t svgLength = 0;
        const int ok = emf2svg(contents, data_.size(), &svg, &svgLength, &options);
        // The child exits with 0 only if the converter succeeded, gave a buffer and every byte
        // reached the pipe; _exit skips the exit handlers and stdio buffers copied from the
        // parent.
        const bool written = ok && svg && writeAll(fds[1], svg, svgLength);
        ::_exit(written ? 0 : 2);
    }
    ::close(fds[1]);
    std::string svg;
    bool complete = false;
    const auto deadline = std::chrono::steady_clock::now() + kConverterTimeout;
    char buffer[65536];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                              std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        pollfd p{fds[0], POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
        // An interrupted poll retries with the recomputed time left; a timeout or poll error ends
        // reading as incomplete.
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            break;
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        if (n == 0) {
            complete = true;
            break;
        }
        // Output beyond the cap ends reading without complete, so the child is killed below.
        if (svg.size() + static_cast<std::size_t>(n) > kMaxSvgBytes)
            break;
        svg.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    // Killing first keeps waitpid from blocking on a child still running or stuck writing into a
    // full pipe.
    if (!complete)
        ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // Only a child that ended normally with exit 0 after end of file and with non-empty output
    // counts.
    if (!complete || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || svg.empty())
        return std::nullopt;
    return svg;
}

TDib EmfDrawing::Render(int width, int height, const ProgressFn& progress) const
{
    TDib picture;
    // An empty TDib is the failure result, for sizes out of range as for any later failure.
    if (width < 1 || height < 1 || width > kMaxDibSide || height > kMaxDibSide)
        return picture;
    const std::optional<std::string> svg = ToSvg();
    if (!svg)
        return picture;
    QSvgRenderer renderer(QByteArray::fromStdString(*svg));
    if (!renderer.isValid())
        return picture;
    // The converter places the drawing's bounds at the origin; the bounds
    // rectangle is inclusive, so it covers Width() x Height() units.
    renderer.setViewBox(QRectF(0, 0, static_cast<double>(Width()), static_cast<double>(Height())));

    newdib(picture, width, height, 24, nullptr, 0);
    if (!picture.Bits)
        return picture;
    // Drawn in bands, so that only the picture itself needs memory of its size.
    const int bandRows = std::clamp(static_cast<int>((16 << 20) / (std::int64_t{width} * 4)), 1, height);
    // Each band is at most about 16 MiB of 32-bit pixels: for width 4096 that is 16 MiB / 16384
    // bytes = 1024 rows, clamped to 1 … height.
    QImage band(width, bandRows, QImage::Format_RGB32);
    if (band.isNull()) {
        deldib(picture);
        return picture;
    }
    for (int top = 0; top < height; top += bandRows) {
        // White where the drawing leaves the band uncovered, refilled for each band since the
        // image is reused.
        band.fill(Qt::white);
        {
            QPainter painter(&band);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            // Shifting up by top and rendering the whole picture rectangle puts rows top … top +
            // bandRows - 1 into the band; the rest is clipped.
            painter.translate(0, -top);
            renderer.render(&painter, QRectF(0, 0, width, height));
        }
        const int rows = std::min(bandRows, height - top);
        for (int r = 0; r < rows; ++r) {
            // 0xAARRGGBB in memory is B, G, R, A: the first three bytes are a DIB pixel.
            const std::uint8_t* src = band.constScanLine(r);
            std::uint8_t* dst = DibRow(picture, top + r);
            for (int x = 0; x < width; ++x, src += 4, dst += 3) {
                dst[0] = src[0];
                dst[1] = src[1];
                dst[2] = src[2];
            }
        }
        // Percent of rows done, reaching 100 with the last band.
        Report(progress, static_cast<int>(std::int64_t{top + rows} * 100 / height));
    }
    return picture;
}

} // namespace tapetra
