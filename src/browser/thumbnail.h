// Making thumbnails: their size, the nearest-neighbour reduction in 1/1024
// steps straight from the decoded picture, and the whole way from a file's
// bytes to a thumbnail with its information record.
#pragma once

#include "thumb_info.h"

#include "raster/picture/tdib.h"

#include <cstdint>
#include <span>
#include <string>

namespace tapetra {

inline constexpr int kThumbSide = 80;

struct ThumbSize {
    int width = 0, height = 0;
    bool operator==(const ThumbSize&) const = default;
};

// 80 wide and as high as the picture's proportions give, or 80 high when
// that would be higher. A side that the proportions make 0 (a picture more
// than 80 times wider than high) stays 1 pixel.
ThumbSize ThumbnailSize(int pictureWidth, int pictureHeight);

// Pictures smaller than 2 x 2 get no thumbnail.
inline bool ThumbnailWorthy(int width, int height) { return width >= 2 && height >= 2; }

// The thumbnail of `picture` at width x height: same depth and colour
// table; destination pixel (x, y) takes the source pixel at column
// x * sx / 1024 and row y * sy / 1024 with sx = picture width * 1024 / width
// and sy likewise. Rows count from the bottom (memory order) for 4, 8 and
// 24 bits and from the top for 1 bit. No pixels when memory is short.
TDib Resize(const TDib& picture, int width, int height);

// The source rows of Resize counted from the top, for each thumbnail row from
// the top, and its source columns; for pictures of 4 bits and more.
void ResizeRowsFromTop(int pictureHeight, int thumbHeight, int* rows);
void ResizeColumns(int pictureWidth, int thumbWidth, int* columns);

// The record of a picture and its thumbnail.
ThumbInfo InfoFor(int width, int height, int bits, std::uint64_t imageSize, const TDib& thumb,
                  std::uint32_t check);

// A thumbnail made from a picture file's bytes.
struct MadeThumbnail {
    enum class Outcome { Made, Failed, NoMemory } outcome = Outcome::Failed;
    TDib thumb;
    ThumbInfo info;
    std::string error; // why it failed: the library's error text
};

// Decodes the file (`name` and `fileType` as OpenDib takes them) and makes
// its thumbnail. JPEG files are read only at the pixels the thumbnail takes,
// which gives the same thumbnail as decoding them whole.
MadeThumbnail ThumbnailOfFile(std::span<const std::uint8_t> data, const std::string& name, int fileType,
                              std::uint32_t check);

// The text logged for a picture smaller than 2 x 2.
inline constexpr const char* kErrTooSmall = "Bild ist kleiner als 2 x 2 Pixel";

} // namespace tapetra
