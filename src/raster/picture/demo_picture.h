// A colourful 24-bit test picture drawn by the program itself: hue sweep from
// left to right, brightness from top to bottom, a fine grid and diagonal
// lines, so scaling and tiling faults are easy to see.
#pragma once

#include "tdib.h"

namespace tapetra {

// Bits stays nullptr when the picture cannot be allocated.
TDib MakeDemoPicture(int width, int height);

} // namespace tapetra
