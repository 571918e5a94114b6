// JPEG (JFIF) on libjpeg-turbo, file type codes 7 (JIF) and 8 (JPG).
//
// Reading: baseline, progressive and arithmetic-coded files. Colour files
// load as 24-bit, greyscale as 8-bit with a grey palette, CMYK and YCCK
// (also Adobe's inverted CMYK) as 24-bit. Damaged or cut-off files are an
// error, not a half-grey picture. Writing: 24-bit pictures as colour JPEG;
// palette pictures as 8-bit greyscale when every palette entry is grey,
// else as colour; at the quality of EncodeOptions::jpegQuality.
#pragma once

#include "codec.h"

namespace tapetra::codecs {

bool SniffJpeg(Bytes head);
std::string DecodeJpeg(Bytes data, TDib& out, const ProgressFn& progress);
std::string EncodeJpeg(const TDib& dib, const std::string& path, const EncodeOptions& options);

} // namespace tapetra::codecs
