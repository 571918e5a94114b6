/*
 * Converts between a picture's stored rows and cells, one byte per palette index or three per
 * 24-bit pixel, so that geometry and effect code can move pixels without handling bit packing.
 * RowCells hands out a row as cells, unpacking 1- and 4-bit rows into caller scratch, and
 * StoreRowCells writes cells back, skipping the copy when the cells are the row itself. A caller
 * that edits cells therefore stores them with the pointer RowCells returned. FillCells and
 * StorableValue prepare the colour values written into new cells.
 */
#include "picture_rows.h"

#include "raster/picture/rastra.h"

#include <cstring>

namespace tapetra::ops {

TDib NewPictureLike(const TDib& like, int width, int height)
{
    TDib out;
    const int bits = DibBitCount(like);
    // Palette pictures pass their colour count along with like.Info; 24-bit pictures pass 0.
    newdib(out, width, height, bits, like.Info, bits <= 8 ? DibColors(like) : 0);
    // When creation fails, out is returned without writing through out.Info.
    if (!out.Bits)
        return out;
    // The resolution is copied so that the new picture keeps the original's physical size per
    // pixel.
    out.Info->bmiHeader.biXPelsPerMeter = like.Info->bmiHeader.biXPelsPerMeter;
    out.Info->bmiHeader.biYPelsPerMeter = like.Info->bmiHeader.biYPelsPerMeter;
    return out;
}

void UnpackIndices(const std::uint8_t* row, int bits, int x0, int count, std::uint8_t* cells)
{
    int x = x0;
    const int end = x0 + count;
    switch (bits) {
    case 8:
        std::memcpy(cells, row + x0, static_cast<std::size_t>(count));
        return;
    case 4:
        // An odd start pixel sits in the low nibble of its byte and is taken alone, so that the
        // loop works on whole bytes. For example, with x0 = 3 and count = 4, pixel 3 comes from
        // byte 1's low nibble, pixels 4 and 5 from byte 2, and pixel 6 from byte 3's high nibble.
        if (x < end && (x & 1))
            *cells++ = row[x++ >> 1] & 0x0F;
        for (; x + 1 < end; x += 2) {
            const std::uint8_t b = row[x >> 1];
            *cells++ = b >> 4;
            *cells++ = b & 0x0F;
        }
        if (x < end)
            *cells = row[x >> 1] >> 4;
        return;
    case 1:
        // Single bits are read up to the next byte boundary, then whole bytes eight pixels at a
        // time with the most significant bit first, then the leftover bits.
        for (; x < end && (x & 7); ++x)
            *cells++ = ReadIndex(row, 1, x);
        for (; x + 8 <= end; x += 8) {
            const std::uint8_t b = row[x >> 3];
            for (int k = 7; k >= 0; --k)
                *cells++ = (b >> k) & 1;
        }
        for (; x < end; ++x)
            *cells++ = ReadIndex(row, 1, x);
        return;
    // Other depths write nothing into cells.
    default:
        return;
    }
}

void PackIndices(const std::uint8_t* cells, int bits, int x0, int count, std::uint8_t* row)
{
    int x = x0;
    const int end = x0 + count;
    switch (bits) {
    case 8:
        std::memcpy(row + x0, cells, static_cast<std::size_t>(count));
        return;
    case 4:
        // Partial bytes at either end are merged with the pixels already there, so that neighbours
        // outside x0 … x0 + count - 1 survive. Whole bytes in the middle are overwritten.
        if (x < end && (x & 1)) {
            std::uint8_t& b = row[x++ >> 1];
            b = static_cast<std::uint8_t>((b & 0xF0) | (*cells++ & 0x0F));
        }
        for (; x + 1 < end; x += 2, cells += 2)
            row[x >> 1] = static_cast<std::uint8_t>((cells[0] << 4) | (cells[1] & 0x0F));
        if (x < end) {
            std::uint8_t& b = row[x >> 1];
            b = static_cast<std::uint8_t>((b & 0x0F) | (*cells << 4));
        }
        return;
    case 1: {
        auto put = [row](int px, std::uint8_t v) {
            const auto bit = static_cast<std::uint8_t>(0x80 >> (px & 7));
            std::uint8_t& b = row[px >> 3];
            b = static_cast<std::uint8_t>((v & 1) ? (b | bit) : (b & ~bit));
        };
        for (; x < end && (x & 7); ++x)
            put(x, *cells++);
        // Each whole byte is built from eight cells and stored without reading the old byte.
        for (; x + 8 <= end; x += 8) {
            std::uint8_t b = 0;
            for (int k = 0; k < 8; ++k)
                b = static_cast<std::uint8_t>((b << 1) | (*cells++ & 1));
            row[x >> 3] = b;
        }
        for (; x < end; ++x)
            put(x, *cells++);
        return;
    }
    default:
        return;
    }
}

const std::uint8_t* RowCells(const TDib& dib, int y, std::uint8_t* scratch)
{
    const int bits = DibBitCount(dib);
    const std::uint8_t* row = DibRow(dib, y);
    // 8- and 24-bit rows are returned directly, so writes through the result change the picture.
    // For 1 and 4 bits, scratch must hold width bytes.
    if (bits == 8 || bits == 24)
        return row;
    UnpackIndices(row, bits, 0, DibWidth(dib), scratch);
    return scratch;
}

void StoreRowCells(const TDib& dib, int y, const std::uint8_t* cells)
{
    const int bits = DibBitCount(dib);
    std::uint8_t* row = DibRow(dib, y);
    // Cells that are the row itself were already changed in place, and memcpy onto the same memory
    // is not allowed.
    if (cells == row)
        return;
    if (bits == 24)
        std::memcpy(row, cells, static_cast<std::size_t>(DibWidth(dib)) * 3);
    else
        PackIndices(cells, bits, 0, DibWidth(dib), row);
}

void FillCells(std::uint8_t* cells, int cellBytes, int count, COLORREF value)
{
    if (count <= 0)
        return;
    if (cellBytes == 1) {
        // Palette cells take the low byte of value as the index.
        std::memset(cells, static_cast<int>(value & 0xFF), static_cast<std::size_t>(count));
        return;
    }
    // The byte order matches 24-bit storage: blue, green, red.
    const std::uint8_t bgr[3] = {static_cast<std::uint8_t>(GetBValue(value)),
                                 static_cast<std::uint8_t>(GetGValue(value)),
                                 static_cast<std::uint8_t>(GetRValue(value))};
    // A grey has three equal bytes, so one memset fills every cell.
    if (bgr[0] == bgr[1] && bgr[1] == bgr[2]) {
        std::memset(cells, bgr[0], static_cast<std::size_t>(count) * 3);
        return;
    }
    std::memcpy(cells, bgr, 3);
    // Doubling copies: each memcpy repeats everything filled so far.
    std::size_t filled = 3;
    const std::size_t total = static_cast<std::size_t>(count) * 3;
    while (filled < total) {
        // For example, count = 5 gives total 15: filled goes 3 → 6 → 12, then the last copy adds
        // only 3 bytes to reach 15.
        const std::size_t n = filled < total - filled ? filled : total - filled;
        std::memcpy(cells + filled, cells, n);
        filled += n;
    }
}

COLORREF StorableValue(const TDib& dib, COLORREF value)
{
    const int bits = DibBitCount(dib);
    // With 4 bits the value is masked with 15, so 18 becomes 2. 24-bit pictures keep only the
    // three colour bytes.
    return bits <= 8 ? value & static_cast<COLORREF>((1u << bits) - 1) : value & 0xFFFFFFu;
}

} // namespace tapetra::ops
