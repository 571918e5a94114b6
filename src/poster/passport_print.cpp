/*
 * Sends the passport page to its outputs. PrintPassport begins a job on the target, fills the page
 * white, lays the pictures out at the printer's resolution, can cover that page with a
 * program-rendered copy, and ends the job. RenderPassPageImage builds the same layout into a white
 * 24-bit picture sized from the printable page at a chosen dpi, and SavePassPageImage writes that
 * picture as a BMP. Progress is counted against the plan's PreviewCount. Failures reach the caller
 * as the job's error text, or as a message box for the saved file.
 */
#include "passport_print.h"

#include "raster/device/bitmap_device.h"
#include "raster/files/dibfile.h"
#include "raster/device/drawdib.h"
#include "raster/picture/rastra.h"
#include "raster/picture/rounding.h"
#include "raster/base/user_messages.h"

#include <cstring>

namespace tapetra {

namespace {

constexpr const char* kNoBitmap = "Konnte Bitmap nicht erstellen. Sie müssen eine niedrigere Qualität auswählen!";

// Every byte is set to 255, so the picture is white; Bits stays null when newdib cannot allocate,
// and every caller checks that.
TDib whitePage(int w, int h)
{
    TDib page;
    newdib(page, w, h, 24, nullptr, 0);
    if (page.Bits)
        std::memset(page.Bits, 255, DibImageSize(page));
    return page;
}

// The page rendered by the program at the printer's resolution, drawn over
// the printer page at (0, 0).
bool printRendered(const PassportPlan& plan, const PassLayout& layout, PrintTarget& target,
                   const PrinterQuantities& q, const ProgressFn& progress)
{
    TDib page = whitePage(q.PageWidth, q.PageHeight);
    if (!page.Bits)
        return false;
    {
        // The bitmap device lives only in this inner scope, so it is gone before its page is
        // copied onto the printer page.
        DeviceCaps caps = BitmapDevice::MemoryCaps(q.dpiX);
        // MemoryCaps takes a single resolution, so the vertical one is set separately for printers
        // whose dpi differ across and down.
        caps.dpiY = q.dpiY;
        BitmapDevice dc(page, caps);
        PrintPassPage(&dc, plan.Picture, 0, 0, q.PageWidth, q.PageHeight, layout, PassMode::Output,
                      plan.PreviewCount, progress);
    }
    // Drawn one to one over the whole printer page, without halftoning, so it covers what the
    // driver drew.
    DrawDib(target.PageDevice(), 0, 0, q.PageWidth, q.PageHeight, page, 0, 0, q.PageWidth, q.PageHeight, false,
            SRCCOPY, true, nullptr);
    return true;
}

std::string withReason(std::string text, const PrintTarget& target)
{
    // The target's own reason is appended only when it gives one.
    if (const std::string why = target.LastError(); !why.empty())
        text += ": " + why;
    return text;
}

} // namespace

PassPrintResult PrintPassport(const PassportPlan& plan, PrintTarget& target, const ProgressFn& progress)
{
    PassPrintResult result;
    const PrinterQuantities q = target.Quantities();
    // Title and picture go to the target before BeginDoc; the PDF printer reads both while it
    // opens its document.
    target.SetTitle(kPassPrintTitle);
    target.PictureForPages(plan.Picture);
    if (!target.BeginDoc()) {
        result.job.ok = false;
        result.job.error = withReason("Der Druckauftrag konnte nicht begonnen werden", target);
        Report(progress, 0);
        return result;
    }
    // One page counts as sent from here on; each later failure resets the job to zero pages.
    result.job.pages = 1;
    Device& dc = target.PageDevice();
    dc.FillRect({0, 0, q.PageWidth, q.PageHeight}, Brush::Solid(RGB(255, 255, 255)));
    const PassLayout layout = plan.LayoutAt(q.dpiX, q.dpiY);
    // A layout with no width or with negative spacing draws nothing, but the job still ends with
    // one empty white page.
    if (layout.pw > 0 && layout.s >= 0) {
        // The result's count is the driver-drawn layout's, even when the rendered page later
        // covers it.
        result.page = PrintPassPage(&dc, plan.Picture, 0, 0, q.PageWidth, q.PageHeight, layout, PassMode::Output,
                                    plan.PreviewCount, progress);
        // Rendering fails only when the white page picture cannot be allocated; the job is then
        // aborted, so no page is sent.
        if (plan.RenderOwn && !printRendered(plan, layout, target, q, progress)) {
            result.job = {0, false, kNoBitmap};
            target.AbortDoc();
            Report(progress, 0);
            return result;
        }
    }
    // Progress shows 100 before EndDoc and 0 afterwards, whether EndDoc succeeds or not.
    Report(progress, 100);
    if (!target.EndDoc()) {
        result.job = {0, false, withReason("Der Druckauftrag konnte nicht abgeschlossen werden", target)};
    }
    Report(progress, 0);
    return result;
}

Size PassPageImageSize(const PrinterQuantities& q, int dpi)
{
    if (q.dpiX <= 0 || q.dpiY <= 0)
        return {};
    // Example: a printable width of 4960 pixels at 600 dpi is 8.27 inches, which at 96 dpi gives
    // 96 * 4960 / 600 = 793.6, truncated to 793.
    const double d = dpi;
    return {static_cast<int>(Trunc(d * q.PageWidth / q.dpiX)), static_cast<int>(Trunc(d * q.PageHeight / q.dpiY))};
}

TDib RenderPassPageImage(const PassportPlan& plan, const PrinterQuantities& q, int dpi, const ProgressFn& progress,
                         PassPageCount* count)
{
    const Size size = PassPageImageSize(q, dpi);
    TDib page = whitePage(size.cx, size.cy);
    if (!page.Bits)
        return page;
    BitmapDevice dc(page, BitmapDevice::MemoryCaps(dpi));
    // The cells are sized in this picture's own pixels; margin and spacing stay fractions of its
    // size.
    const PassPageCount placed = PrintPassPage(&dc, plan.Picture, 0, 0, size.cx, size.cy, plan.LayoutAt(dpi, dpi),
                                               PassMode::Output, plan.PreviewCount, progress);
    if (count)
        *count = placed;
    return page;
}

bool SavePassPageImage(const PassportPlan& plan, const PrinterQuantities& q, int dpi, const std::string& path,
                       const ProgressFn& progress)
{
    bool saved = false;
    const TDib page = RenderPassPageImage(plan, q, dpi, progress);
    if (!page.Bits) {
        ShowMessage(kNoBitmap, {}, MsgIcon::Error);
    } else {
        std::string error;
        // Only a result of 1 counts as written; otherwise the error text SaveDib filled, if any,
        // is shown.
        if (SaveDib(page, path, kFileTypeBmp, {}, &error) == 1) {
            ShowMessage("Bild wurde erfolgreich gespeichert!", "Ok", MsgIcon::Information);
            saved = true;
        } else {
            // Beyond the button's two messages: a failed write must not pass silently.
            ShowMessage(error.empty() ? "Das Bild konnte nicht gespeichert werden!" : error, "Fehler", MsgIcon::Error);
        }
    }
    Report(progress, 0);
    return saved;
}

} // namespace tapetra
