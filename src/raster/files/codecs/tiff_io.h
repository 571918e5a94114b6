// libtiff's side of the TIFF codec: error reports per file handle, opening
// a file held in memory, and strip data kept in memory while it is coded.
#pragma once

#include "codec.h"

#include <tiffio.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace tapetra::codecs::tiff {

// What libtiff reported through our handlers: the first error decides the
// text the user sees; messages themselves are not shown.
struct Report {
    const char* error = nullptr;
    int writeErrno = 0;
    bool lostTag = false; // a tag's data lay beyond the end of the file
};

struct OptionsDeleter {
    void operator()(TIFFOpenOptions* o) const { TIFFOpenOptionsFree(o); }
};
using Options = std::unique_ptr<TIFFOpenOptions, OptionsDeleter>;

// Options that send libtiff's errors and warnings to `report` and limit
// single allocations to what the largest allowed picture could need.
Options MakeOptions(Report& report);

struct TiffCloser {
    void operator()(TIFF* t) const { TIFFClose(t); }
};
using TiffHandle = std::unique_ptr<TIFF, TiffCloser>;

// A file in memory as libtiff's client file: read-only bytes, or a growing
// buffer that written data lands in.
struct MemoryFile {
    Bytes data;
    std::uint64_t pos = 0;
    std::vector<std::uint8_t>* sink = nullptr; // set for writing
};

// Opens `file` for reading ("r") or writing ("w").
TiffHandle OpenMemory(MemoryFile& file, const char* mode, TIFFOpenOptions* options);

const char* ErrorOr(const Report& report, const char* fallback);

} // namespace tapetra::codecs::tiff
