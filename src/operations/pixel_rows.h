// Pixel rows of every depth as the depth and palette operations read and
// write them: palette indices of 1-, 4- and 8-bit rows, and the colours of a
// row as blue, green, red bytes.
#pragma once

#include "raster/picture/standard_palettes.h"
#include "raster/picture/tdib.h"

#include <array>
#include <cstdint>

namespace tapetra::ops {

// The palette index of pixel x of a 1-, 4- or 8-bit row: 8 bits one byte each,
// 4 bits the high nibble for even x, 1 bit the most significant bit first.
inline int IndexAt(const std::uint8_t* row, int x, int bits)
{
    switch (bits) {
    case 8:
        return row[x];
    case 4:
        return (x & 1) ? (row[x >> 1] & 0x0F) : (row[x >> 1] >> 4);
    default:
        return (row[x >> 3] >> (7 - (x & 7))) & 1;
    }
}

// Writes palette index v at x of a row whose bytes started at zero (4 and
// 1 bits are or-ed in).
inline void PutIndexOnZero(std::uint8_t* row, int x, int bits, int v)
{
    switch (bits) {
    case 8:
        row[x] = static_cast<std::uint8_t>(v);
        break;
    case 4:
        row[x >> 1] = static_cast<std::uint8_t>(row[x >> 1] | ((x & 1) ? v : v << 4));
        break;
    default:
        if (v & 1)
            row[x >> 3] = static_cast<std::uint8_t>(row[x >> 3] | (0x80 >> (x & 7)));
        break;
    }
}

// The colours of a picture's palette entries (up to 256), from the logical
// palette the picture is drawn with.
inline std::array<Rgb, 256> PaletteColours(const TDib& dib)
{
    std::array<Rgb, 256> colours{};
    if (dib.HasPalette) {
        const int n = DibColors(dib) < 256 ? DibColors(dib) : 256;
        for (int i = 0; i < n; ++i) {
            const PALETTEENTRY& e = dib.LogPal.palPalEntry[i];
            colours[static_cast<std::size_t>(i)] = Rgb{e.peRed, e.peGreen, e.peBlue};
        }
    }
    return colours;
}

// How a 1-bit picture's pixels read as colours.
enum class OneBitColours {
    BlackWhite, // value 0 black, any other white, whatever the palette says
    Palette,    // the colours of its two palette entries
};

// The colours of one row (blue, green, red bytes) of a picture of any depth;
// palette pictures through `colours` (PaletteColours of the picture).
inline void RowColours(const TDib& dib, int y, const std::array<Rgb, 256>& colours, OneBitColours oneBit,
                       std::uint8_t* bgr)
{
    const int w = DibWidth(dib), bits = DibBitCount(dib);
    const std::uint8_t* row = DibRow(dib, y);
    if (bits == 24) {
        for (int i = 0; i < 3 * w; ++i)
            bgr[i] = row[i];
        return;
    }
    for (int x = 0; x < w; ++x, bgr += 3) {
        const int v = IndexAt(row, x, bits);
        Rgb c = colours[static_cast<std::size_t>(v)];
        if (bits == 1 && oneBit == OneBitColours::BlackWhite)
            c = v ? Rgb{255, 255, 255} : Rgb{0, 0, 0};
        bgr[0] = c.b;
        bgr[1] = c.g;
        bgr[2] = c.r;
    }
}

} // namespace tapetra::ops
