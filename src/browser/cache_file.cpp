/*
 * Reads and writes the thumbnail cache file of a folder. Load walks the entries once and keeps
 * each entry's name, record, block size and block position in entries_, plus an index by
 * upper-cased name in byName_. It keeps the descriptor open so that ReadThumb can fetch any block
 * later with positional reads. SaveCache writes only when the file is absent or starts with the
 * magic word. It first streams the entries through WriteCache into SameAsFile to compare them with
 * the present file, and only when they differ into FileSink under WriteFileSafely's temporary
 * path.
 */
#include "cache_file.h"

#include "file_types.h"
#include "thumbnail.h"

#include "raster/files/codecs/errors.h"
#include "raster/base/cp1252.h"
#include "raster/picture/rastra.h"
#include "raster/files/safe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace tapetra {

namespace {

// Assembles four bytes low byte first, whatever the host's byte order: for example 01 02 00 00
// gives 0x201 = 513.
std::uint32_t Le32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Reads exactly `size` bytes at `offset`.
bool ReadAt(int fd, void* buffer, std::size_t size, std::uint64_t offset)
{
    auto* p = static_cast<std::uint8_t*>(buffer);
    while (size > 0) {
        // pread reads at an explicit offset and does not move the descriptor's shared position, so
        // several threads can read through one descriptor.
        const ssize_t n = pread(fd, p, size, static_cast<off_t>(offset));
        // An interrupted call is retried with the same arguments.
        if (n < 0 && errno == EINTR)
            continue;
        // Zero means the file ended before size bytes arrived; either that or an error fails the
        // whole read.
        if (n <= 0)
            return false;
        // After a short read, the buffer pointer, the remaining count and the offset advance
        // together, and the loop asks for the rest.
        p += n;
        size -= static_cast<std::size_t>(n);
        offset += static_cast<std::uint64_t>(n);
    }
    return true;
}

// Four bytes per palette entry times 2^bits: 1 bit gives 8 bytes, 4 bits 64, 8 bits 1024; deeper
// pictures carry no table.
std::size_t ColorTableBytes(int bits) { return bits <= 8 ? 4u * (1u << bits) : 0u; }

} // namespace

std::string CachePath(const std::string& folder)
{
    // An empty folder yields the bare file name, relative to the current directory; a trailing
    // slash is not doubled.
    if (folder.empty() || folder.back() == '/')
        return folder + kCacheFileName;
    return folder + "/" + kCacheFileName;
}

bool StoredCacheName(const std::string& fileName, std::string& stored)
{
    // The conversion must be exact and the result non-empty. It must also leave room for a
    // terminating zero in the 261-byte field, so at most 260 bytes, and hold no zero byte, which
    // would cut the name short when Load reads it back with strnlen.
    return Utf8ToCp1252Exactly(fileName, stored) && !stored.empty() && stored.size() < kCacheNameField &&
           stored.find('\0') == std::string::npos;
}

CacheIndex::~CacheIndex()
{
    if (fd_ >= 0)
        close(fd_);
}

// Every early return still yields a usable, possibly empty index. fd_ is set as soon as open
// succeeds, so Opened() is true even when the content turns out unusable.
std::unique_ptr<CacheIndex> CacheIndex::Load(const std::string& folder)
{
    auto index = std::make_unique<CacheIndex>();
    const int fd = open(CachePath(folder).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return index;
    index->fd_ = fd;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return index;
    const auto fileSize = static_cast<std::uint64_t>(st.st_size);
    std::uint8_t start[6];
    // The first 6 bytes are the 16-bit magic word and the 32-bit entry count.
    if (!ReadAt(fd, start, sizeof start, 0) || (start[0] | (start[1] << 8)) != kCacheMagic)
        return index;
    // The count is read as signed, so a stored value of 0x80000000 or more becomes negative and
    // the loop reads no entries.
    const auto count = static_cast<std::int32_t>(Le32(start + 2));
    std::uint64_t offset = sizeof start;
    std::uint8_t head[kCacheEntryHead];
    for (std::int32_t i = 0; i < count; ++i) {
        // The size test comes before the read, so a count larger than the file can hold stops here
        // and keeps the entries read so far.
        if (offset + kCacheEntryHead > fileSize || !ReadAt(fd, head, sizeof head, offset))
            break;
        CacheIndexEntry e;
        const auto* name = reinterpret_cast<const char*>(head);
        // strnlen stops at the first zero or at the end of the field, so even a 261-byte name
        // without a terminator stays bounded.
        e.name.assign(name, strnlen(name, kCacheNameField));
        e.info = UnpackThumbInfo(head + kCacheNameField);
        e.blockSize = Le32(head + kCacheNameField + kThumbInfoSize);
        e.position = offset + kCacheEntryHead;
        // Each later entry starts where this block ends, so an overlong block drops this entry and
        // every one after it.
        if (e.position + e.blockSize > fileSize)
            break; // cut short
        offset = e.position + e.blockSize;
        // Names that differ only in ASCII case share one key. Indices are appended in file order,
        // which makes Find return the earliest matching entry.
        index->byName_[UpperAscii(e.name)].push_back(index->entries_.size());
        index->entries_.push_back(std::move(e));
    }
    return index;
}

const CacheIndexEntry* CacheIndex::Find(const std::string& storedName, std::uint32_t check) const
{
    // Uses the same upper-casing as Load, so "a.jpg" finds an entry stored as "A.JPG". Among
    // entries of that name, the check value selects the one whose content matches.
    const auto it = byName_.find(UpperAscii(storedName));
    if (it == byName_.end())
        return nullptr;
    for (const std::size_t i : it->second)
        if (entries_[i].info.check == check)
            return &entries_[i];
    return nullptr;
}

TDib CacheIndex::ReadThumb(const CacheIndexEntry& entry) const
{
    TDib thumb;
    const ThumbInfo& info = entry.info;
    const int bits = info.bits;
    // The record is checked before anything is read: depth must be 1, 4, 8 or 24, the colour count
    // must equal TwoPower(bits), and both sides must lie between 1 and kThumbSide.
    if (fd_ < 0 || (bits != 1 && bits != 4 && bits != 8 && bits != 24) || info.colors != TwoPower(bits) ||
        info.thumbWidth < 1 || info.thumbWidth > kThumbSide || info.thumbHeight < 1 ||
        info.thumbHeight > kThumbSide)
        return thumb;
    BITMAPINFO header{};
    // Only the 40-byte header is read first, so the layout of the block can be checked before any
    // larger read.
    if (entry.blockSize < sizeof(BITMAPINFOHEADER) ||
        !ReadAt(fd_, &header.bmiHeader, sizeof(BITMAPINFOHEADER), entry.position))
        return thumb;
    const BITMAPINFOHEADER& h = header.bmiHeader;
    const std::size_t tableBytes = ColorTableBytes(bits);
    // Row byte count from DibRowBytes times the height; the header's biSizeImage and the block
    // size must both agree with this.
    const auto pixelBytes = static_cast<std::uint64_t>(DibRowBytes(info.thumbWidth, bits)) *
                            static_cast<std::uint64_t>(info.thumbHeight);
    // Every header field must match the record and the image must be uncompressed. The block must
    // be exactly header plus table plus pixels: an 8-bit thumbnail needs L = 40 + 1024 +
    // biSizeImage.
    if (h.biSize != sizeof(BITMAPINFOHEADER) || h.biWidth != info.thumbWidth || h.biHeight != info.thumbHeight ||
        h.biBitCount != bits || h.biCompression != BI_RGB || h.biSizeImage != pixelBytes ||
        entry.blockSize != sizeof(BITMAPINFOHEADER) + tableBytes + pixelBytes)
        return thumb;
    if (tableBytes > 0 &&
        !ReadAt(fd_, header.bmiColors, tableBytes, entry.position + sizeof(BITMAPINFOHEADER)))
        return thumb;
    // A colour count is passed only for palette depths; 24-bit thumbnails get 0.
    newdib(thumb, info.thumbWidth, info.thumbHeight, bits, &header, bits <= 8 ? info.colors : 0);
    // A null Bits means newdib could not allocate; the empty thumbnail is returned as it is.
    if (!thumb.Bits)
        return thumb;
    // If the pixel read fails, the partly filled thumbnail is freed, so callers see no pixels
    // rather than partial rows.
    if (!ReadAt(fd_, thumb.Bits, pixelBytes, entry.position + sizeof(BITMAPINFOHEADER) + tableBytes))
        deldib(thumb);
    return thumb;
}

namespace {

// Whether the cache file may be written: it does not exist yet, or starts
// with the magic word.
bool MayWrite(const std::string& path)
{
    // Any open error other than a missing file, such as a permission error, refuses writing,
    // because the file's first bytes cannot be checked.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT;
    std::uint8_t magic[2];
    // A file shorter than two bytes fails ReadAt and counts as not a cache file.
    const bool ours = ReadAt(fd, magic, sizeof magic, 0) && (magic[0] | (magic[1] << 8)) == kCacheMagic;
    close(fd);
    return ours;
}

// Where the bytes of a cache file go: a new file, or a comparison with the
// file that is there.
class ByteSink {
public:
    virtual ~ByteSink() = default;
    virtual void Bytes(const void* data, std::size_t size) = 0;
    // Low byte first, so the bytes match the file format on any host: kCacheMagic 0x1E52 goes out
    // as 52 1E.
    void Le16(std::uint16_t v)
    {
        const std::uint8_t b[2] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)};
        Bytes(b, 2);
    }
    void Le32(std::uint32_t v)
    {
        const std::uint8_t b[4] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                                   static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
        Bytes(b, 4);
    }
};

class FileSink : public ByteSink {
public:
    // A 64 KB stdio buffer batches the many small writes that WriteCache makes per entry. If fopen
    // fails, Bytes does nothing and Close returns false.
    explicit FileSink(const std::string& path) : file_(std::fopen(path.c_str(), "wb"))
    {
        if (file_)
            std::setvbuf(file_, nullptr, _IOFBF, 1 << 16);
    }
    ~FileSink() override
    {
        if (file_)
            std::fclose(file_);
    }
    FileSink(const FileSink&) = delete;
    FileSink& operator=(const FileSink&) = delete;

    void Bytes(const void* data, std::size_t size) override
    {
        // A failed write only sets failed_; later writes still run, and the failure shows in
        // Close.
        if (file_ && size > 0 && std::fwrite(data, 1, size, file_) != size)
            failed_ = true;
    }
    // True when every byte reached the file.
    bool Close()
    {
        if (!file_)
            return false;
        // fclose flushes the buffer, so errors in the last buffered bytes only appear here. file_
        // is cleared so the destructor does not close the file a second time.
        const bool closed = std::fclose(file_) == 0;
        file_ = nullptr;
        return closed && !failed_;
    }

private:
    std::FILE* file_;
    bool failed_ = false;
};

// Compares the bytes with a file's content, in the order they come.
class SameAsFile : public ByteSink {
public:
    // A file that cannot be opened counts as different from the start, so SaveCache goes on to
    // write.
    explicit SameAsFile(const std::string& path) : fd_(open(path.c_str(), O_RDONLY | O_CLOEXEC)), same_(fd_ >= 0) {}
    ~SameAsFile() override
    {
        if (fd_ >= 0)
            close(fd_);
    }
    SameAsFile(const SameAsFile&) = delete;
    SameAsFile& operator=(const SameAsFile&) = delete;

    void Bytes(const void* data, std::size_t size) override
    {
        const auto* p = static_cast<const std::uint8_t*>(data);
        // Once a difference is found, the remaining bytes are ignored. The file is read in 64 KB
        // chunks only as far as the input reaches.
        while (same_ && size > 0) {
            if (at_ == filled_ && !Refill()) {
                same_ = false; // the file ends too early
                return;
            }
            // Compares as much as both the input and the buffered chunk hold, so an input that
            // spans two chunks is checked in two parts.
            const std::size_t n = std::min(size, filled_ - at_);
            same_ = std::memcmp(p, buffer_ + at_, n) == 0;
            at_ += n;
            p += n;
            size -= n;
        }
    }
    // Same bytes, and the file ends where they end.
    bool Same() { return same_ && at_ == filled_ && !Refill() && !failed_; }

private:
    bool Refill()
    {
        // Both positions are reset first, so a failed refill leaves an empty buffer, with at_
        // equal to filled_.
        at_ = filled_ = 0;
        ssize_t n;
        do
            n = read(fd_, buffer_, sizeof buffer_);
        while (n < 0 && errno == EINTR);
        if (n <= 0) {
            // Only a negative result records an error; zero is the ordinary end of file.
            failed_ = n < 0;
            return false;
        }
        filled_ = static_cast<std::size_t>(n);
        return true;
    }
    int fd_;
    bool same_;
    bool failed_ = false;
    std::uint8_t buffer_[1 << 16];
    std::size_t at_ = 0, filled_ = 0;
};

struct StoredEntry {
    const BrowserEntry* entry;
    std::string name; // as stored
};

// Emits the layout that Load parses: the magic word and the count, then for each entry the padded
// name, the packed record, the block size and the thumbnail's header, colour table and pixels.
// Both sinks receive the same sequence of calls, which lets SameAsFile stand in for a write.
void WriteCache(ByteSink& out, const std::vector<StoredEntry>& stored)
{
    out.Le16(kCacheMagic);
    out.Le32(static_cast<std::uint32_t>(stored.size()));
    for (const StoredEntry& s : stored) {
        const TDib& thumb = s.entry->thumb;
        // Zero-filled so that the rest of the field is padding; StoredCacheName guarantees the
        // name leaves at least one zero.
        char name[kCacheNameField] = {};
        std::memcpy(name, s.name.data(), s.name.size());
        out.Bytes(name, sizeof name);
        std::uint8_t record[kThumbInfoSize];
        PackThumbInfo(s.entry->info, record);
        out.Bytes(record, sizeof record);
        const std::size_t table = ColorTableBytes(DibBitCount(thumb));
        const std::size_t pixels = DibImageSize(thumb);
        // The block size is taken from the thumbnail itself: a 24-bit thumbnail has no table, so L
        // = 40 + DibImageSize.
        out.Le32(static_cast<std::uint32_t>(sizeof(BITMAPINFOHEADER) + table + pixels));
        out.Bytes(&thumb.Info->bmiHeader, sizeof(BITMAPINFOHEADER));
        out.Bytes(thumb.Info->bmiColors, table);
        out.Bytes(thumb.Bits, pixels);
    }
}

} // namespace

CacheWrite SaveCache(const std::string& folder, const std::vector<BrowserEntry>& entries)
{
    // Returns before the file is examined, so an existing cache stays untouched.
    if (entries.empty())
        return CacheWrite::NothingToWrite;
    const std::string path = CachePath(folder);
    if (!MayWrite(path))
        return CacheWrite::LeftAlone;

    std::vector<StoredEntry> stored;
    for (const BrowserEntry& e : entries) {
        std::string name;
        // Entries without pixels, or with names the cache cannot hold, are skipped, so the stored
        // count can be smaller than entries.size().
        if (e.thumb.Bits && StoredCacheName(e.name, name))
            stored.push_back({&e, std::move(name)});
    }
    // A visit that found everything in the cache would write the same file
    // again: reading it costs less than writing it, and leaves it untouched.
    {
        // The scope closes the comparison's descriptor before the file may be replaced.
        SameAsFile old(path);
        WriteCache(old, stored);
        if (old.Same())
            return CacheWrite::Unchanged;
    }
    const std::string error = WriteFileSafely(path, [&](const std::string& tempPath) -> std::string {
        FileSink out(tempPath);
        WriteCache(out, stored);
        // An empty string tells WriteFileSafely that the write succeeded; an error text makes
        // SaveCache report Failed.
        return out.Close() ? std::string() : std::string(codecs::kErrCannotWrite);
    });
    return error.empty() ? CacheWrite::Written : CacheWrite::Failed;
}

} // namespace tapetra
