// The editor's print job: the document's picture on one page of a print
// target (a printer queue or a PDF file), sized and placed by the print
// dialog's choice.
#pragma once

#include "document/print_placement.h"
#include "poster/print_job.h"
#include "raster/picture/tdib.h"

#include <string>

namespace tapetra {

struct EditorPrintResult {
    bool ok = false;
    std::string error; // why not, for the message box
    Rect placed;       // where the picture went on the page, in printer pixels
};

// Drucken1Click after the dialog's OK: the job titled "Tapetra: Pinselwerk
// Bild", the whole picture drawn into its rectangle on the printable page
// (halftone off, the picture's own palette), one page.
EditorPrintResult PrintEditorPicture(const TDib& picture, const PrintChoice& choice, PrintTarget& target);

} // namespace tapetra
