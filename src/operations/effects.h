// The editor's effects: a soft drop shadow behind the selection, a bevelled
// button border inside it, a block mosaic, random noise and the removal of
// lone noisy pixels.
//
// The shadow and the button are drawn relative to the selection's bounding
// box and need a mask (nothing happens without a selected pixel); the other
// three work on the selected pixels, on all without a mask. Colours are
// palette indices for palette pictures and red + 256 green + 65536 blue for
// 24-bit ones. Divisions truncate toward zero.
//
// Progress: 0 at the start and at the end, (row - first) * 100 div (last -
// first) over the rows of the selection's box (shadow, button) or of the
// picture (the others); 0 for a single row.
#pragma once

#include "op_status.h"

#include "raster/base/progress.h"
#include "raster/picture/tdib.h"

#include <cstdint>

namespace tapetra {

// The selection moved by (dx, dy), drawn where the selection itself does not
// lie: in `colour` on palette pictures; on 24-bit pictures blended with the
// picture by transparency t (0 … 100) and faded toward the shadow's rim by
// softness s (0 … 100).
OpStatus DrawShadow(TDib& dib, const TDib& mask, int dx, int dy, int t, int s, COLORREF colour,
                    const ProgressFn& progress = {});

// A border of width w (0 … 100) inside the selection's box, lighter on the
// left and top, darker on the right and bottom, made from `colour` and
// blended with the picture by transparency t; unless `solid`, each band also
// fades into the picture toward its inner edge. 24-bit pictures only.
OpStatus Buttonize(TDib& dib, const TDib& mask, int w, int t, bool solid, COLORREF colour,
                   const ProgressFn& progress = {});

// Blocks of a x b pixels aligned to the top-left corner: each changed pixel
// takes the value the top-left pixel of its block had before.
OpStatus MosaikEffekt(TDib& dib, int a, int b, const TDib* mask = nullptr, const ProgressFn& progress = {});

// With probability p percent a pixel gets, per channel in the order blue,
// green, red, a random offset of random(s) - s div 2 (limited to 0 … 255).
// The same seed gives the same noise. 24-bit pictures only.
OpStatus AddNoise(TDib& dib, int s, int p, std::uint32_t seed, const TDib* mask = nullptr,
                  const ProgressFn& progress = {});

// Where a channel differs from the mean of the 5 x 5 window around the pixel
// by more than g, all three channels become their means. The window reads
// the filter working copy (edge pixels repeated), never pixels already
// changed. 24-bit pictures only; NoMemory when the working copy cannot be made.
OpStatus DelNoise(TDib& dib, int g, const TDib* mask = nullptr, const ProgressFn& progress = {});

} // namespace tapetra
