// The raster library: creating, freeing, addressing and drawing into
// pictures, and halftoning them for screens of 256 colours or fewer.
#pragma once

#include "tdib.h"

namespace tapetra {

class Device;

// Largest width or height of a picture.
inline constexpr int kMaxDibSide = 32767;

// Creates a picture of width x height pixels with 1, 4, 8 or 24 bits per
// pixel, all pixels 0. The colour table is copied from `colorSource` (up to
// `colorCount` entries, at most 2^bits); without a source a 1-bit picture is
// black (0) and white (1), 4- and 8-bit pictures get the standard 16- and
// 256-colour palettes. When memory is short or the size is absurd the record
// comes back without pixels (Bits == nullptr); the call never throws.
void newdib(TDib& out, int width, int height, int bits, const BITMAPINFO* colorSource, int colorCount);

// Gives up this record's hold on its storage and clears the record.
void deldib(TDib& dib);

// Colour value of the pixel at (x, y) counted from the top left: a palette
// index, or red + 256 * green + 65536 * blue for 24-bit pictures. Points
// outside the picture read as 0.
std::uint32_t getpixel(const TDib& dib, int x, int y);
// Writes a colour value; points outside the picture are ignored.
void setpixel(const TDib& dib, int x, int y, std::uint32_t value);

// Shapes in a colour value. Corners may come in any order and are inclusive.
void line(const TDib& dib, int x1, int y1, int x2, int y2, std::uint32_t value);
void rechteck(const TDib& dib, int x1, int y1, int x2, int y2, std::uint32_t value);
void recht_filled(const TDib& dib, int x1, int y1, int x2, int y2, std::uint32_t value);
void ellipse(const TDib& dib, int x1, int y1, int x2, int y2, std::uint32_t value);
void FilledEllipse(const TDib& dib, int x1, int y1, int x2, int y2, std::uint32_t value);

// Ellipse outline inscribed in (x1, y1) .. (x2, y2) drawn with the device's
// current pen and pen mode (used for XOR rubber bands).
void ScreenEllipse(Device& dc, int x1, int y1, int x2, int y2);

double power(double base, double exponent);

// 8-bit copies in the standard 256-colour halftone palette, ordered dithered.
void DIBHalftoneDIB(TDib& out, const TDib& dib);
void DIBHalftoneDIBXY(TDib& out, const TDib& dib, int width, int height);

} // namespace tapetra
