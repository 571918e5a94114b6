// Ordered dithering of 24-bit rows into the 256-colour halftone palette with
// the 8 x 8 threshold matrix. For a pixel at column x of the row numbered
// `bottomRow` from the bottom of the picture, with m = kDitherMatrix[8 * (x
// mod 8) + (bottomRow mod 8)], each channel v becomes the level v div 51, one
// higher when v mod 51 > m; the levels r, g, b (0 … 5) pick the palette index
// kCubeToHalftone[r + 6 g + 36 b].
#pragma once

#include <cstdint>

namespace tapetra {

// One row of `width` pixels (blue, green, red bytes) into palette indices.
void OrderedDitherRow(const std::uint8_t* bgr, std::uint8_t* out, int width, int bottomRow);

} // namespace tapetra
