// Strips of a TIFF file coded in parallel on the core's thread pool, each
// through libtiff's own coder on a handle of its band: strips are
// independent, so every strip comes out as one libtiff handle alone would
// make it, byte for byte.
#pragma once

#include "tiff_io.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tapetra::codecs::tiff {

// Rows [first, first + count) of a file of `height` rows in strips of `rowsPerStrip`.
struct StripRows {
    std::uint32_t first = 0, count = 0;
};
StripRows RowsOfStrip(std::uint32_t strip, std::uint32_t rowsPerStrip, std::uint32_t height);

// Whether ReadStripsInParallel serves this compression.
bool StripsCodeApart(std::uint16_t compression);

// Reads the strips of the first directory of the file `data` (rows of
// `scanline` bytes) and hands each strip's decoded bytes to use(strip,
// bytes). `errorSoFar` is the error the file's opening reported. Returns
// nullptr when every strip was whole, else the text a read strip by strip
// would give: the first error libtiff reported up to the first short strip,
// or kErrTruncated. rowsDone(n) is called on the calling thread.
const char* ReadStripsInParallel(Bytes data, const char* errorSoFar, std::uint32_t height, std::uint32_t rowsPerStrip,
                                 std::uint64_t scanline,
                                 const std::function<void(std::uint32_t strip, const std::uint8_t* bytes)>& use,
                                 const std::function<void(int rowsDone)>& rowsDone);

// Encodes every strip: configure(handle) gives a new handle the fields of
// the file being written, fill(strip, buffer) puts the strip's raw bytes
// into the buffer and returns their number. The coded strips land in
// `coded`. Returns an empty string on success, else the error text.
std::string EncodeStripsInParallel(std::uint32_t height, std::uint32_t rowsPerStrip, std::size_t stripBytes,
                                   const std::function<void(TIFF* handle)>& configure,
                                   const std::function<std::size_t(std::uint32_t strip, std::uint8_t* buffer)>& fill,
                                   std::vector<std::vector<std::uint8_t>>& coded,
                                   const std::function<void(int rowsDone)>& rowsDone);

} // namespace tapetra::codecs::tiff
