/*
 * Turns one sheet into a standalone image. PageImageSize scales the plan's printable page from the
 * printer's resolution to the chosen quality. RenderPageImage composes the sheet into a white
 * 24-bit image of that size, and SaveSheetImage writes that image as a BMP file and tells the user
 * the outcome.
 */
#include "sheet_export.h"

#include "raster/device/bitmap_device.h"
#include "raster/files/dibfile.h"
#include "raster/picture/rastra.h"
#include "raster/picture/rounding.h"
#include "raster/base/user_messages.h"
#include "sheet_composition.h"

#include <cstring>

namespace tapetra {

Size PageImageSize(const PosterPlan& plan, double quality)
{
    const PrinterQuantities& q = plan.Page;
    // The quality is truncated first: a page 4800 pixels wide at 600 dpi with quality 150.7
    // becomes 150 * 4800 / 600 = 1200 pixels.
    const double dpi = static_cast<double>(Trunc(quality));
    // Unknown resolutions give an empty size rather than a division by zero.
    if (q.dpiX <= 0 || q.dpiY <= 0)
        return {};
    return {static_cast<int>(Trunc(dpi * q.PageWidth / q.dpiX)), static_cast<int>(Trunc(dpi * q.PageHeight / q.dpiY))};
}

TDib RenderPageImage(const PosterPlan& plan, double quality, int n)
{
    const Size size = PageImageSize(plan, quality);
    TDib page;
    newdib(page, size.cx, size.cy, 24, nullptr, 0);
    // A failed allocation comes back with null Bits, which the caller checks.
    if (!page.Bits)
        return page;
    std::memset(page.Bits, 255, DibImageSize(page));
    // The device's resolution is the quality, matching the image's scale, so lines and fonts come
    // out at the right size.
    BitmapDevice dc(page, BitmapDevice::MemoryCaps(static_cast<int>(Trunc(quality))));
    // An n outside the print order leaves the image plain white.
    if (const auto sheet = SheetInPrintOrder(plan, n))
        ComposeSheet(dc, plan, sheet->column, sheet->row, size.cx, size.cy);
    return page;
}

bool SaveSheetImage(PosterLayout& layout, const std::string& path)
{
    TDib page = RenderPageImage(UpdatedPosterPlan(layout), layout.QualiED.Value(),
                                static_cast<int>(Trunc(layout.thepageed.Value())));
    if (!page.Bits) {
        ShowMessage("Konnte Bitmap nicht erstellen. Sie müssen eine niedrigere Qualität auswählen!", {}, MsgIcon::Error);
        return false;
    }
    std::string error;
    // Only a return value of 1 counts as a written file.
    if (SaveDib(page, path, kFileTypeBmp, {}, &error) != 1) {
        // Beyond the button's two messages: a failed write must not pass silently.
        ShowMessage(error.empty() ? "Das Bild konnte nicht gespeichert werden!" : error, "Fehler", MsgIcon::Error);
        return false;
    }
    ShowMessage("Bild wurde erfolgreich gespeichert!", "Ok", MsgIcon::Information);
    return true;
}

} // namespace tapetra
