// The body shared by the fuzz targets of the library codecs and of OpenDib:
// decode the input, check that the result is a sound picture or a clean
// error, and write small pictures back out with the same codec.
#pragma once

#include "raster/files/codecs/codec.h"
#include "raster/files/codecs/lib_support.h"
#include "raster/files/codecs/library_codecs.h"
#include "raster/picture/rastra.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace tapetra::fuzz {

// Pictures up to 16 megapixels: a forged header may ask for the 32767 x
// 32767 the program allows, which is a memory failure here, not a finding.
inline void LimitPictureSize() { codecs::lib::SetDecodePixelLimit(std::uint64_t{1} << 24); }

inline const codecs::CodecEntry& LibraryCodec(const char* name)
{
    for (const codecs::CodecEntry& c : codecs::LibraryCodecs())
        if (std::strcmp(c.name, name) == 0)
            return c;
    std::abort();
}

// A decoded picture must be whole: a size within the limits, a known depth,
// every row reachable.
inline void CheckPicture(const TDib& dib)
{
    const int w = DibWidth(dib), h = DibHeight(dib), bits = DibBitCount(dib);
    if (!dib.Bits || w < 1 || h < 1 || w > kMaxDibSide || h > kMaxDibSide ||
        (bits != 1 && bits != 4 && bits != 8 && bits != 24))
        std::abort();
    volatile std::uint32_t sum = 0;
    for (int y = 0; y < h; ++y)
        sum = sum + getpixel(dib, 0, y) + getpixel(dib, w - 1, y);
}

inline int DecodeWithLibraryCodec(const char* name, const std::uint8_t* data, std::size_t size,
                                  std::int64_t maxPixelsToWrite)
{
    const codecs::CodecEntry& codec = LibraryCodec(name);
    const codecs::Bytes bytes(data, size);
    (void)codec.sniff(bytes);
    TDib dib;
    const std::string error = codec.decode(bytes, dib, [](int percent) {
        if (percent < 0 || percent > 100)
            std::abort();
    });
    if (!error.empty()) {
        if (dib.Bits)
            std::abort(); // an error leaves no picture
        return 0;
    }
    CheckPicture(dib);
    if (static_cast<std::int64_t>(DibWidth(dib)) * DibHeight(dib) <= maxPixelsToWrite) {
        // A real file: some writers seek back, which /dev/null does not keep.
        static const std::string path = "/tmp/tapetra-fuzz-" + std::to_string(getpid()) + ".out";
        codecs::EncodeOptions options;
        if (!codec.encode(dib, path, options).empty())
            std::abort();
        std::remove(path.c_str());
    }
    return 0;
}

} // namespace tapetra::fuzz
