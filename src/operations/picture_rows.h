// Row helpers of the operations that move pixels around (geometry and
// effects): new pictures shaped like an old one, packed 1- and 4-bit rows
// read and written as one byte per pixel, rows filled with one colour.
//
// Pixel moves work on "cells": three bytes per pixel for 24-bit pictures,
// one byte (the palette index) for 1-, 4- and 8-bit ones. 8-bit rows are
// their own cells; 1- and 4-bit rows are unpacked into cells and packed back.
#pragma once

#include "raster/picture/tdib.h"

#include <cstdint>

namespace tapetra::ops {

// Bytes per cell: 3 for 24-bit pictures, 1 for palette pictures.
inline int CellBytes(const TDib& dib) { return DibBitCount(dib) == 24 ? 3 : 1; }

// A new picture of width x height with the depth, colours and resolution of
// `like`, all pixels 0; without pixels when memory is short or the size is
// not allowed.
TDib NewPictureLike(const TDib& like, int width, int height);

// Pixel x of a packed 1-, 4- or 8-bit row.
inline std::uint8_t ReadIndex(const std::uint8_t* row, int bits, int x)
{
    switch (bits) {
    case 1: return static_cast<std::uint8_t>((row[x >> 3] >> (7 - (x & 7))) & 1);
    case 4: return static_cast<std::uint8_t>((x & 1) ? (row[x >> 1] & 0x0F) : (row[x >> 1] >> 4));
    default: return row[x];
    }
}

// Writes pixel x of a packed 1-, 4- or 8-bit row; only the low bits of
// `value` are used.
inline void WriteIndex(std::uint8_t* row, int bits, int x, std::uint32_t value)
{
    switch (bits) {
    case 1: {
        const auto bit = static_cast<std::uint8_t>(0x80 >> (x & 7));
        row[x >> 3] = static_cast<std::uint8_t>((value & 1) ? (row[x >> 3] | bit) : (row[x >> 3] & ~bit));
        return;
    }
    case 4: {
        std::uint8_t& b = row[x >> 1];
        b = static_cast<std::uint8_t>((x & 1) ? ((b & 0xF0) | (value & 0x0F)) : ((b & 0x0F) | ((value & 0x0F) << 4)));
        return;
    }
    default: row[x] = static_cast<std::uint8_t>(value); return;
    }
}

// Pixels x0 … x0 + count - 1 of a packed 1-, 4- or 8-bit row, one byte each.
void UnpackIndices(const std::uint8_t* row, int bits, int x0, int count, std::uint8_t* cells);

// Writes `count` cells into pixels x0 … x0 + count - 1 of a packed 1-, 4- or
// 8-bit row; the other pixels of the row keep their values. Only the low
// bits of each cell are used.
void PackIndices(const std::uint8_t* cells, int bits, int x0, int count, std::uint8_t* row);

// Row y (from the top) of `dib` as cells: the row itself for 8- and 24-bit
// pictures, unpacked into `scratch` (width bytes) for 1- and 4-bit ones.
const std::uint8_t* RowCells(const TDib& dib, int y, std::uint8_t* scratch);

// Stores `cells` as row y (from the top); a no-op for 8- and 24-bit pictures
// whose cells are the row itself.
void StoreRowCells(const TDib& dib, int y, const std::uint8_t* cells);

// Fills `count` cells with a colour value (a palette index, or red + 256
// green + 65536 blue for 24-bit cells).
void FillCells(std::uint8_t* cells, int cellBytes, int count, COLORREF value);

// The colour value a picture can store: palette indices keep only the bits
// of the depth, so that a wrong value never spills into other pixels.
COLORREF StorableValue(const TDib& dib, COLORREF value);

} // namespace tapetra::ops
