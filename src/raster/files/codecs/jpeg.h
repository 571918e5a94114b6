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

#include <cstddef>
#include <cstdint>
#include <functional>

namespace tapetra::codecs {

bool SniffJpeg(Bytes head);
std::string DecodeJpeg(Bytes data, TDib& out, const ProgressFn& progress);
std::string EncodeJpeg(const TDib& dib, const std::string& path, const EncodeOptions& options);

// Streaming form of the writer, for JPEG data inside another file: a picture
// of width x height with 1 (grey) or 3 (blue, green, red) samples per pixel.
// `row(y)` hands out row y counted from the top (asked for in order, each
// once); the compressed bytes go to `sink` in pieces, which returns false
// when they cannot be written. No density is recorded. Returns an empty
// string on success, else the error text.
using JpegRowSource = std::function<const std::uint8_t*(int y)>;
using JpegSink = std::function<bool(const std::uint8_t* data, std::size_t size)>;
std::string EncodeJpegRows(int width, int height, int components, int quality, const JpegRowSource& row,
                           const JpegSink& sink);

} // namespace tapetra::codecs
