// Pixels of one row of a picture of 1, 4, 8 or 24 bits as colour values
// (palette index, or red + 256 * green + 65536 * blue), and bits of a 1-bit
// row (most significant bit = leftmost pixel).
#pragma once

#include <cstdint>

namespace tapetra::pixel_row {

inline bool Bit(const std::uint8_t* row, int x) { return (row[x >> 3] & (0x80 >> (x & 7))) != 0; }

inline void SetBit(std::uint8_t* row, int x, bool on)
{
    if (on)
        row[x >> 3] |= static_cast<std::uint8_t>(0x80 >> (x & 7));
    else
        row[x >> 3] &= static_cast<std::uint8_t>(~(0x80 >> (x & 7)));
}

inline std::uint32_t Get(const std::uint8_t* row, int x, int bits)
{
    switch (bits) {
    case 24: {
        const std::uint8_t* p = row + 3 * x;
        return static_cast<std::uint32_t>(p[2]) | (static_cast<std::uint32_t>(p[1]) << 8) |
               (static_cast<std::uint32_t>(p[0]) << 16);
    }
    case 8: return row[x];
    case 4: return (x & 1) ? row[x >> 1] & 0x0Fu : static_cast<std::uint32_t>(row[x >> 1] >> 4);
    default: return Bit(row, x) ? 1u : 0u;
    }
}

inline void Put(std::uint8_t* row, int x, int bits, std::uint32_t v)
{
    switch (bits) {
    case 24: {
        std::uint8_t* p = row + 3 * x;
        p[0] = static_cast<std::uint8_t>(v >> 16);
        p[1] = static_cast<std::uint8_t>(v >> 8);
        p[2] = static_cast<std::uint8_t>(v);
        break;
    }
    case 8: row[x] = static_cast<std::uint8_t>(v); break;
    case 4:
        row[x >> 1] = (x & 1) ? static_cast<std::uint8_t>((row[x >> 1] & 0xF0) | (v & 0x0F))
                              : static_cast<std::uint8_t>((row[x >> 1] & 0x0F) | ((v & 0x0F) << 4));
        break;
    default: SetBit(row, x, (v & 1) != 0); break;
    }
}

} // namespace tapetra::pixel_row
