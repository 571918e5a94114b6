// The colour panel's geometry and texts without a window: the swatch grid of
// palette pictures, the hue-lightness colour field of 24-bit pictures, and
// the labels that show the colour under the mouse.
#pragma once

#include "raster/device/device.h"
#include "raster/picture/tdib.h"

#include <optional>
#include <string>

namespace tapetra {

// The colour field: 48 x 96, 24 bits; column x, row y (from the top) holds
// HSLtoRGB(y · 255 div 95, 255, x · 255 div 47). Bits is nullptr when it
// cannot be made.
TDib MakeColourField();
// The colour a click or hover at (x, y) of the colour box picks on a 24-bit
// picture: only 2 ≤ x ≤ 48, 0 ≤ y ≤ 95 count; HSLtoRGB(y · 255 div 95, 255,
// (x − 2) · 255 div 47) as a colour value.
std::optional<COLORREF> FieldColourAt(int x, int y);
// Where the field is drawn in the colour box: x 2 … 51, y 0 … 95.
inline constexpr Rect kFieldRect{2, 0, 52, 96};

// The colour box's size for a picture of `colours` colours (0: none): 52 x 96
// for more than 256, else 29 wide and (colours div 2) · 12 + 5 high.
Size ColourBoxSize(int colours);
// The swatch of palette entry k: x 12c + 5 … 12c + 15, y 12r + 5 … 12r + 15
// with r = k div 2, c = k mod 2 (both ends inside).
Rect SwatchRect(int k);
// The entry whose swatch holds (x, y), for a palette of `colours` entries.
std::optional<int> SwatchAt(int x, int y, int colours);

// Swatch sizes and places: Shape1 (foreground) over Shape2 (background).
inline constexpr Size kSwatchSize{28, 25};
inline constexpr Point kShape2Offset{16, 14};

// The labels RedLabel, GreenLabel, BlueLabel, IndexLabel and the sample
// strip AColShape.
struct ColourLabels {
    std::string red = "R --", green = "G --", blue = "B --", index = "I  --";
    COLORREF sample = RGB(128, 128, 128);
    bool sampleVisible = true;

    // The hover state for a colour, with its palette index when it has one.
    void Show(COLORREF colour, std::optional<int> paletteIndex);
    // AColTimer1Timer: back to rest.
    void Rest();
};

// The nearest palette entry to a colour (least squared distance in red,
// green and blue; the first of equals), among the first `count` entries.
int NearestPaletteIndex(const LOGPALETTE& palette, int count, COLORREF colour);

} // namespace tapetra
