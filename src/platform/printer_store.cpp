/*
 * Keeps the printer choice in QSettings under three keys and, at start, builds the printer from
 * it. RestorePrinter resolves the remembered choice against the queues present now and falls back
 * to the PDF printer when opening the resolved queue still fails.
 */
#include "printer_store.h"

#include "printer_catalog.h"

#include <QSettings>

namespace tapetra {

namespace {

constexpr const char* kNameKey = "printer/name";
constexpr const char* kPaperKey = "printer/paper";
constexpr const char* kLandscapeKey = "printer/landscape";

} // namespace

std::optional<PrinterChoice> RememberedPrinterChoice()
{
    const QSettings settings;
    const QString name = settings.value(kNameKey).toString();
    // No stored name means nothing was remembered; a missing paper then reads as empty and a
    // missing orientation as portrait.
    if (name.isEmpty())
        return std::nullopt;
    PrinterChoice c;
    c.printer = name.toStdString();
    c.paper = settings.value(kPaperKey).toString().toStdString();
    c.landscape = settings.value(kLandscapeKey).toBool();
    return c;
}

void RememberPrinterChoice(const PrinterChoice& choice)
{
    QSettings settings;
    settings.setValue(kNameKey, QString::fromStdString(choice.printer));
    settings.setValue(kPaperKey, QString::fromStdString(choice.paper));
    settings.setValue(kLandscapeKey, choice.landscape);
}

RestoredPrinter RestorePrinter()
{
    ResolvedPrinter resolved = ResolvePrinterChoice(RememberedPrinterChoice(), AvailablePrinters());
    RestoredPrinter restored{QtPrinter::ForChoice(resolved.choice), std::move(resolved.note)};
    // The fallback keeps the resolved paper and orientation and replaces any note from resolving.
    if (!restored.printer) {
        // The queue went away between listing and opening it.
        PrinterChoice pdf = resolved.choice;
        pdf.printer = kPdfPrinterName;
        restored.printer = QtPrinter::ForChoice(pdf);
        restored.note = "Der Drucker \"" + resolved.choice.printer +
                        "\" ist nicht erreichbar; es wird in eine PDF-Datei gedruckt.";
    }
    return restored;
}

} // namespace tapetra
