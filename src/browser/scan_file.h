// What the scan does with one file of the folder: read it once with its
// check value, then take its thumbnail from the cache, or decode it and make
// a new one.
#pragma once

#include "browser_entry.h"

#include <functional>
#include <string>

namespace tapetra {

class CacheIndex;
class ReadBuffer;

struct FileOutcome {
    enum class Kind {
        Entry,   // a thumbnail for the list
        Failed,  // not readable or no picture: logged with `error`
        Dropped, // the thumbnail could not be made (memory): no entry, no message
    } kind = Kind::Failed;
    BrowserEntry entry; // name set in every case
    std::string error;
};

// `index` may be nullptr (no cache). `progress` gets the share of the file
// read so far. A cached thumbnail is used when the cache has an entry of the
// same name (ASCII letters in any case) and check value, and its block holds
// a sound thumbnail; names the cache cannot store are never looked up.
FileOutcome ScanFile(const std::string& folder, const std::string& name, int fileType, const CacheIndex* index,
                     ReadBuffer& buffer, const std::function<void(int)>& progress);

} // namespace tapetra
