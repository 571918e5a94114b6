// The preview of the passport tab: the printer's page scaled into the paint
// box, white on the scroll box's colour, with the pictures laid out on it.
#pragma once

#include "passport_page.h"
#include "passport_sheet.h"
#include "printer.h"
#include "raster/device/device.h"

namespace tapetra {

// The preview box (PassPaintBox) and its scroll box, as the page needs them.
struct PassPreviewBox {
    int width = 0, height = 0;  // the paint box
    int scrollClientHeight = 0; // the scroll box's client area
    double zoom = 1;            // Zoom3ED
};
PassPreviewBox PassPreviewBoxOf(const PassportSheet& sheet);

// The page's size in the preview, drawn from (10, 10): the box's width less
// 20 with the page's aspect, or its height less 20 when that page would be
// taller than the zoomed scroll box.
Size PassPreviewPageSize(const PrinterQuantities& q, const PassPreviewBox& box);

// PassPaintBoxPaint: the white page and the pictures on it (halftoned);
// returns what the layout counted, which the sheet keeps as PassCount.
PassPageCount PaintPassPreview(Device& dc, const PassportPlan& plan, const PrinterQuantities& q,
                               const PassPreviewBox& box);

} // namespace tapetra
