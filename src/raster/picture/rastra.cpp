/*
 * Creates pictures and reads and writes single pixels in them. newdib checks the size and depth,
 * allocates a DibStorage holding the header and pixel block, fills the header and colour table,
 * then points the record's Info and Bits into that storage and rebuilds the logical palette from
 * the table. getpixel and setpixel find rows top-down through DibRow and clip every point to the
 * picture, so any coordinates may be passed. deldib only resets the record; the storage itself
 * goes with the last shared pointer that holds it.
 */
#include "rastra.h"

#include "dib_storage.h"
#include "standard_palettes.h"

#include <cmath>
#include <cstring>
#include <new>

namespace tapetra {

void newdib(TDib& out, int width, int height, int bits, const BITMAPINFO* colorSource, int colorCount)
{
    // The record is cleared first, so every early return below leaves Bits null, which callers
    // read as failure.
    out = TDib{};
    if (width < 1 || height < 1 || width > kMaxDibSide || height > kMaxDibSide)
        return;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24)
        return;
    // Example: width 10 at 4 bits gives (40 + 31) / 32 * 4 = 4 bytes per row; the product with the
    // height is formed in 64 bits so it cannot wrap before the size check.
    const std::int64_t stride = DibRowBytes(width, bits);
    const auto imageSize = static_cast<std::uint64_t>(stride) * static_cast<std::uint64_t>(height);
    if (imageSize > 0xFFFFFFFFu) // biSizeImage is a 32-bit field
        return;

    std::shared_ptr<DibStorage> storage;
    // A failed allocation becomes an empty record instead of an exception, which keeps the call
    // from throwing.
    try {
        storage = std::make_shared<DibStorage>();
    } catch (const std::bad_alloc&) {
        return;
    }
    storage->pixels = PixelBlock(static_cast<std::size_t>(imageSize));
    // A null data pointer is taken as a failed allocation and leaves the record empty.
    if (!storage->pixels.data())
        return;

    BITMAPINFO& info = storage->header;
    BITMAPINFOHEADER& h = info.bmiHeader;
    h.biSize = sizeof(BITMAPINFOHEADER);
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = static_cast<std::uint16_t>(bits);
    h.biCompression = BI_RGB;
    h.biSizeImage = static_cast<std::uint32_t>(imageSize);

    // Only depths up to 8 get a table, of 2, 16 or 256 entries; 24-bit pictures have none and
    // biClrUsed 0.
    const int tableSize = bits <= 8 ? (1 << bits) : 0;
    h.biClrUsed = static_cast<std::uint32_t>(tableSize);
    if (tableSize > 0) {
        if (colorSource && colorCount > 0) {
            // No more entries are copied than the table holds: a source of 300 colours for an
            // 8-bit picture yields 256.
            const int n = colorCount < tableSize ? colorCount : tableSize;
            std::memcpy(info.bmiColors, colorSource->bmiColors, static_cast<std::size_t>(n) * sizeof(RGBQUAD));
        } else if (bits == 1) {
            info.bmiColors[0] = RGBQUAD{0, 0, 0, 0};
            info.bmiColors[1] = RGBQUAD{255, 255, 255, 0};
        } else if (bits == 4) {
            FillColorTable(info.bmiColors, kStandard16);
        } else {
            FillColorTable(info.bmiColors, kHalftone256);
        }
    }

    // Info and Bits point into the storage that Storage keeps alive, so they stay valid in every
    // copy of the record.
    out.Storage = std::move(storage);
    out.Info = &out.Storage->header;
    out.Bits = out.Storage->pixels.data();
    out.Stride = static_cast<std::int32_t>(stride);
    out.HasPalette = tableSize > 0 ? 1 : 0;
    // Copies the colour table into LogPal and makes the palette handle; for 24-bit pictures
    // HasPalette is 0, so only the version and the handle are set.
    SyncLogPalFromColorTable(out);
}

// Resetting drops only this record's hold; other copies still keep the header and pixels.
void deldib(TDib& dib) { dib = TDib{}; }

std::uint32_t getpixel(const TDib& dib, int x, int y)
{
    // Outside points and empty records read as 0, which is also a valid palette index, so 0 does
    // not signal an error.
    if (!dib.Bits || x < 0 || y < 0 || x >= DibWidth(dib) || y >= DibHeight(dib))
        return 0;
    const std::uint8_t* row = DibRow(dib, y);
    switch (DibBitCount(dib)) {
    case 24: {
        const std::uint8_t* p = row + 3 * x;
        // Pixels are stored blue, green, red; RGB packs them back with red in the low byte.
        return RGB(p[2], p[1], p[0]);
    }
    case 8:
        return row[x];
    case 4:
        // Two pixels per byte with the even x in the high nibble: x = 5 reads the low nibble of
        // byte 2.
        return (x & 1) ? (row[x >> 1] & 0x0Fu) : (row[x >> 1] >> 4);
    case 1:
        // Eight pixels per byte, leftmost in the top bit: x = 10 reads bit 5 of byte 1.
        return (row[x >> 3] >> (7 - (x & 7))) & 1u;
    default:
        return 0;
    }
}

void setpixel(const TDib& dib, int x, int y, std::uint32_t value)
{
    if (!dib.Bits || x < 0 || y < 0 || x >= DibWidth(dib) || y >= DibHeight(dib))
        return;
    std::uint8_t* row = DibRow(dib, y);
    switch (DibBitCount(dib)) {
    case 24: {
        std::uint8_t* p = row + 3 * x;
        p[0] = static_cast<std::uint8_t>(GetBValue(value));
        p[1] = static_cast<std::uint8_t>(GetGValue(value));
        p[2] = static_cast<std::uint8_t>(GetRValue(value));
        break;
    }
    case 8:
        // Only the low byte of the value is stored.
        row[x] = static_cast<std::uint8_t>(value);
        break;
    case 4: {
        std::uint8_t& b = row[x >> 1];
        const auto v = static_cast<std::uint8_t>(value & 0x0F);
        // The value is cut to 4 bits and the other nibble of the shared byte is kept.
        b = (x & 1) ? static_cast<std::uint8_t>((b & 0xF0) | v) : static_cast<std::uint8_t>((b & 0x0F) | (v << 4));
        break;
    }
    case 1: {
        std::uint8_t& b = row[x >> 3];
        const auto bit = static_cast<std::uint8_t>(0x80 >> (x & 7));
        // Only bit 0 of the value counts: 2 clears the pixel, 3 sets it.
        b = (value & 1) ? static_cast<std::uint8_t>(b | bit) : static_cast<std::uint8_t>(b & ~bit);
        break;
    }
    default:
        break;
    }
}

double power(double base, double exponent) { return std::pow(base, exponent); }

} // namespace tapetra
