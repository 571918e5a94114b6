// The sheet preview of the size tab: one small cell per sheet, switched-off
// sheets crossed out, clicks switching sheets or zooming.
#pragma once

#include "poster_layout.h"
#include "poster_plan.h"
#include "raster/device/device.h"

#include <optional>

namespace tapetra {

struct PreviewCells {
    int cellW = 0, cellH = 0; // a whole sheet
    int pictW = 0, pictH = 0; // its picture area
    int stepW = 0, stepH = 0; // pitch of the cells (without the 2-pixel gap)
};

// The preview box (VorschauBox) and its scroll box, as the cells need them.
struct PreviewBox {
    int width = 0, height = 0;  // the paint box
    int scrollClientHeight = 0; // the scroll box's client area
    double zoom = 1;            // ZoomEd
};
PreviewBox PreviewBoxOf(const PosterLayout& layout);

// The cell sizes for the preview box; nothing while the grid is empty.
std::optional<PreviewCells> ComputePreviewCells(const PosterPlan& plan, const PreviewBox& box);
// The frame of the cell of column i, row j.
Rect PreviewCellFrame(const PosterPlan& plan, const PreviewCells& cells, int i, int j);

// Paints the whole preview (VorschauBoxPaint).
void PaintPreview(Device& dc, const PosterPlan& plan, const PreviewBox& box);

// The cell hit by a point, edges included; none between cells.
std::optional<SheetPosition> PreviewHit(const PosterPlan& plan, const PreviewBox& box, int x, int y);

// A mouse button pressed in the preview (VorschauBoxMouseDown / klickpage):
// switches the hit sheet off or on, or zooms by 1.1 (left button in) per the
// click mode. Returns whether anything changed.
bool VorschauBoxMouseDown(PosterLayout& layout, int x, int y, bool leftButton);

} // namespace tapetra
