// The printers of this computer as the printer choice offers them: every
// printer queue that CUPS knows, and the built-in PDF printer with a few
// common papers.
#pragma once

#include "poster/printer.h"
#include "poster/printer_choice.h"

#include <QPageSize>
#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace tapetra {

// The queues there are now and the default one.
PrintersAvailable AvailablePrinters();

// The papers a printer offers (its own list for a queue), in its order.
// Empty for a queue that is not there.
std::vector<QPageSize> PapersOf(const std::string& printer);
// The paper a printer starts with; invalid when it names none.
QPageSize DefaultPaperOf(const std::string& printer);
// A paper of `printer` by its key, or the printer's default paper when it
// has no such paper; invalid for a queue that is not there.
QPageSize PaperOf(const std::string& printer, const std::string& key);

// The PDF printer's paper: the whole sheet at 600 dpi with 5 mm that it
// leaves blank on every side, as a desktop printer would.
std::optional<PrinterQuantities> PdfPaper(const std::string& key);

// A line about the printer for the choice dialog: what it is, where, and
// its state.
QString PrinterDetails(const std::string& printer);

} // namespace tapetra
