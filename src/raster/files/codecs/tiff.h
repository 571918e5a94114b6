// TIFF on libtiff, file type code 13.
//
// Reading: the first page, in strips or tiles, any compression libtiff
// knows. Palette and grey pictures of 1, 2, 4 and 8 bits (and 16-bit grey)
// stay palette pictures (2-bit data becomes 4-bit; MinIsWhite turns the
// grey ramp round), 8- and 16-bit RGB loads as 24-bit with any alpha laid
// onto white; everything else (YCbCr, CMYK, Lab, separate planes, other
// orientations, ...) goes through libtiff's RGBA reader. Writing: palette
// pictures with their palette (as plain grey when the palette is the grey
// ramp of the depth), 24-bit as RGB; LZW compressed unless
// EncodeOptions::tiffLzw is off.
#pragma once

#include "codec.h"

namespace tapetra::codecs {

bool SniffTiff(Bytes head);
std::string DecodeTiff(Bytes data, TDib& out, const ProgressFn& progress);
std::string EncodeTiff(const TDib& dib, const std::string& path, const EncodeOptions& options);

} // namespace tapetra::codecs
