// Printing the poster: every sheet in the chosen order onto a print target,
// switched-off sheets left out when asked, rendered by the printer driver or
// completely by the program.
#pragma once

#include "poster_layout.h"
#include "poster_plan.h"
#include "raster/device/device.h"
#include "raster/base/progress.h"

#include <string>

namespace tapetra {

// A printer as the print job sees it: a document of pages, each with a
// device to draw on.
class PrintTarget {
public:
    virtual ~PrintTarget() = default;
    virtual PrinterQuantities Quantities() const = 0;
    virtual void SetTitle(const std::string& title) = 0;
    virtual bool BeginDoc() = 0;
    virtual bool NewPage() = 0;
    virtual bool EndDoc() = 0;
    // Ends a document whose job failed. A printer prints what it got; a
    // target that can drop the document does so.
    virtual void AbortDoc() { EndDoc(); }
    // The current page's device; valid between BeginDoc and EndDoc.
    virtual Device& PageDevice() = 0;
    // The picture that the pages draw parts of, unchanged for the whole job.
    // A target that can store a picture once and show it on many pages
    // (a PDF file) keeps it for the document; others need not care.
    virtual void PictureForPages(const TDib& /*picture*/) {}
    // Why the last call failed, when the target can tell (else empty).
    virtual std::string LastError() const { return {}; }
};

// A page device's sizes from the printer's quantities: printable area,
// whole paper and unprintable offsets (resolution and the rest stay).
void SetPageSizes(DeviceCaps& caps, const PrinterQuantities& q);

inline constexpr const char* kPrintJobTitle = "Tapetra Poster";

struct PrintResult {
    int pages = 0;          // pages sent to the printer
    bool ok = true;         // false when the target failed
    std::string error;
};

// PrintBtnClick: refreshes the options, then prints the layout's plan.
PrintResult PrintPoster(PosterLayout& layout, PrintTarget& target, const ProgressFn& progress);
// Prints every sheet of the plan in its print order, leaving out switched-off
// sheets when the plan says so. Progress counts every sheet, printed or left
// out, and returns to 0 at the end.
PrintResult PrintPlan(const PosterPlan& plan, PrintTarget& target, const ProgressFn& progress);

} // namespace tapetra
