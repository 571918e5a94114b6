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
#include <vector>

namespace tapetra::codecs {

bool SniffJpeg(Bytes head);
std::string DecodeJpeg(Bytes data, TDib& out, const ProgressFn& progress);

// Reading only some pixels of a picture, for nearest-neighbour reductions:
// once the header is known, `choose` gets the picture's width, height and
// bits per pixel (8 or 24, as DecodeJpeg makes it) and fills the rows and
// columns to keep, counted from the top, rows in rising order (repeats
// allowed), every one inside the picture. `out` then becomes a picture of
// columns.size() x rows.size() pixels with the depth and colour table that
// DecodeJpeg gives, whose pixel (i, j) from the top is the pixel (columns[i],
// rows[j]) of DecodeJpeg's picture, bit for bit. Rows in between are only
// entropy-decoded, which makes this several times faster than a whole
// decode, and a damaged or cut-off file fails as it does there.
struct JpegSampling {
    std::vector<int> rows, columns;
};
using JpegSampleChoice = std::function<bool(int width, int height, int bits, JpegSampling& sampling)>;
struct SampledJpeg {
    std::string error;     // empty on success
    bool wholeNeeded = false; // a layout this reader does not sample: decode the whole picture
    int width = 0, height = 0, bits = 0; // of the whole picture, once the header was read
};
// `choose` returning false (or asking for nothing) ends the read without
// pixels and without an error.
SampledJpeg DecodeJpegSampled(Bytes data, const JpegSampleChoice& choose, TDib& out);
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
