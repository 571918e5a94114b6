#include "palette_match.h"

namespace tapetra {

// A small search of its own for one colour at a time. The raster layer is
// getting the program's one exact nearest-colour search (for the depth
// conversions); this moves there once it exists.
int NearestPaletteIndex(const TDib& dib, COLORREF rgb)
{
    const int r = GetRValue(rgb), g = GetGValue(rgb), b = GetBValue(rgb);
    const int n = DibColors(dib);
    int best = 0;
    long bestDistance = -1;
    for (int i = 0; i < n && i < 256; ++i) {
        const RGBQUAD& q = dib.Info->bmiColors[i];
        const long dr = q.rgbRed - r, dg = q.rgbGreen - g, db = q.rgbBlue - b;
        const long d = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

COLORREF ColourValueFor(const TDib& dib, COLORREF rgb)
{
    if (!dib.Info || DibBitCount(dib) > 8)
        return rgb;
    return static_cast<COLORREF>(NearestPaletteIndex(dib, rgb));
}

} // namespace tapetra
