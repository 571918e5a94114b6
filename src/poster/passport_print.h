// Printing a passport page and saving it as a picture: the page laid out on
// a print target (printer queue or PDF file), drawn by the printer driver or
// also rendered completely by the program; or rendered into a white page
// picture at a chosen resolution and written as a BMP file.
#pragma once

#include "passport_page.h"
#include "passport_sheet.h"
#include "print_job.h"
#include "printer.h"
#include "raster/device/device.h"
#include "raster/base/progress.h"
#include "raster/picture/tdib.h"

#include <string>

namespace tapetra {

inline constexpr const char* kPassPrintTitle = "Tapetra Passbilder";

struct PassPrintResult {
    PrintResult job;    // pages sent (one, or none when the job failed) and the failure
    PassPageCount page; // what the layout placed on the page
};

// PassDruckClick: one page on `target`, white, with the pictures at the
// printer's resolution. With RenderOwn the page is also rendered into a
// white page picture the same way, which then covers the printer page.
// Progress counts against the plan's PreviewCount, then 100, then 0.
PassPrintResult PrintPassport(const PassportPlan& plan, PrintTarget& target, const ProgressFn& progress);

// Size of the page picture at `dpi`: the printable page in inches times the
// resolution, truncated.
Size PassPageImageSize(const PrinterQuantities& q, int dpi);

// The page laid out into a new white 24-bit picture at `dpi`; Bits is
// nullptr when the picture cannot be made.
TDib RenderPassPageImage(const PassportPlan& plan, const PrinterQuantities& q, int dpi,
                         const ProgressFn& progress = {}, PassPageCount* count = nullptr);

// PassPicSaveBtnClick after the file dialog: renders the page at `dpi` and
// writes it as a BMP file under exactly `path`, with the button's messages.
// Returns whether the file was written; the progress ends at 0.
bool SavePassPageImage(const PassportPlan& plan, const PrinterQuantities& q, int dpi, const std::string& path,
                       const ProgressFn& progress = {});

} // namespace tapetra
