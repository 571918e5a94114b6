// The real printer: Qt's QPrinter on a CUPS queue, or PDF output as the
// built-in printer that always exists. It serves the poster geometry (page,
// paper, offsets, resolution, orientation) and the print job (document,
// pages, a device per page).
#pragma once

#include "painter_device.h"
#include "poster/print_job.h"
#include "poster/printer.h"

#include <QPainter>
#include <QPrinter>

#include <memory>
#include <optional>
#include <string>

namespace tapetra {

class QtPrinter : public PrinterSource, public PrintTarget {
public:
    // A CUPS queue by its name; nullptr when there is no such queue.
    static std::unique_ptr<QtPrinter> ForQueue(const std::string& queue);
    // PDF output into `path`, on a paper of the given quantities (portrait).
    // The file appears under its name only when the document is complete.
    static std::unique_ptr<QtPrinter> ForPdf(const std::string& path, const PrinterQuantities& paper);
    ~QtPrinter() override;

    QPrinter& Printer() { return printer_; }
    // Sets paper, margins and resolution from quantities (portrait).
    void UsePaper(const PrinterQuantities& paper);

    PrinterQuantities Quantities() const override;
    bool Landscape() const override;
    void SetLandscape(bool landscape) override;

    void SetTitle(const std::string& title) override;
    bool BeginDoc() override;
    bool NewPage() override;
    bool EndDoc() override;
    Device& PageDevice() override;

private:
    QtPrinter();
    QPrinter printer_;
    QPainter painter_;
    std::unique_ptr<PainterDevice> device_;
    std::string pdfPath_, pdfTemp_;
};

} // namespace tapetra
