// Where the line and shape tools draw: into the picture, or underneath a
// floating selection into the picture it lies on (BackDib). After drawing
// underneath, ShowUnderFloating brings the picture up to date: every pixel
// the floating selection does not cover comes from BackDib again, so the
// selection stays on top of what was drawn.
#pragma once

#include "raster/picture/tdib.h"

namespace tapetra {

class TMDIChild;

// BackDib while a floating selection exists, else Dib.
const TDib& ShapeTarget(const TMDIChild& frame);

// Copies BackDib into Dib wherever the selection mask is clear; nothing
// without a floating selection.
void ShowUnderFloating(TMDIChild& frame);

} // namespace tapetra

namespace tapetra {


// The corners of a committed line or shape in picture coordinates: the
// press point and the last pointer position one paint-box pixel back
// towards it; a coordinate the drag did not change steps back by one when
// `stepWhenEqual` (shapes), else stays (lines).
struct ShapeCorners {
    int x1, y1, x2, y2;
};
ShapeCorners CommitCorners(const TMDIChild& frame, bool stepWhenEqual);

} // namespace tapetra
