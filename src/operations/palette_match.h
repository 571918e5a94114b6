// Colours given as red, green, blue, made into the colour values a picture
// stores: palette pictures take the nearest entry of their palette, as the
// editor's colour lists and dialogs do.
#pragma once

#include "raster/picture/tdib.h"

namespace tapetra {

// The index of the palette entry nearest to `rgb` (red + 256 green + 65536
// blue): the least sum of squared channel differences; of equally near
// entries the first. Only for palette pictures.
int NearestPaletteIndex(const TDib& dib, COLORREF rgb);

// `rgb` for 24-bit pictures, the nearest palette index for palette pictures.
COLORREF ColourValueFor(const TDib& dib, COLORREF rgb);

} // namespace tapetra
