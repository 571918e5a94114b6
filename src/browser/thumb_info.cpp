/*
 * Converts a ThumbInfo to and from its 32-byte file record: seven signed fields and then the check
 * value, each written as four little-endian bytes whatever the host's byte order. Pack and Unpack
 * use the same offsets, so a record read back equals the one written.
 */
#include "thumb_info.h"

namespace tapetra {

namespace {

// Low byte first: 0x01020304 is stored as 04 03 02 01.
void PutLe32(std::uint8_t* p, std::uint32_t v)
{
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
    p[2] = static_cast<std::uint8_t>(v >> 16);
    p[3] = static_cast<std::uint8_t>(v >> 24);
}

std::uint32_t GetLe32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

} // namespace

void PackThumbInfo(const ThumbInfo& info, std::uint8_t* out)
{
    const std::int32_t fields[7] = {info.bits, info.thumbWidth, info.thumbHeight, info.width,
                                    info.height, info.colors, info.kbytes};
    for (int i = 0; i < 7; ++i)
        PutLe32(out + 4 * i, static_cast<std::uint32_t>(fields[i]));
    // The check value sits at offset 28 = 4 * 7; `out` must hold kThumbInfoSize bytes.
    PutLe32(out + 28, info.check);
}

ThumbInfo UnpackThumbInfo(const std::uint8_t* in)
{
    auto field = [&](int i) { return static_cast<std::int32_t>(GetLe32(in + 4 * i)); };
    ThumbInfo info;
    info.bits = field(0);
    info.thumbWidth = field(1);
    info.thumbHeight = field(2);
    info.width = field(3);
    info.height = field(4);
    info.colors = field(5);
    info.kbytes = field(6);
    info.check = GetLe32(in + 28);
    return info;
}

} // namespace tapetra
