// The body shared by the reader fuzz targets: decode the input, check that
// the result is a sound picture or a clean error, and write small pictures
// back out with the same codec.
#pragma once

#include "raster/files/codecs/codec.h"
#include "raster/picture/rastra.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace tapetra::fuzz {

inline const codecs::CodecEntry& CodecNamed(const char* name)
{
    for (const codecs::CodecEntry& c : codecs::OwnCodecs())
        if (std::strcmp(c.name, name) == 0)
            return c;
    std::abort();
}

inline int DecodeOne(const char* name, const std::uint8_t* data, std::size_t size)
{
    const codecs::CodecEntry& codec = CodecNamed(name);
    const codecs::Bytes bytes(data, size);
    if (codec.sniff)
        (void)codec.sniff(bytes);
    TDib dib;
    int reports = 0;
    const std::string error = codec.decode(bytes, dib, [&](int percent) {
        if (percent < 0 || percent > 100)
            std::abort();
        ++reports;
    });
    if (!error.empty()) {
        if (dib.Bits)
            std::abort(); // an error must leave no picture
        return 0;
    }
    const int w = DibWidth(dib), h = DibHeight(dib), bits = DibBitCount(dib);
    if (!dib.Bits || w < 1 || h < 1 || w > kMaxDibSide || h > kMaxDibSide ||
        (bits != 1 && bits != 4 && bits != 8 && bits != 24))
        std::abort();
    // Touch every row's first and last pixel so that a wrong stride shows.
    std::uint32_t sum = 0;
    for (int y = 0; y < h; ++y)
        sum += getpixel(dib, 0, y) + getpixel(dib, w - 1, y);
    if (static_cast<std::int64_t>(w) * h <= 65536) {
        codecs::EncodeOptions options;
        if (!codec.encode(dib, "/dev/null", options).empty())
            std::abort();
    }
    return static_cast<int>(sum & 0);
}

} // namespace tapetra::fuzz
