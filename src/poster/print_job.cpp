#include "print_job.h"

#include "raster/bitmap_device.h"
#include "raster/drawdib.h"
#include "raster/rastra.h"
#include "sheet_composition.h"

#include <cstring>

namespace tapetra {

namespace {

// Composes sheet n into a white page image at the printer's resolution and
// sends the finished page as one picture.
bool printRendered(PosterLayout& layout, PrintTarget& target, int n, const PrinterQuantities& q)
{
    TDib page;
    newdib(page, q.PageWidth, q.PageHeight, 24, nullptr, 0);
    if (!page.Bits)
        return false;
    std::memset(page.Bits, 255, DibImageSize(page));
    {
        DeviceCaps caps = BitmapDevice::MemoryCaps(q.dpiX);
        caps.dpiY = q.dpiY;
        BitmapDevice dc(page, caps);
        PrintPageScreen(dc, layout, q.PageWidth, q.PageHeight, n);
    }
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
    PrintResult result;
    layout.UpdateOptions();
    Report(progress, 0);
    const PrinterQuantities q = target.Quantities();
    target.SetTitle(kPrintJobTitle);
    const int total = layout.PagesX * layout.PagesY;
    if (!layout.RenderOwn())
        target.PictureForPages(layout.Picture);
    bool begun = false;
    int printed = 0;
    // Rows outer and columns inner, or columns outer and rows inner.
    const bool rowsOuter = layout.ZeilenWeise();
    const int outer = rowsOuter ? layout.PagesY : layout.PagesX;
    const int inner = rowsOuter ? layout.PagesX : layout.PagesY;
    int n = 0;
    for (int a = 0; a < outer && result.ok; ++a) {
        for (int b = 0; b < inner && result.ok; ++b) {
            ++n;
            const int column = rowsOuter ? b : a;
            const int row = rowsOuter ? a : b;
            if (!layout.LeaveOutSkipped() || !layout.IsSkipped(column, row)) {
                const bool started = begun ? target.NewPage() : target.BeginDoc();
                if (!started) {
                    result.ok = false;
                    result.error = begun ? "Der Drucker nimmt keine weitere Seite an" : "Der Druckauftrag konnte nicht begonnen werden";
                    if (const std::string why = target.LastError(); !why.empty())
                        result.error += ": " + why;
                    break;
                }
                begun = true;
                if (layout.RenderOwn()) {
                    if (!printRendered(layout, target, n, q)) {
                        result.ok = false;
                        result.error = "Konnte Bitmap nicht erstellen. Sie müssen eine niedrigere Qualität auswählen!";
                        break;
                    }
                } else {
                    ComposeSheet(target.PageDevice(), layout, column, row, q.PageWidth, q.PageHeight);
                }
                ++result.pages;
            }
            ++printed; // left-out sheets count as well
            Report(progress, printed * 100 / total);
        }
    }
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
