// The user's printer choice between runs. It lives in the user's settings
// store, not in options.dat, whose record has no room for a printer.
#pragma once

#include "qt_printer.h"

#include <memory>
#include <optional>
#include <string>

namespace tapetra {

std::optional<PrinterChoice> RememberedPrinterChoice();
void RememberPrinterChoice(const PrinterChoice& choice);

struct RestoredPrinter {
    std::unique_ptr<QtPrinter> printer; // never empty
    std::string note;                   // for the status bar when the remembered printer is gone
};

// The printer at start: the remembered choice on the printers there are
// now (see ResolvePrinterChoice). The remembered choice itself stays, so a
// printer that is only switched off today is used again when it is back.
RestoredPrinter RestorePrinter();

} // namespace tapetra
