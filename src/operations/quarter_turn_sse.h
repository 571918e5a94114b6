// The 24-bit quarter turn's tile in SSE registers: blocks of 4 x 4 pixels
// are widened to 32 bits, transposed as a 4 x 4 matrix of words and packed
// back, so each pixel costs a fraction of a load and a store instead of one
// of each. Gives the same bytes as the plain tile loop.
#pragma once

#include "raster/picture/tdib.h"

namespace tapetra::ops {

// True when the processor has SSSE3 (byte shuffles).
bool QuarterTurnSseAvailable();

// Fills new rows j0 … j1 - 1, new columns i0 … i1 - 1 of `dst`, the quarter
// turn of the 24-bit picture `src` (clockwise or not): new pixel (i, j) is
// old pixel (column j, row h - 1 - i) clockwise, (column w - 1 - j, row i)
// otherwise.
void TurnTile24Sse(const TDib& src, const TDib& dst, bool clockwise, int j0, int j1, int i0, int i1);

} // namespace tapetra::ops
