/*
 * Reads rows of an uncompressed DIB given as a pixel pointer and a header block, possibly only a
 * band of rows starting at firstScan. The constructor checks the header and records width, height,
 * depth and stride. row() finds a stored row by its number from the bottom, and expand() turns
 * chosen columns of that row into blue, green, red bytes.
 */
#include "dib_rows.h"

#include "tdib.h"

#include <cstdlib>

namespace tapetra {

DibRows::DibRows(const void* bits, const BITMAPINFO* info, int firstScan)
    : data_(static_cast<const std::uint8_t*>(bits)), colors_(info ? info->bmiColors : nullptr), firstScan_(firstScan)
{
    if (!bits || !info)
        return;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    // Compressed headers, zero height, non-positive width and depths other than 1, 4, 8 and 24
    // leave valid() false and the size fields zero. The colour table pointer is still taken from
    // the header.
    if (h.biCompression != BI_RGB || h.biWidth <= 0 || h.biHeight == 0)
        return;
    if (h.biBitCount != 1 && h.biBitCount != 4 && h.biBitCount != 8 && h.biBitCount != 24)
        return;
    width_ = h.biWidth;
    // A negative height is accepted too; only its magnitude is kept.
    height_ = std::abs(h.biHeight);
    bits_ = h.biBitCount;
    stride_ = static_cast<int>(DibRowBytes(width_, bits_));
    valid_ = stride_ > 0;
}

const std::uint8_t* DibRows::row(int bottomRow, int numScans) const
{
    // k is the row's place in the band. With firstScan 10 and 5 rows, bottomRow 12 gives k = 2 and
    // data + 2 * stride, while 15 gives k = 5 and nullptr.
    const int k = bottomRow - firstScan_;
    if (bottomRow < 0 || bottomRow >= height_ || k < 0 || k >= numScans)
        return nullptr;
    return data_ + static_cast<std::ptrdiff_t>(k) * stride_;
}

void DibRows::expand(const std::uint8_t* row, const int* columns, int count, std::uint8_t* bgr) const
{
    // columns may list any pixels in any order. 4-bit rows keep even x in the high nibble, and
    // 1-bit rows keep the leftmost pixel in the top bit.
    switch (bits_) {
    case 24:
        for (int i = 0; i < count; ++i, bgr += 3) {
            const std::uint8_t* p = row + 3 * columns[i];
            bgr[0] = p[0];
            bgr[1] = p[1];
            bgr[2] = p[2];
        }
        return;
    case 8:
        for (int i = 0; i < count; ++i, bgr += 3) {
            const RGBQUAD& q = colors_[row[columns[i]]];
            bgr[0] = q.rgbBlue;
            bgr[1] = q.rgbGreen;
            bgr[2] = q.rgbRed;
        }
        return;
    case 4:
        for (int i = 0; i < count; ++i, bgr += 3) {
            const int x = columns[i];
            const RGBQUAD& q = colors_[(x & 1) ? (row[x >> 1] & 0x0F) : (row[x >> 1] >> 4)];
            bgr[0] = q.rgbBlue;
            bgr[1] = q.rgbGreen;
            bgr[2] = q.rgbRed;
        }
        return;
    default:
        for (int i = 0; i < count; ++i, bgr += 3) {
            const int x = columns[i];
            const RGBQUAD& q = colors_[(row[x >> 3] >> (7 - (x & 7))) & 1];
            bgr[0] = q.rgbBlue;
            bgr[1] = q.rgbGreen;
            bgr[2] = q.rgbRed;
        }
        return;
    }
}

} // namespace tapetra
