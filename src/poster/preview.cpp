/*
 * Lays out the size tab's preview as one cell per sheet. Cells are scaled from the preview box's
 * width, or from its height when the width-based grid would overflow the zoomed scroll area.
 * ComputePreviewCells derives the cell, picture and step sizes, and PreviewCellFrame places each
 * cell from them. PaintPreview and PreviewHit both walk the grid through that frame, so what is
 * drawn and what a click hits stay aligned. VorschauBoxMouseDown builds a fresh plan from the
 * layout, then either toggles the hit sheet or changes the zoom.
 */
#include "preview.h"

#include "raster/picture/rounding.h"
#include "sheet_composition.h"

namespace tapetra {

PreviewBox PreviewBoxOf(const PosterLayout& layout)
{
    // Only the scroll area's height goes into the box, since the fit test below checks height
    // alone.
    return {layout.PreviewWidth, layout.PreviewHeight, layout.ScrollClientHeight, layout.ZoomEd.Value()};
}

std::optional<PreviewCells> ComputePreviewCells(const PosterPlan& plan, const PreviewBox& box)
{
    const int px = plan.PagesX, py = plan.PagesY;
    const PrinterQuantities& q = plan.Page;
    // An empty grid or a zero page side would divide by zero below.
    if (px <= 0 || py <= 0 || q.PageWidth <= 0 || q.PageHeight <= 0)
        return std::nullopt;
    PreviewCells c;
    // 18 px of the box width are reserved and each cell loses 2 px for its gap. For example, width
    // 400, 3 columns and a 2000 x 3000 page give w 382, cellW 125, and cellH ((3820 / 3 - 20) *
    // 3000 / 2000) / 10 = 187, worked in tenths.
    const std::int64_t w = box.width - 18;
    c.cellW = static_cast<int>(w / px - 2);
    c.cellH = static_cast<int>(((w * 10 / px - 20) * q.PageHeight / q.PageWidth) / 10);
    // With cellH 187 and 2 rows, 189 * 2 + 18 = 396 is more than a 300 px area at zoom 1, so the
    // cells are refitted by height.
    if ((c.cellH + 2.0) * py + 18 > box.scrollClientHeight * box.zoom) {
        // Too tall for the box: fit by height instead.
        const std::int64_t h = box.height - 18;
        // Continuing the example with height 300: h is 282, cellH is 141 - 2 = 139, and cellW is
        // ((1410 - 20) * 2000 / 3000) / 10 = 92.
        c.cellH = static_cast<int>(h / py - 2);
        c.cellW = static_cast<int>(((h * 10 / py - 20) * q.PageWidth / q.PageHeight) / 10);
    }
    // g zeroes the glue percentages when glue strips are off, so the picture fills the whole cell.
    const int g = plan.Options.OptKlrand ? 1 : 0;
    // With Gx 5 and cellW 125, this is 95 % of 125 = 118.75, rounded by RoundDiv.
    c.pictW = static_cast<int>(RoundDiv(std::int64_t{100 - plan.Gx * g} * c.cellW, 100));
    c.pictH = static_cast<int>(RoundDiv(std::int64_t{100 - plan.Gy * g} * c.cellH, 100));
    // When the strips are shown, cells step by the full cell size; otherwise they step by the
    // picture part only, so the strips are hidden and neighbours abut.
    c.stepW = plan.Options.OptKrShow ? c.cellW : c.pictW;
    c.stepH = plan.Options.OptKrShow ? c.cellH : c.pictH;
    return c;
}

Rect PreviewCellFrame(const PosterPlan& plan, const PreviewCells& c, int i, int j)
{
    // There is a 10 px margin at the left and top and a 2 px gap after each cell.
    const int left = 10 + i * (c.stepW + 2);
    const int top = 10 + j * (c.stepH + 2);
    int w = c.stepW, h = c.stepH;
    if (plan.Options.OptNoKlR && plan.Options.OptKlrand) {
        // The last column and row show their glue strip, which carries picture there.
        if (i == plan.PagesX - 1)
            w = c.cellW;
        if (j == plan.PagesY - 1)
            h = c.cellH;
    }
    return {left, top, left + w, top + h};
}

void PaintPreview(Device& dc, const PosterPlan& plan, const PreviewBox& box)
{
    const auto cells = ComputePreviewCells(plan, box);
    if (!cells)
        return;
    const PreviewCells& c = *cells;
    const PosterOptions& o = plan.Options;
    // In this variant the last column and row get full-cell frames and are drawn by
    // SpezialPrintPage.
    const bool edgeVariant = o.OptNoKlR && o.OptKlrand;
    for (int i = 0; i < plan.PagesX; ++i) {
        for (int j = 0; j < plan.PagesY; ++j) {
            const Rect frame = PreviewCellFrame(plan, c, i, j);
            // Each frame is filled white first, so a crossed-out cell or any area the picture
            // leaves uncovered shows white.
            dc.SelectBrush(Brush::Solid(RGB(255, 255, 255)));
            dc.SelectPen({PenStyle::Solid, 1, RGB(255, 255, 255)});
            dc.SetROP2(Rop2::CopyPen);
            dc.Rectangle(frame.left, frame.top, frame.right, frame.bottom);
            // Switched-off sheets are crossed out instead of drawn. In the edge variant the cross
            // spans the whole frame, otherwise only the picture part.
            if (plan.IsSkipped(i, j)) {
                if (edgeVariant)
                    XitOut(dc, frame.left, frame.top, frame.right, frame.bottom);
                else
                    XitOut(dc, frame.left, frame.top, frame.left + c.pictW, frame.top + c.pictH);
            } else if (edgeVariant) {
                SpezialPrintPage(dc, plan, i, j, frame.left, frame.top, frame.left + c.pictW, frame.top + c.pictH,
                                 o.OptKrShow, false);
            } else {
                PrintPage(dc, plan, i, j, frame.left, frame.top, frame.left + c.pictW, frame.top + c.pictH,
                          o.OptKrShow, false);
            }
            // The dotted lines just past the picture part mark where the glue strip begins. They
            // are left out on the last column or row when OptNoKlR is set, since there the strip
            // carries picture.
            if (o.OptKlrand && o.OptKrShow) {
                dc.SelectPen({PenStyle::Dot, 1, RGB(0, 0, 0)});
                if (!(i == plan.PagesX - 1 && o.OptNoKlR)) {
                    dc.MoveTo(frame.left + c.pictW + 1, frame.top);
                    dc.LineTo(frame.left + c.pictW + 1, frame.top + c.pictH + 1);
                }
                if (!(j == plan.PagesY - 1 && o.OptNoKlR)) {
                    dc.MoveTo(frame.left, frame.top + c.pictH + 1);
                    dc.LineTo(frame.left + c.pictW + 1, frame.top + c.pictH + 1);
                }
                // The pen goes back to solid black for the next drawing.
                dc.SelectPen({PenStyle::Solid, 1, RGB(0, 0, 0)});
            }
        }
    }
}

std::optional<SheetPosition> PreviewHit(const PosterPlan& plan, const PreviewBox& box, int x, int y)
{
    const auto cells = ComputePreviewCells(plan, box);
    if (!cells)
        return std::nullopt;
    // The first frame containing the point wins. Frames include their right and bottom edges, and
    // points in the gaps between frames hit nothing.
    for (int i = 0; i < plan.PagesX; ++i)
        for (int j = 0; j < plan.PagesY; ++j) {
            const Rect f = PreviewCellFrame(plan, *cells, i, j);
            if (x >= f.left && x <= f.right && y >= f.top && y <= f.bottom)
                return SheetPosition{i, j};
        }
    return std::nullopt;
}

bool VorschauBoxMouseDown(PosterLayout& layout, int x, int y, bool leftButton)
{
    // No UpdateOptions runs here, so the plan uses the options last copied into layout.Options.
    const auto hit = PreviewHit(MakePosterPlan(layout), PreviewBoxOf(layout), x, y);
    if (!hit)
        return false;
    // In sheet mode the hit sheet is toggled and true reports the click as handled.
    if (layout.PageBtn0Down) {
        layout.ToggleSkipped(hit->column, hit->row);
        if (layout.OnPreviewChanged)
            layout.OnPreviewChanged();
        return true;
    }
    const double zoom = layout.ZoomEd.Value();
    // In zoom mode a left click multiplies the zoom by 1.1 and any other button divides it by 1.1,
    // so zoom 1 becomes 1.1 or about 0.909. The result of SetValue is returned.
    return layout.ZoomEd.SetValue(leftButton ? zoom * 1.1 : zoom / 1.1);
}

} // namespace tapetra
