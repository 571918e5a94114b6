// Windows and OS/2 bitmaps: BMP and DIB files, and RLE-compressed bitmaps.
#pragma once

#include "codec.h"

namespace tapetra::codecs {

// "BM" files (also inside an OS/2 "BA" bitmap array).
bool SniffBmp(Bytes head);
// Reads a bitmap file, or a packed bitmap without file header (header,
// colour table and pixels in one block, as on the clipboard).
std::string DecodeBmp(Bytes data, TDib& out, const ProgressFn& progress);
// Writes the picture uncompressed in its own depth.
std::string EncodeBmp(const TDib& dib, const std::string& path, const EncodeOptions& options);
// Writes a run-length compressed bitmap: 8-bit pictures as RLE8, 4-bit as
// RLE4; 1-bit pictures go out as 4-bit, 24-bit ones reduced to 256 colours.
std::string EncodeRle(const TDib& dib, const std::string& path, const EncodeOptions& options);

} // namespace tapetra::codecs
