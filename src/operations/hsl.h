// Hue, saturation and lightness to red, green and blue, all in integers 0 … 255.
#pragma once

#include "raster/picture/standard_palettes.h"

namespace tapetra {

// Hue runs once round the colour circle (0 and 255 are both red); saturation
// blends the pure colour toward grey 128; lightness 127 is neutral, above it
// the colour goes toward white, below toward black. Arguments outside
// 0 … 255 are taken as the nearest end of the range.
Rgb HSLtoRGB(int hue, int sat, int light);

} // namespace tapetra
