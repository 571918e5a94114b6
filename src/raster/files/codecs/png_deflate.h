// PNG's image data whole, in one buffer, instead of row by row.
//
// Writing: the rows are filtered on all cores into one buffer (no filter for
// palette and grey pictures, "up" for 24-bit ones), packed by zlib in blocks
// on all cores into one stream and written with the chunks the file needs
// (IHDR, PLTE, pHYs, IDAT, IEND). Reading: the image data of non-interlaced
// files of up to 8 bits per sample, once libpng has read and checked
// everything before it, unpacked in one call by libdeflate (several times
// faster than zlib's inflate).
#pragma once

#include "codec.h"
#include "lib_support.h"

#include <cstddef>
#include <optional>
#include <string>

namespace tapetra::codecs::png {

// Writes `dib` as PNG to the file `path`. std::nullopt when there is no
// memory for the whole-picture buffers (nothing has been written then);
// else an empty string on success or the error text.
std::optional<std::string> WriteWhole(const TDib& dib, const std::string& path, const EncodeOptions& options);

// How the unfiltered rows of the file become picture rows.
enum class WholeRows {
    Copy,       // as stored (palette and grey of 1, 4, 8 bits)
    SwapRgb,    // red, green, blue to blue, green, red
    RgbaOnWhite // red, green, blue, alpha onto white paper
};

struct WholeLayout {
    int width = 0, height = 0;
    std::size_t rowBytes = 0; // of a file row, without its filter byte
    int bpp = 1;              // the filters' distance to the left neighbour
    WholeRows rows = WholeRows::Copy;
};

// Reads the image data that starts at byte `idatData` of the file (just
// after the first IDAT chunk's header) into `out`, which has the picture's
// size and depth. False, when the data is not one whole, intact zlib stream
// of exactly the picture's rows or a row names an unknown filter: libpng
// then reads the file as usual (and finds the fault).
bool ReadWhole(Bytes file, std::size_t idatData, const WholeLayout& layout, TDib& out, lib::RowProgress& progress);

} // namespace tapetra::codecs::png
