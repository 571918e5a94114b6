/*
 * Wraps one QPrinter, replaced whole when the printer changes, together with the QPainter and
 * PainterDevice of the running document. Use swaps in a freshly built QPrinter for a queue or for
 * PDF; for PDF, UsePaper records exact quantities in paper_, which Quantities then prefers over
 * Qt's layout. A document runs BeginDoc, NewPage as needed, then EndDoc, and PageDevice is valid
 * only between BeginDoc and EndDoc. ForPdf writes into a temporary file that EndDoc renames to the
 * target only on success.
 */
#include "qt_printer.h"

#include "printer_catalog.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinterInfo>

#include <cstdio>
#include <unistd.h>

namespace tapetra {

QtPrinter::QtPrinter() : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {}

QtPrinter::~QtPrinter()
{
    // Ends a document still open and removes its unfinished temporary PDF file.
    if (painter_.isActive())
        painter_.end();
    if (!pdfTemp_.empty())
        std::remove(pdfTemp_.c_str());
}

std::unique_ptr<QtPrinter> QtPrinter::ForQueue(const std::string& queue)
{
    const QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromStdString(queue));
    if (info.isNull())
        return nullptr;
    std::unique_ptr<QtPrinter> p(new QtPrinter);
    p->printer_->setPrinterName(info.printerName());
    p->printer_->setOutputFormat(QPrinter::NativeFormat);
    return p;
}

std::unique_ptr<QtPrinter> QtPrinter::ForChoice(const PrinterChoice& choice)
{
    std::unique_ptr<QtPrinter> p(new QtPrinter);
    if (!p->Use(choice))
        return nullptr;
    return p;
}

bool QtPrinter::Use(const PrinterChoice& choice)
{
    std::unique_ptr<QPrinter> fresh;
    if (choice.IsPdf()) {
        const std::optional<PrinterQuantities> paper = PdfPaper(choice.paper);
        fresh = std::make_unique<QPrinter>(QPrinter::HighResolution);
        fresh->setOutputFormat(QPrinter::PdfFormat);
        printer_.swap(fresh);
        UsePaper(paper ? *paper : *PdfPaper(DefaultPaperOf(kPdfPrinterName).key().toStdString()));
    } else {
        const QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromStdString(choice.printer));
        if (info.isNull())
            return false;
        // A new QPrinter: one switched over from another printer would keep
        // that printer's resolution and margins.
        fresh = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
        fresh->setOutputFormat(QPrinter::NativeFormat);
        if (const QPageSize paper = PaperOf(choice.printer, choice.paper); paper.isValid())
            fresh->setPageSize(paper);
        printer_.swap(fresh);
        // A queue has no exact quantities, so Quantities reads Qt's layout again.
        paper_.reset();
    }
    // Clearing the PDF paths keeps EndDoc from renaming a file after a switch away from ForPdf
    // output.
    pdfPath_.clear();
    pdfTemp_.clear();
    // Last, since UsePaper always leaves the page in portrait.
    SetLandscape(choice.landscape);
    return true;
}

PrinterChoice QtPrinter::Choice() const
{
    PrinterChoice c;
    c.printer = IsPdfPrinter() ? std::string(kPdfPrinterName) : printer_->printerName().toStdString();
    c.paper = printer_->pageLayout().pageSize().key().toStdString();
    c.landscape = Landscape();
    return c;
}

bool QtPrinter::IsPdfPrinter() const { return printer_->outputFormat() == QPrinter::PdfFormat; }

std::unique_ptr<QtPrinter> QtPrinter::ForPdf(const std::string& path, const PrinterQuantities& paper)
{
    std::unique_ptr<QtPrinter> p(new QtPrinter);
    p->printer_->setOutputFormat(QPrinter::PdfFormat);
    p->pdfPath_ = path;
    // E.g. "out.pdf" in process 1234 is written as "out.pdf.part1234" until EndDoc.
    p->pdfTemp_ = path + ".part" + std::to_string(getpid());
    p->printer_->setOutputFileName(QString::fromStdString(p->pdfTemp_));
    p->UsePaper(paper);
    return p;
}

void QtPrinter::UsePaper(const PrinterQuantities& q)
{
    paper_ = q;
    // Quantities are device pixels; without a resolution 600 dpi is assumed, and both axes are
    // converted with dpiX. E.g. PhysW 4960 at 600 dpi gives 4960 × 25.4 / 600 ≈ 209.97 mm.
    const double dpi = q.dpiX > 0 ? q.dpiX : 600;
    printer_->setResolution(static_cast<int>(dpi));
    const QSizeF sizeMm(q.PhysW * 25.4 / dpi, q.PhysH * 25.4 / dpi);
    printer_->setPageSize(QPageSize(sizeMm, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch));
    printer_->setPageOrientation(QPageLayout::Portrait);
    // The right margin is what lies beyond left offset plus printable width: PhysW 4960, PageWidth
    // 4800 and OffX 60 leave 100 px, ≈ 4.23 mm at 600 dpi.
    const double right = (q.PhysW - q.PageWidth - q.OffX) * 25.4 / dpi;
    const double bottom = (q.PhysH - q.PageHeight - q.OffY) * 25.4 / dpi;
    printer_->setPageMargins(QMarginsF(q.OffX * 25.4 / dpi, q.OffY * 25.4 / dpi, right, bottom),
                            QPageLayout::Millimeter);
}

PrinterQuantities QtPrinter::Quantities() const
{
    // For PDF with recorded quantities, these go to a FixedPrinter turned to the current
    // orientation, and its quantities are returned.
    if (paper_ && IsPdfPrinter()) {
        FixedPrinter paper(*paper_);
        paper.SetLandscape(Landscape());
        return paper.Quantities();
    }
    const int res = printer_->resolution();
    const QPageLayout layout = printer_->pageLayout();
    // Otherwise everything comes from Qt's layout in pixels at the printer's resolution; the
    // offsets are the paint rectangle's top-left corner.
    const QRect paint = layout.paintRectPixels(res);
    const QRect full = layout.fullRectPixels(res);
    PrinterQuantities q;
    q.PageWidth = paint.width();
    q.PageHeight = paint.height();
    q.PhysW = full.width();
    q.PhysH = full.height();
    q.OffX = paint.left();
    q.OffY = paint.top();
    q.dpiX = q.dpiY = res;
    return q;
}

bool QtPrinter::Landscape() const { return printer_->pageLayout().orientation() == QPageLayout::Landscape; }

void QtPrinter::SetLandscape(bool landscape)
{
    printer_->setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

void QtPrinter::SetTitle(const std::string& title) { printer_->setDocName(QString::fromStdString(title)); }

bool QtPrinter::BeginDoc()
{
    if (!painter_.begin(printer_.get()))
        return false;
    DeviceCaps caps = PainterDevice::CapsOf(*printer_, Technology::RasterPrinter);
    SetPageSizes(caps, Quantities());
    device_ = std::make_unique<PainterDevice>(painter_, caps);
    return true;
}

bool QtPrinter::NewPage() { return printer_->newPage(); }

bool QtPrinter::EndDoc()
{
    // The device goes first, as it was built on painter_.
    device_.reset();
    const bool ok = painter_.end();
    if (!pdfTemp_.empty()) {
        // Renamed only after a good end; otherwise the partial file is removed and false returned.
        const bool moved = ok && std::rename(pdfTemp_.c_str(), pdfPath_.c_str()) == 0;
        if (!moved)
            std::remove(pdfTemp_.c_str());
        pdfTemp_.clear();
        return moved;
    }
    return ok;
}

Device& QtPrinter::PageDevice() { return *device_; }

} // namespace tapetra
