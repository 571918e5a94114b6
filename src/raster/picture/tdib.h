// The picture record shared by every part of the program.
//
// A TDib is a device-independent bitmap: a header block (BITMAPINFOHEADER
// plus colour table), bottom-up pixel rows padded to four bytes, the logical
// palette and a palette handle made from it. Records are handed around by
// value; a copy refers to the same header block, pixels and palette handle as
// the original. The storage is reference counted, so the holder that calls
// deldib() gives up its hold and nothing is ever freed twice or leaked; the
// storage goes away with the last record that refers to it.
#pragma once

#include "dib_types.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tapetra {

class DibStorage;

// A device palette made from a logical palette (what CreatePalette returns).
// Immutable: changing colours means making a new handle.
using PaletteHandle = std::shared_ptr<const LOGPALETTE>;
PaletteHandle CreatePalette(const LOGPALETTE& pal);

struct TDib {
    BITMAPINFO* Info = nullptr;     // header block with colour table
    std::uint8_t* Bits = nullptr;   // first byte of the bottom row; nullptr = no picture
    std::int32_t Stride = 0;        // bytes per row, a multiple of four
    std::uint8_t HasPalette = 0;    // 1 for 1-, 4- and 8-bit pictures
    alignas(4) LOGPALETTE LogPal{}; // colours in red, green, blue order
    PaletteHandle PalHandle;        // device palette created from LogPal
    std::shared_ptr<DibStorage> Storage; // the library's: keeps Info and Bits alive
};

// Accessors.
std::int32_t DibWidth(const TDib& dib);
std::int32_t DibHeight(const TDib& dib);
std::int32_t DibStride(const TDib& dib);
std::int32_t DibBitCount(const TDib& dib);
std::int32_t TwoPower(std::int32_t n);
std::int32_t DibColors(const TDib& dib);

// Bits per pixel of the desktop screen (see SetDesktopDepth in device.h).
int ScreenDepth();

// Pointer to the start of row y counted from the top (y = 0 is the top row).
inline std::uint8_t* DibRow(const TDib& dib, int y)
{
    return dib.Bits + static_cast<std::ptrdiff_t>(dib.Info->bmiHeader.biHeight - 1 - y) * dib.Stride;
}

// Row size in bytes of a picture of the given width and depth: rounded up to
// four bytes. Returns 0 when it would overflow.
std::int64_t DibRowBytes(std::int64_t width, int bits);

// Palette bookkeeping. After writing LogPal: copy its colour-count entries
// into the colour table and make a new palette handle.
void SyncPaletteFromLogPal(TDib& dib);
// The other direction, after writing the colour table: rebuild LogPal and the
// palette handle from it.
void SyncLogPalFromColorTable(TDib& dib);

// The error text a failed load leaves in the record (empty when none). The
// text lives where the logical palette's entries start, as the file loaders
// have always placed it.
std::string DibErrorText(const TDib& dib);
void SetDibErrorText(TDib& dib, const std::string& text);

// The size of the pixel block in bytes (biSizeImage).
std::size_t DibImageSize(const TDib& dib);

} // namespace tapetra
