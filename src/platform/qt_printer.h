// The real printer: Qt's QPrinter on a CUPS queue, or PDF output as the
// built-in printer that always exists. It serves the poster geometry (page,
// paper, offsets, resolution, orientation) and the print job (document,
// pages, a device per page). The user's printer choice switches it to
// another printer in place, so that whoever reads its quantities keeps
// reading the current printer.
#pragma once

#include "painter_device.h"
#include "poster/print_job.h"
#include "poster/printer.h"
#include "poster/printer_choice.h"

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
    // The printer of a choice with its paper and orientation; nullptr when
    // the choice names a queue that is not there. The PDF printer of a
    // choice only serves the geometry: its documents go through the PDF
    // printer of the poster engine.
    static std::unique_ptr<QtPrinter> ForChoice(const PrinterChoice& choice);
    ~QtPrinter() override;

    // Switches to the chosen printer, paper (the printer's default one when
    // it has not that paper) and orientation. False, with nothing changed,
    // when the queue is not there.
    bool Use(const PrinterChoice& choice);
    // The printer, paper and orientation in use.
    PrinterChoice Choice() const;
    bool IsPdfPrinter() const;

    QPrinter& Printer() { return *printer_; }
    const QPrinter& Printer() const { return *printer_; }
    // Sets paper, margins and resolution from quantities (portrait). The PDF
    // printer then gives exactly these quantities, not those rounded to the
    // whole points in which Qt keeps its paper sizes.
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
    std::unique_ptr<QPrinter> printer_;
    QPainter painter_;
    std::unique_ptr<PainterDevice> device_;
    std::string pdfPath_, pdfTemp_;
    std::optional<PrinterQuantities> paper_; // set by UsePaper, portrait
};

} // namespace tapetra
