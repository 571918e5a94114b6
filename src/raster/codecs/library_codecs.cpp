/*
 * Lists the codecs built on outside libraries, each with its name, file type codes, extensions and
 * sniff, decode and encode functions.
 */
#include "library_codecs.h"

#include "gif.h"
#include "jpeg.h"
#include "png.h"
#include "tiff.h"

namespace tapetra::codecs {

const std::vector<CodecEntry>& LibraryCodecs()
{
    // Built once on the first call and shared by all later calls.
    static const std::vector<CodecEntry> table{
        {"JPEG", {7, 8}, {".jpg", ".jpeg", ".jpe", ".jfif", ".jif"}, SniffJpeg, DecodeJpeg, EncodeJpeg},
        {"GIF", {5}, {".gif"}, SniffGif, DecodeGif, EncodeGif},
        {"TIFF", {13}, {".tif", ".tiff"}, SniffTiff, DecodeTiff, EncodeTiff},
        {"PNG", {15}, {".png"}, SniffPng, DecodePng, EncodePng},
    };
    return table;
}

} // namespace tapetra::codecs
