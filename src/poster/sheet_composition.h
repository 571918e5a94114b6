// What one printer sheet of the poster carries: its part of the picture,
// the glue-strip extension, cut and glue lines and the hint texts on the
// glue strips. The same routines draw the preview cells, printer pages and
// page images.
#pragma once

#include "poster_plan.h"
#include "raster/device/device.h"

#include <string>

namespace tapetra {

// The destination rectangle DrawDib really covers after clipping the source
// (srcY counted from the bottom) to a picture of imgW x imgH.
Rect GetDrawDIBRect(int imgW, int imgH, int left, int top, int width, int height, int srcX, int srcY, int srcWidth,
                    int srcHeight);

// The picture part of sheet (column, row) in the area left..right x
// top..bottom; returns the rectangle the picture really covers there.
Rect PrintPage(Device& dc, const PosterPlan& plan, int column, int row, int left, int top, int right, int bottom,
               bool showGlue, bool toPrinter);
// The same for posters with glue margin and no glue strip at the poster's edge.
Rect SpezialPrintPage(Device& dc, const PosterPlan& plan, int column, int row, int left, int top, int right,
                      int bottom, bool showGlue, bool toPrinter);

// A red cross over a switched-off sheet of the preview.
void XitOut(Device& dc, int left, int top, int right, int bottom);

// A whole sheet on a target of W x H pixels: picture part, lines, hints.
void ComposeSheet(Device& dc, const PosterPlan& plan, int column, int row, int W, int H);

// Refreshes the options and composes the n-th sheet of the print order.
void PrintPageScreen(Device& dc, PosterLayout& layout, int W, int H, int n);

// The text on the glue strips of sheet (column, row).
std::string GlueHint(int column, int row);

} // namespace tapetra
