/*
 * Decides what one folder file becomes during a scan. The file is read once into the shared buffer
 * along with its check value. Its thumbnail is then taken from the cache index when name and check
 * value match and the stored block reads back, or is otherwise decoded from the same buffer bytes.
 * The outcome starts as Failed and becomes Entry only on a cache hit or a made thumbnail.
 */
#include "scan_file.h"

#include "cache_file.h"
#include "check_value.h"
#include "folder_listing.h"
#include "thumbnail.h"

#include <span>

namespace tapetra {

FileOutcome ScanFile(const std::string& folder, const std::string& name, int fileType, const CacheIndex* index,
                     ReadBuffer& buffer, const std::function<void(int)>& progress)
{
    FileOutcome out;
    out.entry.name = name;
    // A read error ends the scan of this file as Failed, carrying that error.
    const CheckedFile file = ReadFileChecked(PathIn(folder, name), buffer, progress);
    if (!file.error.empty()) {
        out.error = file.error;
        return out;
    }
    std::string stored;
    // Names that StoredCacheName rejects skip the lookup entirely.
    if (index && StoredCacheName(name, stored))
        if (const CacheIndexEntry* cached = index->Find(stored, file.check)) {
            TDib thumb = index->ReadThumb(*cached);
            if (thumb.Bits) {
                out.kind = FileOutcome::Kind::Entry;
                out.entry.thumb = std::move(thumb);
                out.entry.info = cached->info;
                out.entry.cached = true;
                return out;
            }
            // A damaged block: the picture is decoded instead.
        }
    // Decodes from the buffer just filled; file.size limits the span to this file's bytes.
    MadeThumbnail made = ThumbnailOfFile(std::span<const std::uint8_t>(buffer.data(), file.size), name, fileType,
                                         file.check);
    switch (made.outcome) {
    case MadeThumbnail::Outcome::Made:
        out.kind = FileOutcome::Kind::Entry;
        out.entry.thumb = std::move(made.thumb);
        out.entry.info = made.info;
        break;
    // Out of memory makes the outcome Dropped with no error text, so nothing is logged.
    case MadeThumbnail::Outcome::NoMemory:
        out.kind = FileOutcome::Kind::Dropped;
        break;
    // The kind stays at its default, Failed.
    case MadeThumbnail::Outcome::Failed:
        out.error = made.error;
        break;
    }
    return out;
}

} // namespace tapetra
