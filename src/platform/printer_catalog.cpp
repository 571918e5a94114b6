/*
 * Answers the printer dialog's questions through QPrinterInfo: the queues, the papers of each, a
 * default paper and a status line. The name kPdfPrinterName is handled first everywhere and never
 * looked up as a queue; its papers are a fixed list at 600 dpi with 5 mm margins. PaperOf combines
 * PapersOf and DefaultPaperOf with ResolvePaper to pick one paper.
 */
#include "printer_catalog.h"

#include <QPrinterInfo>
#include <QStringList>

#include <algorithm>

namespace tapetra {

namespace {

// The PDF printer's papers: those the command line knows by name too.
const std::vector<QPageSize::PageSizeId>& pdfPaperIds()
{
    // A function-local static, built on first use and shared by PapersOf and PdfPaper.
    static const std::vector<QPageSize::PageSizeId> ids{QPageSize::A5, QPageSize::A4, QPageSize::A3,
                                                        QPageSize::Letter, QPageSize::Legal};
    return ids;
}

constexpr int kPdfDpi = 600;
constexpr double kPdfMarginMm = 5;

} // namespace

PrintersAvailable AvailablePrinters()
{
    PrintersAvailable available;
    for (const QString& name : QPrinterInfo::availablePrinterNames())
        available.queues.push_back(name.toStdString());
    // Taken separately from the list above.
    available.defaultQueue = QPrinterInfo::defaultPrinterName().toStdString();
    return available;
}

std::vector<QPageSize> PapersOf(const std::string& printer)
{
    std::vector<QPageSize> papers;
    if (printer == kPdfPrinterName) {
        for (QPageSize::PageSizeId id : pdfPaperIds())
            papers.emplace_back(id);
        return papers;
    }
    const QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromStdString(printer));
    // An unknown queue gives no papers.
    if (info.isNull())
        return papers;
    for (const QPageSize& size : info.supportedPageSizes())
        if (size.isValid())
            papers.push_back(size);
    return papers;
}

QPageSize DefaultPaperOf(const std::string& printer)
{
    if (printer == kPdfPrinterName)
        return QPageSize(QPageSize::A4);
    const QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromStdString(printer));
    return info.isNull() ? QPageSize() : info.defaultPageSize();
}

QPageSize PaperOf(const std::string& printer, const std::string& key)
{
    const std::vector<QPageSize> papers = PapersOf(printer);
    std::vector<std::string> keys;
    for (const QPageSize& p : papers)
        keys.push_back(p.key().toStdString());
    const QPageSize fallback = DefaultPaperOf(printer);
    // Keys are compared as Qt page-size keys. When the default is invalid, ResolvePaper gets an
    // empty fallback key.
    const std::string chosen = ResolvePaper(key, keys, fallback.isValid() ? fallback.key().toStdString() : "");
    for (const QPageSize& p : papers)
        if (p.key().toStdString() == chosen)
            return p;
    // A chosen key that none of the papers has also gives the default, which may be invalid.
    return fallback;
}

std::optional<PrinterQuantities> PdfPaper(const std::string& key)
{
    // Only the fixed PDF papers are matched; any other key gives nullopt.
    for (QPageSize::PageSizeId id : pdfPaperIds())
        if (QPageSize(id).key().toStdString() == key)
            return NamedPaper(key, kPdfDpi, kPdfMarginMm);
    return std::nullopt;
}

QString PrinterDetails(const std::string& printer)
{
    if (printer == kPdfPrinterName)
        return QString::fromUtf8("Schreibt das Poster in eine PDF-Datei; der Dateiname wird beim Drucken erfragt.");
    const QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromStdString(printer));
    if (info.isNull())
        return QString::fromUtf8("Dieser Drucker ist nicht vorhanden.");
    QStringList parts;
    // Empty entries are skipped, and an entry equal to one already taken, such as a description
    // that repeats the location, appears only once.
    for (const QString& s : {info.description(), info.makeAndModel(), info.location()})
        if (!s.isEmpty() && !parts.contains(s))
            parts << s;
    switch (info.state()) {
    case QPrinter::Idle:
        parts << "bereit";
        break;
    case QPrinter::Active:
        parts << "druckt";
        break;
    case QPrinter::Aborted:
        parts << "abgebrochen";
        break;
    case QPrinter::Error:
        parts << "Fehler";
        break;
    }
    // The state word always comes last, and the parts are joined with ", ".
    return parts.join(", ");
}

} // namespace tapetra
