// The raster library's flood fill: grows a region from a start pixel by
// colour similarity and paints it with a colour, a tiled pattern or one of
// four gradients.
//
// Region: the start pixel and every pixel joined to it through a chain of
// region pixels that are left, right, upper or lower neighbours (four
// neighbours; pixels that touch only at a corner are not joined). A pixel
// belongs when no channel of its red, green and blue differs from the start
// pixel's by more than the tolerance (the largest channel difference counts).
// Pictures with a palette compare the colours of their palette entries, not
// the indices: two entries of the same colour are one colour, and the
// tolerance means the same on a palette picture as on a 24-bit one. With the
// mask in use, only pixels whose mask value is 1 belong, and nothing outside
// the mask is ever written; a start pixel outside the mask fills nothing.
#pragma once

#include "tdib.h"

#include <cstdint>

namespace tapetra {

// The fill styles, as the fill tool's list "Füllstil:" numbers them.
enum class FillStyle {
    Uniform = 0,     // "Einheitliche Farbe": the colour
    Pattern = 1,     // "Muster": the pattern picture, tiled from the picture's top-left corner
    Linear = 2,      // "Lineares Gefälle"
    Rectangular = 3, // "Rechteckiges Gefälle": concentric rectangles around the start point
    Sunwheel = 4,    // "Sonnenrad Gefälle": the angle around the region's centre
    Radial = 5,      // "Strahliges Gefälle": concentric circles around the start point
};

// Gradient directions, as the list "Richtung:" numbers them: from the first
// compass point to the second (N north, O east, S south, W west).
enum class FillDirection { NW_SO = 0, N_S = 1, NO_SW = 2, O_W = 3, SO_NW = 4, S_N = 5, SW_NO = 6, W_O = 7 };

// Gradients run over the region's bounding box from `colour` to `colour2`.
// Their start point is the box's corner or edge middle at the direction's
// first compass point: the linear gradient runs from there across the box
// towards the second compass point; the rectangular and the radial one grow
// outwards from there until the farthest edge or corner of the box; the
// sunwheel turns clockwise once around the box's centre, beginning on the ray
// towards the start point. On palette pictures each step of a gradient takes
// the nearest palette colour.
//
// filldib(picture, x, y, colour, second colour, tolerance, mask, mask in use,
// work picture, style, direction, pattern): colours are colour values as
// setpixel takes them; `work` is a 1-bit picture of the picture's size that
// the fill uses to mark the region (its old content does not matter; on
// return it holds the region); `pattern` is read only for the pattern style
// and must have the picture's bit depth. Returns false, changing nothing,
// when the start point lies outside the picture, the work picture (or the
// mask in use) has another size, or the pattern style has no fitting pattern.
bool filldib(const TDib& dib, int x, int y, std::uint32_t colour, std::uint32_t colour2, int tolerance,
             const TDib& mask, bool maskInUse, const TDib& work, int style, int direction, const TDib& pattern);

// The region alone, as filldib finds it: marked with 1 in `work` (all other
// bits 0), the picture unchanged. False for the same misfits as filldib.
bool FillRegion(const TDib& dib, int x, int y, int tolerance, const TDib& mask, bool maskInUse, const TDib& work);

} // namespace tapetra
