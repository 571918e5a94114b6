// Filling a palette picture from a picture of the same size: Floyd–Steinberg
// error diffusion, the nearest palette colour per pixel, ordered dithering
// into the halftone palette, and the two-colour thresholds. The target's
// palette (and palette handle) must be set before; only its pixels are
// written. Nearest always means the target entry with the least sum of
// squared channel differences, the lowest index winning a tie
// (raster/picture/nearest_colour.h).
//
// Progress: row * 100 / (height - 1) while the rows are converted.
#pragma once

#include "pixel_rows.h"

#include "raster/base/progress.h"
#include "raster/picture/tdib.h"

namespace tapetra {

// Serpentine Floyd–Steinberg error diffusion (the unit mydither): rows from
// the top, the first left to right, then alternating. The source colour of a
// pixel (24 bits: the pixel; palette pictures, 1-bit ones included: the
// colour of its palette entry) plus, per channel, trunc((E + 8) / 16) of the
// incoming error E in sixteenths, limited to 0 … 255, goes to its nearest
// target entry; the difference e to that entry's colour spreads 7/16 to the
// next pixel of the row, 3/16, 5/16 and 1/16 to the pixels below the
// previous, the same and the next pixel. Two error rows of width + 2 cells
// hold the sixteenths. Nothing happens when a picture has no pixels, the
// sizes differ or the target has no palette.
void FloydSteinbergDib(const TDib& source, const TDib& target, const ProgressFn& progress = {});

// Each pixel to the target entry nearest to its colour (1-bit sources as
// `oneBit` says). On all cores.
void MapToNearest(const TDib& source, const TDib& target, ops::OneBitColours oneBit, const ProgressFn& progress = {});

// Ordered dithering into a target with the 256-colour halftone palette
// (raster/picture/ordered_dither.h), rows counted from the bottom for the
// threshold matrix. On all cores.
void OrderedDither(const TDib& source, const TDib& target, const ProgressFn& progress = {});

// Into a 1-bit target by brightness: 24-bit pixels give 1 when (R + G + B)
// div 3 >= 128, palette pixels when their colour's (30 R + 59 G + 11 B) div
// 100 >= 128, else 0. On all cores.
void ThresholdToOneBit(const TDib& source, const TDib& target, const ProgressFn& progress = {});

} // namespace tapetra
