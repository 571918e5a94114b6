// Drawing a picture rectangle onto any device, scaled and clipped: the one
// way pictures reach screens, printers, PDF pages and page images.
#pragma once

#include "device.h"
#include "raster/picture/tdib.h"

namespace tapetra {

// A destination rectangle and the source rectangle drawn into it. srcY counts
// from the bottom row of the picture.
struct DrawRect {
    int x = 0, y = 0, destWidth = 0, destHeight = 0;
    int srcX = 0, srcY = 0, srcWidth = 0, srcHeight = 0;
    bool operator==(const DrawRect&) const = default;
};

// Clips the source rectangle to a picture of dibWidth x dibHeight, shrinking
// and moving the destination in proportion: right, bottom, top, then left
// edge, each with Round (ties to even). A zero source width or height leaves
// the rectangle as it is.
DrawRect ClipDrawRect(int dibWidth, int dibHeight, DrawRect r);

// Draws the source rectangle of `dib` into the destination rectangle of `dc`.
// halftone: halftone 24-bit pictures on screens of 256 colours or fewer.
// useOwnPalette selects the picture's palette handle, else `palette`.
void DrawDib(Device& dc, int x, int y, int destWidth, int destHeight, const TDib& dib, int srcX, int srcY,
             int srcWidth, int srcHeight, bool halftone, std::uint32_t rop, bool useOwnPalette,
             const PaletteHandle& palette);

// Nearest-neighbour drawing, one destination row at a time; topRow counts
// from the top of the picture. Called by DrawDib for screens and memory.
// Only the rows and columns inside the device's clip box are computed, each
// exactly as a drawing of the whole destination would give it.
void DrawDibRows24(Device& dc, int x, int y, int destWidth, int destHeight, const TDib& dib, int srcX, int topRow,
                   int srcWidth, int srcHeight);
void DrawDibRows8(Device& dc, int x, int y, int destWidth, int destHeight, const TDib& dib, int srcX, int topRow,
                  int srcWidth, int srcHeight);

// Texts shown when a device can take the picture in none of its ways.
inline constexpr const char* kMsgNoBitmap = "Konnte Bitmap nicht erzeugen!";
inline constexpr const char* kMsgNoSetDIBits = "Das Gerät unterstützt die Funtkion setdibits nicht!";
inline constexpr const char* kMsgNoStretchBlt = "Das Gerät unterstützt die Funktion StretchBlt nicht!";

} // namespace tapetra
