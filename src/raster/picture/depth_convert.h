// Conversions between picture depths for writers whose format cannot hold a
// picture as it is. Each returns a new picture (Bits == nullptr when memory
// is short) and leaves the source alone.
#pragma once

#include "tdib.h"

namespace tapetra {

// A 24-bit copy; palette pictures through their colour table.
TDib ExpandTo24Bit(const TDib& dib);

// A palette picture widened to `bits` (4 or 8) with the same colours and
// indices; a picture that already has that depth or more is copied as it is.
TDib WidenPalette(const TDib& dib, int bits);

// An 8-bit copy. Palette pictures are widened; 24-bit pictures get an
// optimised palette: exactly their colours when they have 256 or fewer,
// otherwise 256 colours by median cut, each pixel mapped to the nearest.
TDib ReduceTo8Bit(const TDib& dib);

// True for palette pictures whose colours are all grey (red = green = blue).
bool HasGreyPalette(const TDib& dib);

// A copy of a picture with its own storage (header block and pixels).
TDib CopyDib(const TDib& dib);

} // namespace tapetra
