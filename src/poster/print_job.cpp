/*
 * Drives a print job over a PrintTarget. PrintPlan walks the plan's sheets in print order and
 * opens the document on the first sheet it prints, then a new page for each later one. Each sheet
 * is drawn either straight onto the target's page device or, when the plan renders its own pages,
 * into a white page image that is copied over as one picture. A failure stops the loop, aborts a
 * begun document and leaves a message in the result; otherwise a begun document is ended.
 */
#include "print_job.h"

#include "raster/device/bitmap_device.h"
#include "raster/device/drawdib.h"
#include "raster/picture/rastra.h"
#include "sheet_composition.h"

#include <cstring>
#include <vector>

namespace tapetra {

namespace {

// Composes a sheet into a white page image at the printer's resolution and
// sends the finished page as one picture.
bool printRendered(const PosterPlan& plan, PrintTarget& target, SheetPosition sheet, const PrinterQuantities& q)
{
    TDib page;
    // A page too large to allocate leaves Bits null; the caller reports that as a quality set too
    // high.
    newdib(page, q.PageWidth, q.PageHeight, 24, nullptr, 0);
    if (!page.Bits)
        return false;
    // Every byte 255 makes the page white, so whatever the picture does not cover stays blank
    // paper.
    std::memset(page.Bits, 255, DibImageSize(page));
    {
        // The memory device takes the horizontal resolution and gets the vertical one set on its
        // own, so non-square printer pixels keep lines and fonts at printer size.
        DeviceCaps caps = BitmapDevice::MemoryCaps(q.dpiX);
        caps.dpiY = q.dpiY;
        BitmapDevice dc(page, caps);
        ComposeSheet(dc, plan, sheet.column, sheet.row, q.PageWidth, q.PageHeight);
    }
    // A 1:1 copy of the whole page image at the page origin.
    DrawDib(target.PageDevice(), 0, 0, q.PageWidth, q.PageHeight, page, 0, 0, q.PageWidth, q.PageHeight, false,
            SRCCOPY, true, nullptr);
    return true;
}

} // namespace

void SetPageSizes(DeviceCaps& caps, const PrinterQuantities& q)
{
    caps.horzRes = q.PageWidth;
    caps.vertRes = q.PageHeight;
    caps.physWidth = q.PhysW;
    caps.physHeight = q.PhysH;
    caps.offsetX = q.OffX;
    caps.offsetY = q.OffY;
}

PrintResult PrintPoster(PosterLayout& layout, PrintTarget& target, const ProgressFn& progress)
{
    return PrintPlan(UpdatedPosterPlan(layout), target, progress);
}

PrintResult PrintPlan(const PosterPlan& plan, PrintTarget& target, const ProgressFn& progress)
{
    PrintResult result;
    Report(progress, 0);
    // The quantities are read once and used for every sheet of the job.
    const PrinterQuantities q = target.Quantities();
    target.SetTitle(kPrintJobTitle);
    const std::vector<SheetPosition> order = SheetsInPrintOrder(plan);
    // Only pages the driver draws refer to the picture; rendered pages arrive as finished images.
    if (!plan.RenderOwn)
        target.PictureForPages(plan.Picture);
    bool begun = false;
    int done = 0;
    for (const SheetPosition& sheet : order) {
        if (!plan.LeaveOutSkipped || !plan.IsSkipped(sheet.column, sheet.row)) {
            // The document is begun lazily, so a plan whose sheets are all left out opens no
            // document and returns zero pages with ok still true.
            const bool started = begun ? target.NewPage() : target.BeginDoc();
            if (!started) {
                result.ok = false;
                result.error = begun ? "Der Drucker nimmt keine weitere Seite an" : "Der Druckauftrag konnte nicht begonnen werden";
                if (const std::string why = target.LastError(); !why.empty())
                    result.error += ": " + why;
                break;
            }
            begun = true;
            if (plan.RenderOwn) {
                if (!printRendered(plan, target, sheet, q)) {
                    result.ok = false;
                    result.error = "Konnte Bitmap nicht erstellen. Sie müssen eine niedrigere Qualität auswählen!";
                    break;
                }
            } else {
                ComposeSheet(target.PageDevice(), plan, sheet.column, sheet.row, q.PageWidth, q.PageHeight);
            }
            ++result.pages;
        }
        ++done; // left-out sheets count as well
        // With 6 sheets, after the third one 3 * 100 / 6 = 50 is reported; an empty order never
        // enters the loop.
        Report(progress, static_cast<int>(done * 100 / order.size()));
    }
    // A failed BeginDoc leaves begun false, so neither AbortDoc nor EndDoc is called.
    if (begun && !result.ok) {
        target.AbortDoc();
    } else if (begun && !target.EndDoc()) {
        result.ok = false;
        result.error = "Der Druckauftrag konnte nicht abgeschlossen werden";
        if (const std::string why = target.LastError(); !why.empty())
            result.error += ": " + why;
    }
    Report(progress, 0);
    return result;
}

} // namespace tapetra
