// The contract between the picture-file front end (OpenDib / SaveDib) and the
// individual format codecs.
#pragma once

#include "raster/base/progress.h"
#include "raster/picture/tdib.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tapetra::codecs {

using Bytes = std::span<const std::uint8_t>;

struct EncodeOptions {
    int fileType = 0;        // the file type code asked for (e.g. 3 BMP, 11 RLE)
    int jpegQuality = 75;    // 1 ... 99
    int jpeg2000Rate = 1000; // see SetJPEG2000Qual
    bool tiffLzw = true;     // TIFF: LZW compression, else none
    ProgressFn progress;
};

// Decodes a whole file held in memory into `out` (a new picture made with
// newdib). Returns an empty string on success, else the German error text;
// on failure `out` holds no pixels.
using DecodeFn = std::string (*)(Bytes data, TDib& out, const ProgressFn& progress);
// Writes `dib` to the file `path` (a temporary name chosen by the caller, who
// renames it on success). Returns an empty string on success, else the error text.
using EncodeFn = std::string (*)(const TDib& dib, const std::string& path, const EncodeOptions& options);
// True when the first bytes of a file look like this format.
using SniffFn = bool (*)(Bytes head);

struct CodecEntry {
    const char* name;                 // "BMP", "PCX", ...
    std::vector<int> fileTypes;       // file type codes served, e.g. {3, 4}
    std::vector<std::string> extensions; // lower case with dot: ".bmp", ".dib"
    SniffFn sniff;                    // may be nullptr for formats without a signature
    DecodeFn decode;
    EncodeFn encode;                  // nullptr when the format is read-only
};

// The codecs written in this project (BMP/DIB/RLE, PCX, TGA, IFF/LBM).
const std::vector<CodecEntry>& OwnCodecs();

} // namespace tapetra::codecs
