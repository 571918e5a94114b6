/*
 * Builds the table of codec entries that are backed by external image libraries. Each entry pairs
 * a format name, a list of numbers and its file extensions with that format's sniff, decode and
 * encode functions.
 */
#include "library_codecs.h"

#include "gif.h"
#include "jp2.h"
#include "jpeg.h"
#include "png.h"
#include "tiff.h"

namespace tapetra::codecs {

const std::vector<CodecEntry>& LibraryCodecs()
{
    // A function-local static, built on the first call; every later call returns a reference to
    // the same table.
    static const std::vector<CodecEntry> table{
        {"JPEG", {7, 8}, {".jpg", ".jpeg", ".jpe", ".jfif", ".jif"}, SniffJpeg, DecodeJpeg, EncodeJpeg},
        {"GIF", {5}, {".gif"}, SniffGif, DecodeGif, EncodeGif},
        {"TIFF", {13}, {".tif", ".tiff"}, SniffTiff, DecodeTiff, EncodeTiff},
        {"JPEG 2000", {14}, {".jp2", ".j2k", ".j2c", ".jpc"}, SniffJp2, DecodeJp2, EncodeJp2},
        {"PNG", {15}, {".png"}, SniffPng, DecodePng, EncodePng},
    };
    return table;
}

} // namespace tapetra::codecs
