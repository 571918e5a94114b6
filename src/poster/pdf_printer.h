// The built-in PDF printer: a paper of given quantities, and print jobs that
// become one PDF file each. The file is written under a temporary name and
// appears under its own only when the document is complete; a failed or
// abandoned job leaves an existing file as it was.
#pragma once

#include "print_job.h"
#include "printer.h"
#include "raster/pdf/pdf_device.h"
#include "raster/pdf/pdf_document.h"
#include "raster/files/safe_file.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tapetra {

class PdfPrinter : public PrinterSource, public PrintTarget {
public:
    // PDF output into `path` on a paper of the given quantities (portrait).
    PdfPrinter(std::string path, const PrinterQuantities& portrait);
    ~PdfPrinter() override;

    const std::string& Path() const { return path_; }

    // The paper; landscape swaps the horizontal and vertical quantities.
    PrinterQuantities Quantities() const override;
    bool Landscape() const override { return landscape_; }
    void SetLandscape(bool landscape) override { landscape_ = landscape; }

    // `picture` is exactly what was decoded from the JPEG file `bytes`: the
    // documents show the file itself, unchanged, wherever they show the
    // picture. Refused (false) when the file is not one every PDF reader
    // takes as it is, or does not match the picture; the picture is then
    // written from its pixels.
    bool EmbedOriginalJpeg(const TDib& picture, std::vector<std::uint8_t> bytes);

    void SetTitle(const std::string& title) override { title_ = title; }
    bool BeginDoc() override;
    bool NewPage() override;
    bool EndDoc() override;
    void AbortDoc() override;
    Device& PageDevice() override { return *device_; }
    void PictureForPages(const TDib& picture) override;
    std::string LastError() const override { return error_; }

private:
    void drop();

    std::string path_;
    PrinterQuantities portrait_;
    bool landscape_ = false;
    std::string title_;
    std::string error_;
    // Pictures for every document of this printer, with their JPEG files.
    struct Picture {
        TDib picture;
        std::vector<std::uint8_t> jpeg;
    };
    std::vector<Picture> pictures_;
    // Declared in this order so that the document's file is closed before
    // the temporary file is removed.
    SafeReplacement file_;
    std::unique_ptr<PdfDocument> document_;
    std::unique_ptr<PdfDevice> device_;
};

} // namespace tapetra
