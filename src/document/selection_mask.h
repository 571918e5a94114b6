// Whole-mask operations on the selection mask SelDib (1 bit, 1 = selected,
// most significant bit = leftmost pixel): select all, none and invert on the
// raw bytes, shapes and polygons written with add, subtract or replace, and
// a marked region (the magic wand's) written into the mask.
#pragma once

#include "raster/device/device.h"
#include "raster/picture/tdib.h"

#include <vector>

namespace tapetra {

// How a new shape meets the selection that is there.
enum class SelectionCombine { Replace, Add, Subtract };
// Shift adds, else Ctrl subtracts, else the shape replaces the selection.
SelectionCombine CombineOf(int shiftState);

// Every byte of the pixel block 255 (select all) or 0 (select none).
void FillMaskBytes(const TDib& mask, bool selected);
// Every byte of every row, the fill bytes at the rows' ends included, by its complement.
void InvertMaskBytes(const TDib& mask);

// The shape with corners (x1, y1), (x2, y2) (inclusive, any order) written
// into the mask: a filled rectangle or a filled ellipse in that box.
enum class MaskShape { Rectangle, Ellipse };
void CombineShape(const TDib& mask, MaskShape shape, int x1, int y1, int x2, int y2, SelectionCombine how);

// The closed polygon through `points` (picture points), filled by the
// even-odd rule with its outline included, written into the mask.
void CombinePolygon(const TDib& mask, const std::vector<Point>& points, SelectionCombine how);

// Every pixel marked 1 in `region` (a 1-bit picture of the mask's size) set
// to 1 (add, replace) or 0 (subtract) in the mask; replace clears the mask first.
void CombineRegion(const TDib& mask, const TDib& region, SelectionCombine how);

} // namespace tapetra
