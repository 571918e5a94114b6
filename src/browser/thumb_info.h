// The information record of a thumbnail: what the browser's status line
// shows about a picture, kept beside its thumbnail in the cache file.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tapetra {

struct ThumbInfo {
    std::int32_t bits = 0;        // bits per pixel of the picture
    std::int32_t thumbWidth = 0;
    std::int32_t thumbHeight = 0;
    std::int32_t width = 0;       // of the picture
    std::int32_t height = 0;
    std::int32_t colors = 0;      // 2, 16, 256 or 16777216
    std::int32_t kbytes = 0;      // the picture's pixel block in KB, truncated
    std::uint32_t check = 0;      // check value of the file's bytes
    bool operator==(const ThumbInfo&) const = default;
};

// In files: eight signed 32-bit little-endian numbers in the order above.
inline constexpr std::size_t kThumbInfoSize = 32;
void PackThumbInfo(const ThumbInfo& info, std::uint8_t* out);
ThumbInfo UnpackThumbInfo(const std::uint8_t* in);

} // namespace tapetra
