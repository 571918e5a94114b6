// The optimised palette: the k most frequent colour cells of a picture.
//
// The colour space is cut into 32768 cells (r shl 10) + (g shl 5) + b of the
// channel values shifted right by s bits (s = 5 for 16-colour targets, 4 for
// 256-colour targets). Each cell has a 16-bit counter; when a pixel falls
// into a cell whose counter already holds 65535, all counters are halved
// first, so the relative order of frequent colours survives. The counters
// are then sorted ascending by one particular quicksort, and output colour t
// is the cell at place 32767 - t, each channel shifted back left by s bits
// (within 8 bits). When the picture has fewer than k distinct cells, cells
// with a count of 0 fill the remaining places in the order the sort leaves
// them.
#pragma once

#include "raster/picture/standard_palettes.h"
#include "raster/picture/tdib.h"

#include <cstdint>
#include <span>
#include <vector>

namespace tapetra {

inline constexpr int kColourCells = 32768;

// The counters after every pixel of the picture, rows from the top, each
// row from the left (24 bits: the pixel's channels; palette pictures: the
// colour of the pixel's palette entry). The result is that of counting one
// pixel after another, though large pictures are counted in bands on all
// cores. Empty for a picture without pixels or a shift outside 3 … 8.
std::vector<std::uint16_t> ColourCellCounts(const TDib& picture, int shift);

// The quicksort of the counters over 0 … 32767 (or any length), moving the
// cell numbers with them: pivot = the counter at the middle index (lo + hi)
// div 2; i scans up from lo while counter[i] < pivot, j down from hi while
// counter[j] > pivot; if i <= j both arrays are swapped at i and j and i
// steps up, j down; repeated while i <= j; then lo .. j and i .. hi are
// sorted the same way. Ties keep the order this leaves them in.
void SortCounters(std::span<std::uint16_t> counts, std::span<std::uint16_t> cells);

// The k (0 … 32768) colours of the optimised palette, most frequent first.
std::vector<Rgb> OptimizedPalette(const TDib& picture, int k, int shift);

} // namespace tapetra
