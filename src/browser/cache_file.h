// The thumbnail cache file "kolbrwse.tcf" in a browsed folder, all numbers
// little-endian:
//
//   2 bytes   magic word 0x1E52
//   4 bytes   n, the number of entries (signed)
//   n entries, each:
//     261 bytes  file name without folder in code page 1252, zero-terminated
//                and padded with zeros
//     32 bytes   the information record (thumb_info.h)
//     4 bytes    L = 40 + P + S, the size of the thumbnail block
//     40 + P     the thumbnail's BITMAPINFOHEADER and colour table, P = 4 x
//                colours for pictures of up to 256 colours, else 0
//     S          the thumbnail's pixel rows, bottom-up (S = biSizeImage)
//
// A file of that name that does not start with the magic word belongs to
// somebody else and is never overwritten.
#pragma once

#include "browser_entry.h"
#include "thumb_info.h"

#include "raster/picture/tdib.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace tapetra {

inline constexpr const char* kCacheFileName = "kolbrwse.tcf";
inline constexpr std::uint16_t kCacheMagic = 0x1E52;
inline constexpr std::size_t kCacheNameField = 261;
inline constexpr std::size_t kCacheEntryHead = kCacheNameField + kThumbInfoSize + 4; // before the block

// The cache file of a folder (with or without a trailing "/").
std::string CachePath(const std::string& folder);

// A file name as the cache stores it: code page 1252, at most 260 bytes.
// False for names that do not fit; their pictures are shown but not cached.
bool StoredCacheName(const std::string& fileName, std::string& stored);

struct CacheIndexEntry {
    std::string name; // as stored (code page 1252)
    ThumbInfo info;
    std::uint64_t position = 0;  // where the thumbnail block starts
    std::uint32_t blockSize = 0; // L
};

// The entries of a folder's cache file, and the open file to read their
// thumbnails from. Reading thumbnails is safe from several threads at once.
class CacheIndex {
public:
    CacheIndex() = default;
    ~CacheIndex();
    CacheIndex(const CacheIndex&) = delete;
    CacheIndex& operator=(const CacheIndex&) = delete;

    // Reads the index of folder's cache file. Without a readable file the
    // index is empty and Opened() false; with another magic word, or entries
    // cut short, it holds the entries read completely before.
    static std::unique_ptr<CacheIndex> Load(const std::string& folder);

    bool Opened() const { return fd_ >= 0; }
    const std::vector<CacheIndexEntry>& Entries() const { return entries_; }

    // The first entry whose name equals `storedName` when ASCII letters are
    // upper-cased, and whose check value is `check`; nullptr when none.
    const CacheIndexEntry* Find(const std::string& storedName, std::uint32_t check) const;

    // The entry's thumbnail, with the recorded size, depth and colour table.
    // No pixels when the block does not hold a thumbnail that agrees with
    // its record, cannot be read, or memory is short.
    TDib ReadThumb(const CacheIndexEntry& entry) const;

private:
    int fd_ = -1;
    std::vector<CacheIndexEntry> entries_;
    std::unordered_map<std::string, std::vector<std::size_t>> byName_; // upper-cased name -> entries
};

enum class CacheWrite {
    Written,
    Unchanged,      // the file holds these entries already, byte for byte, and was not touched
    NothingToWrite, // the list is empty
    LeftAlone,      // a file of that name that is not a cache file (or cannot be read)
    Failed,         // the file could not be written; an old one stays as it was
};

// Writes the entries in list order as the folder's cache file (names that
// cannot be stored are left out), atomically: under a temporary name that
// replaces the file only when complete. A file that already holds exactly
// these bytes is left as it is.
CacheWrite SaveCache(const std::string& folder, const std::vector<BrowserEntry>& entries);

} // namespace tapetra
