// The printer the user chose for the poster (and the passport sheets): a
// printer queue or the built-in PDF printer, its paper and orientation. The
// choice is remembered between runs; at the next start the printers there are
// then decide what becomes of it.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tapetra {

// The name under which the built-in PDF printer is offered beside the queues.
inline constexpr const char* kPdfPrinterName = "PDF-Datei";

struct PrinterChoice {
    std::string printer; // a queue's name, or kPdfPrinterName
    std::string paper;   // the paper's key ("A4", "Letter", ...); empty: the printer's default paper
    bool landscape = false;
    bool IsPdf() const { return printer == kPdfPrinterName; }
    bool operator==(const PrinterChoice&) const = default;
};

// The printer queues of the computer now.
struct PrintersAvailable {
    std::vector<std::string> queues;
    std::string defaultQueue; // empty when no queue is the default
};

struct ResolvedPrinter {
    PrinterChoice choice;
    std::string note; // for the status bar when the remembered printer is gone; else empty
};

// The printer to use at start. Nothing remembered: the default queue, or the
// PDF printer without one. A remembered queue that is no longer there falls
// back the same way, keeping paper and orientation, and says so in `note`.
ResolvedPrinter ResolvePrinterChoice(const std::optional<PrinterChoice>& remembered,
                                     const PrintersAvailable& available);

// The paper to use on a printer with the papers `keys`: `wanted` when the
// printer has it, else the printer's default paper, else its first one.
// Empty only when the printer names no paper at all.
std::string ResolvePaper(const std::string& wanted, const std::vector<std::string>& keys,
                         const std::string& defaultKey);

// The file name suggested for the poster's PDF: the picture file's name
// without its extension and "-poster.pdf"; "poster.pdf" for a picture that
// came from no file.
std::string PosterPdfName(const std::string& pictureFile);
// The same for a page of passport photos: "-passbilder.pdf", or "passbilder.pdf".
std::string PassportPdfName(const std::string& pictureFile);

} // namespace tapetra
