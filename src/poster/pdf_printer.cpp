/*
 * PdfPrinter is a print target used in a set order: BeginDoc, drawing on PageDevice with NewPage
 * between pages, then EndDoc or AbortDoc. Pictures registered earlier through PictureForPages or
 * EmbedOriginalJpeg are handed to every new document, with their JPEG bytes when they have them.
 * BeginDoc opens a SafeReplacement and a PdfDocument on its temporary path. EndDoc closes the
 * document and commits the file. drop releases device, document and file in that order.
 */
#include "pdf_printer.h"

#include <utility>

namespace tapetra {

PdfPrinter::PdfPrinter(std::string path, const PrinterQuantities& portrait)
    : path_(std::move(path)), portrait_(portrait)
{
}

PdfPrinter::~PdfPrinter() { drop(); }

PrinterQuantities PdfPrinter::Quantities() const
{
    // Worked out on each call, so the landscape flag applies without a swapped copy being stored.
    FixedPrinter paper(portrait_);
    paper.SetLandscape(landscape_);
    return paper.Quantities();
}

bool PdfPrinter::EmbedOriginalJpeg(const TDib& picture, std::vector<std::uint8_t> bytes)
{
    if (!picture.Bits || !picture.Info)
        return false;
    // Checked now, so that the caller knows; the document checks again.
    if (!JpegFitsPicture(bytes, picture))
        return false;
    // A picture is matched by its Bits and Info pointers; a second call for the same picture
    // replaces its bytes instead of adding an entry.
    for (Picture& p : pictures_)
        if (p.picture.Bits == picture.Bits && p.picture.Info == picture.Info) {
            p.jpeg = std::move(bytes);
            return true;
        }
    pictures_.push_back({picture, std::move(bytes)});
    return true;
}

void PdfPrinter::PictureForPages(const TDib& picture)
{
    if (!picture.Bits || !picture.Info)
        return;
    // A picture already registered keeps its entry, so this call never drops a JPEG embedded
    // earlier.
    for (const Picture& p : pictures_)
        if (p.picture.Bits == picture.Bits && p.picture.Info == picture.Info)
            return;
    pictures_.push_back({picture, {}});
}

bool PdfPrinter::BeginDoc()
{
    // Leftovers of an unfinished earlier job are dropped, and the last error is cleared, before a
    // new file is begun.
    drop();
    error_.clear();
    if (std::string e = file_.Begin(path_); !e.empty()) {
        error_ = std::move(e);
        return false;
    }
    document_ = std::make_unique<PdfDocument>();
    if (std::string e = document_->Open(file_.TempPath()); !e.empty()) {
        error_ = std::move(e);
        // drop abandons the temporary file that Begin created.
        drop();
        return false;
    }
    document_->SetTitle(title_);
    for (const Picture& p : pictures_) {
        if (p.jpeg.empty())
            document_->KeepPicture(p.picture);
        else
            document_->KeepPictureWithJpeg(p.picture, p.jpeg);
    }
    const PrinterQuantities q = Quantities();
    DeviceCaps caps;
    caps.dpiX = q.dpiX;
    caps.dpiY = q.dpiY;
    SetPageSizes(caps, q);
    device_ = std::make_unique<PdfDevice>(*document_, caps);
    return true;
}

bool PdfPrinter::NewPage()
{
    if (!device_)
        return false;
    // The page is finished first, so that the document's state reflects it when checked.
    device_->FinishPage();
    if (!document_->ok()) {
        error_ = document_->Error();
        return false;
    }
    return true;
}

bool PdfPrinter::EndDoc()
{
    if (!device_)
        return false;
    device_->FinishPage();
    // The device goes before the document is closed. A Close error wins, and the file is committed
    // only after a clean close.
    device_.reset();
    std::string e = document_->Close();
    document_.reset();
    if (e.empty())
        e = file_.Commit();
    if (!e.empty()) {
        error_ = std::move(e);
        // Abandoning the temporary file leaves any existing file under the path untouched.
        file_.Abandon();
        return false;
    }
    return true;
}

void PdfPrinter::AbortDoc() { drop(); }

void PdfPrinter::drop()
{
    device_.reset();
    document_.reset(); // closes the temporary file before it goes
    file_.Abandon();
}

} // namespace tapetra
