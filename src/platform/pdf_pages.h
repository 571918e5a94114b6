// Splitting a PDF document into pictures: every page rendered with poppler
// at a chosen resolution and written as a JPEG file "1.jpg", "2.jpg", ...
#pragma once

#include "raster/base/progress.h"

#include <string>

namespace tapetra {

struct PdfSplitResult {
    int pages = 0;     // page files written
    std::string error; // German reason when not every page was written; empty on success
};

// Renders every page of `pdfPath` at `dpi` (10 ... 10000) on white and writes
// page n as "<n>.jpg" into `outputFolder` (which ends with "/"), replacing
// files of that name; each file is written under a temporary name first.
// Stops at the first page that cannot be rendered or written. Progress runs
// over all pages from 0 to 100.
PdfSplitResult PDF2JPG(const std::string& pdfPath, int dpi, const std::string& outputFolder,
                       const ProgressFn& progress = {});

// The pixel size of a page of `widthPt` x `heightPt` points at `dpi`, as the
// renderer makes it: each side rounded to the nearest pixel.
int PdfPixels(double points, int dpi);

} // namespace tapetra
