/*
 * Fits the printer's page into the preview box and paints it. PassPreviewPageSize fits the page to
 * the box's width first, and to its height when the zoomed scroll box is too short.
 * PaintPassPreview then draws a white rectangle at (10, 10) and lays the grid out on it through
 * PrintPassPage, with the picture's printer-pixel size scaled by the preview-to-printer width
 * ratio.
 */
#include "passport_preview.h"

#include <cstdint>

namespace tapetra {

namespace {
constexpr int kPageAt = 10; // the page's corner in the box
}

PassPreviewBox PassPreviewBoxOf(const PassportSheet& sheet)
{
    return {sheet.PreviewWidth, sheet.PreviewHeight, sheet.ScrollClientHeight, sheet.Zoom3ED.Value()};
}

Size PassPreviewPageSize(const PrinterQuantities& q, const PassPreviewBox& box)
{
    if (q.PageWidth <= 0 || q.PageHeight <= 0)
        return {};
    const std::int64_t PW = q.PageWidth, PH = q.PageHeight;
    std::int64_t pw = box.width - 2 * kPageAt;
    // Example: a box of 400 x 300 and a page of 4960 x 7016 give pw = 380 and ph = 5375 / 10 =
    // 537.
    std::int64_t ph = (10 * pw * PH / PW) / 10;
    // Continuing the example with zoom 1 and a client height of 300: 537 > 300, so ph = 280 and pw
    // = 19798 / 10 = 1979 / 10 = 197, a page of 197 x 280.
    if (static_cast<double>(ph) > box.zoom * box.scrollClientHeight) {
        ph = box.height - 2 * kPageAt;
        pw = (10 * ph * PW / PH) / 10;
    }
    return {static_cast<int>(pw), static_cast<int>(ph)};
}

PassPageCount PaintPassPreview(Device& dc, const PassportPlan& plan, const PrinterQuantities& q,
                               const PassPreviewBox& box)
{
    const Size page = PassPreviewPageSize(q, box);
    // A page with no size in the box paints nothing and counts nothing.
    if (page.cx <= 0 || page.cy <= 0)
        return {};
    const COLORREF white = RGB(255, 255, 255);
    dc.SelectPen({PenStyle::Solid, 1, white});
    dc.SelectBrush(Brush::Solid(white));
    dc.SetROP2(Rop2::CopyPen);
    dc.Rectangle(kPageAt, kPageAt, kPageAt + page.cx, kPageAt + page.cy);

    // The picture's size in printer pixels, scaled as the page's width is.
    PassLayout layout = plan.LayoutAt(q.dpiX, q.dpiY);
    // Only the cell size needs scaling, because spacing and margin are fractions of the page.
    const double scale = static_cast<double>(page.cx) / q.PageWidth;
    layout.pw *= scale;
    layout.ph *= scale;
    // The negated test also turns away a NaN width.
    if (!(layout.pw > 0) || layout.s < 0)
        return {};
    return PrintPassPage(&dc, plan.Picture, kPageAt, kPageAt, kPageAt + page.cx, kPageAt + page.cy, layout,
                         PassMode::Preview);
}

} // namespace tapetra
