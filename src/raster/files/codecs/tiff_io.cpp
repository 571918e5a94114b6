/*
 * Lets libtiff read and write TIFF data held in memory, and gathers its messages for each handle.
 * MakeOptions switches off the process-wide handlers once, routes each handle's errors and
 * warnings into a caller's Report, and caps single allocations. OpenMemory then opens a MemoryFile
 * through the Mem* callbacks, over fixed bytes or over a growing vector. ErrorOr turns the Report
 * into the text that callers return.
 */
#include "tiff_io.h"

#include "errors.h"
#include "lib_support.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>

namespace tapetra::codecs::tiff {

namespace {

int OnError(TIFF*, void* user, const char*, const char* fmt, va_list)
{
    // Only the first error counts. A format string that mentions memory gives kErrNoMemory and any
    // other gives kErrCorrupt. A full disk, oversize file, quota or I/O failure also keeps its
    // errno in writeErrno.
    auto* report = static_cast<Report*>(user);
    if (!report->error) {
        const bool memory = fmt && (std::strstr(fmt, "memory") || std::strstr(fmt, "Memory"));
        if (memory)
            report->error = kErrNoMemory;
        else if (errno == ENOSPC || errno == EFBIG || errno == EDQUOT || errno == EIO)
            report->writeErrno = errno;
        report->error = memory ? kErrNoMemory : kErrCorrupt;
    }
    return 1; // handled: libtiff's own handlers stay quiet
}

// Warnings stay quiet, except one: libtiff drops a tag whose data it cannot
// read (a file cut short) and goes on, which would turn a palette picture
// without its colour map into a grey one.
int OnWarning(TIFF*, void* user, const char*, const char* fmt, va_list)
{
    if (fmt && std::strstr(fmt, "IO error"))
        static_cast<Report*>(user)->lostTag = true;
    return 1;
}

void SilenceGlobalHandlers()
{
    static std::once_flag once;
    // call_once clears the global handlers a single time, even when several threads open files at
    // once, so only the per-handle handlers set in MakeOptions hear anything.
    std::call_once(once, [] {
        TIFFSetErrorHandler(nullptr);
        TIFFSetWarningHandler(nullptr);
    });
}

tmsize_t MemRead(thandle_t h, void* buf, tmsize_t size)
{
    auto* f = static_cast<MemoryFile*>(h);
    // A file being written is read back from its sink. A read that crosses the end is cut short:
    // with 100 bytes, pos 96 and size 10, it copies 4 bytes.
    if (f->sink) {
        const std::vector<std::uint8_t>& s = *f->sink;
        if (size <= 0 || f->pos >= s.size())
            return 0;
        const std::uint64_t n = std::min<std::uint64_t>(static_cast<std::uint64_t>(size), s.size() - f->pos);
        std::memcpy(buf, s.data() + f->pos, n);
        f->pos += n;
        return static_cast<tmsize_t>(n);
    }
    if (size <= 0 || f->pos >= f->data.size())
        return 0;
    const std::uint64_t n = std::min<std::uint64_t>(static_cast<std::uint64_t>(size), f->data.size() - f->pos);
    std::memcpy(buf, f->data.data() + f->pos, n);
    f->pos += n;
    return static_cast<tmsize_t>(n);
}

tmsize_t MemWrite(thandle_t h, void* buf, tmsize_t size)
{
    auto* f = static_cast<MemoryFile*>(h);
    // Read-only files take nothing. Writing past the end zero-fills the gap, because resize
    // value-initialises new bytes. A failed resize sets errno to ENOMEM and reports 0 bytes
    // written.
    if (!f->sink || size < 0)
        return 0;
    std::vector<std::uint8_t>& s = *f->sink;
    const std::uint64_t end = f->pos + static_cast<std::uint64_t>(size);
    try {
        if (end > s.size())
            s.resize(end);
    } catch (...) {
        errno = ENOMEM;
        return 0;
    }
    std::memcpy(s.data() + f->pos, buf, static_cast<std::size_t>(size));
    f->pos = end;
    return size;
}

std::uint64_t MemLength(const MemoryFile& f) { return f.sink ? f.sink->size() : f.data.size(); }

toff_t MemSeek(thandle_t h, toff_t off, int whence)
{
    auto* f = static_cast<MemoryFile*>(h);
    std::uint64_t base = 0;
    if (whence == SEEK_CUR)
        base = f->pos;
    else if (whence == SEEK_END)
        base = MemLength(*f);
    // A target beyond UINT64_MAX returns -1 and leaves pos alone. Seeking past the end is allowed:
    // with 100 bytes, SEEK_END and off 8 give pos 108.
    if (off > UINT64_MAX - base)
        return static_cast<toff_t>(-1);
    f->pos = base + off;
    return f->pos;
}

int MemClose(thandle_t) { return 0; }
toff_t MemSize(thandle_t h) { return MemLength(*static_cast<MemoryFile*>(h)); }

int MemMap(thandle_t h, void** base, toff_t* size)
{
    auto* f = static_cast<MemoryFile*>(h);
    // Only read-only files are mapped, straight onto data. A writing file refuses, so libtiff
    // reads the changing sink through MemRead.
    if (f->sink)
        return 0;
    *base = const_cast<std::uint8_t*>(f->data.data());
    *size = f->data.size();
    return 1;
}

void MemUnmap(thandle_t, void*, toff_t) {}

} // namespace

Options MakeOptions(Report& report)
{
    SilenceGlobalHandlers();
    Options opts(TIFFOpenOptionsAlloc());
    // Allocating the options may fail; a null opts is then returned as is, and callers check it.
    if (opts) {
        TIFFOpenOptionsSetErrorHandlerExtR(opts.get(), OnError, &report);
        TIFFOpenOptionsSetWarningHandlerExtR(opts.get(), OnWarning, &report);
        // No single allocation beyond what the largest allowed picture
        // could need (a forged strip size must not reserve gigabytes).
        const std::uint64_t limit = std::clamp<std::uint64_t>(lib::DecodePixelLimit() * 8, 64u << 20, 2048u << 20);
        // The cap is eight bytes for each allowed pixel, held between 64 MiB and 2 GiB. A limit of
        // 100 million pixels would give 800,000,000 bytes.
        TIFFOpenOptionsSetMaxSingleMemAlloc(opts.get(), static_cast<tmsize_t>(limit));
    }
    return opts;
}

TiffHandle OpenMemory(MemoryFile& file, const char* mode, TIFFOpenOptions* options)
{
    // The address of file is the client handle libtiff passes to every callback, so file must
    // outlive the returned handle.
    return TiffHandle(TIFFClientOpenExt("picture", mode, &file, MemRead, MemWrite, MemSeek, MemClose, MemSize, MemMap,
                                        MemUnmap, options));
}

const char* ErrorOr(const Report& report, const char* fallback) { return report.error ? report.error : fallback; }

} // namespace tapetra::codecs::tiff
