// Geometry of the editor's "Bild" menu: mirroring, quarter turns and free
// rotation, resampling, cropping to the selection, borders and canvas size,
// and the deformations perspective, skew and bulge.
//
// Coordinates (x, y) count from the top-left pixel. Operations that build a
// new picture give it the depth, colours and resolution of the old one and
// leave the old one alone; the result has no pixels (Bits == nullptr) when
// memory is short or the new size lies outside 1 … 32767. The deformations
// change 24-bit pictures in place, reading from a backup copy; other depths
// are left alone (NotApplicable).
//
// Colour values are palette indices for palette pictures and red + 256 green
// + 65536 blue for 24-bit ones; background and fill colours are the editor's
// background colour `col2`.
//
// Progress: 0 at the start and at the end, row * 100 / (rows - 1) in
// between. The heavy loops (free rotation, bilinear resampling, the
// deformations) share their rows out over the core's thread pool; each row
// is computed alone, so the result never depends on the number of threads.
#pragma once

#include "op_status.h"

#include "raster/base/progress.h"
#include "raster/picture/tdib.h"

namespace tapetra {

// Mirror the picture in place: N(x, y) = old(W - 1 - x, y), or old(x, H - 1 - y).
OpStatus FlipH(TDib& dib, const ProgressFn& progress = {});
OpStatus FlipV(TDib& dib, const ProgressFn& progress = {});

// Quarter turns: RotLeft counter-clockwise, N(y, W - 1 - x) = old(x, y), and
// RotRight clockwise, N(H - 1 - y, x) = old(x, y), both H x W; Rot180
// N(W - 1 - x, H - 1 - y) = old(x, y).
TDib RotLeft(const TDib& src, const ProgressFn& progress = {});
TDib RotRight(const TDib& src, const ProgressFn& progress = {});
TDib Rot180(const TDib& src, const ProgressFn& progress = {});

// Rotation by a free angle in degrees, counter-clockwise, clockwise when
// `right` is set ("Rechts"). The new picture holds the whole turned picture;
// each new pixel takes the nearest source pixel, or `background` where it
// falls outside the source.
TDib DibRotxxx(const TDib& src, bool right, double angle, COLORREF background, const ProgressFn& progress = {});

// Resampling to newWidth x newHeight in fixed point with 10 fraction bits:
// nearest pixel, or bilinear for 24-bit pictures when `interpolate` is set
// and neither side gets smaller. Bilinear weights are 1024 - f and f, so flat
// areas keep their exact values. The editor's resize, the retouch tab's
// "Größe..." and its quality increase all use this function.
TDib Resize(const TDib& src, int newWidth, int newHeight, bool interpolate, const ProgressFn& progress = {});

// "Zur Auswahl verkleinern": the selection's bounding box as a new picture;
// its pixels outside the mask stay 0. No pixels when the mask selects
// nothing or does not fit the picture.
TDib CropToSelection(const TDib& src, const TDib& mask, const ProgressFn& progress = {});

// Borders of `background` around the picture: (left + W + right) x (top + H + bottom).
TDib AddBorders(const TDib& src, int top, int bottom, int right, int left, COLORREF background,
                const ProgressFn& progress = {});

// A canvas of newWidth x newHeight in `fill` with the picture's top-left
// corner at (left, top); negative offsets cut the picture on the left or top.
TDib NewCanvas(const TDib& src, int newWidth, int newHeight, int left, int top, COLORREF fill,
               const ProgressFn& progress = {});

// "Perspektive/Schrägstellen" on a 24-bit picture, from `backup` (a copy of
// it): the selected pixels (all without a mask) become `background`, then
// every backup pixel is written to its target where the mask selects it.
// strength -100 … 100; `perspective` chooses perspective over skew,
// `horizontal` the horizontal over the vertical variant.
OpStatus Perspektive(TDib& dib, const TDib& backup, int strength, bool perspective, bool horizontal,
                     COLORREF background, const TDib* mask = nullptr, const ProgressFn& progress = {});

// "Wölben" on a 24-bit picture, from `backup`: each selected pixel takes the
// backup pixel at the bulged position; k > 1 magnifies the middle, k < 1
// pulls it in. At least one direction should be set; with none the picture
// is copied from the backup unchanged.
OpStatus Woelben(TDib& dib, const TDib& backup, bool horizontal, bool vertical, double k,
                 const TDib* mask = nullptr, const ProgressFn& progress = {});

} // namespace tapetra
