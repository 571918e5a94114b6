// The editor window's own commands: printing with its dialog, the printer
// setup, and scanning through SANE.
#include "main_form.h"
#include "print_form.h"
#include "print_picture.h"

#include "platform/printer_setup_form.h"
#include "platform/qt_printer.h"
#include "platform/scan_device_search.h"
#include "platform/scan_form.h"
#include "platform/scanner_choice.h"
#include "poster/pdf_printer.h"
#include "raster/base/user_messages.h"

#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QSettings>

namespace tapetra {

void TDIBMainForm::Drucken1Click()
{
    const TDib& picture = shell_->Frame().Dib;
    // The form gets callbacks, not values: one asks the printer for its quantities at each call,
    // the other opens the printer setup from inside the form.
    TPrintForm form(picture, [this] { return printer_->Quantities(); }, [this] { Druckereinrichten1Click(); }, this);
    if (form.exec() != QDialog::Accepted)
        return;
    PrintTarget* target = printer_;
    std::unique_ptr<PdfPrinter> pdf;
    QString file;
    if (printer_->IsPdfPrinter()) {
        // The built-in printer writes a PDF file: ask where.
        const QString name = QString::fromStdString(shell_->Frame().FileName);
        const QString suggested =
            QDir::home().filePath((name.isEmpty() || name == "NONAME" ? QString("Bild") : name) + ".pdf");
        // AskPdfFileName, when set, takes the place of the file dialog.
        file = AskPdfFileName ? AskPdfFileName(suggested)
                              : QFileDialog::getSaveFileName(this, "Bild drucken in PDF-Datei", suggested,
                                                             "PDF-Dateien (*.pdf)");
        // An empty answer is a cancel: nothing is printed.
        if (file.isEmpty())
            return;
        // pdf owns the PDF target until the function returns; target only borrows it, or the
        // configured printer.
        pdf = std::make_unique<PdfPrinter>(QFile::encodeName(file).toStdString(), printer_->Quantities());
        target = pdf.get();
    }
    const EditorPrintResult r = PrintEditorPicture(picture, form.Choice(), *target);
    if (!r.ok) {
        ShowMessage(r.error, "Fehler", MsgIcon::Error);
        shell_->SetStatusText(0, "Das Bild wurde nicht gedruckt.");
    } else if (pdf) {
        shell_->SetStatusText(0, "Bild gespeichert in " + QDir::toNativeSeparators(file).toStdString());
    } else {
        shell_->SetStatusText(0, "Bild an den Drucker \"" + printer_->Choice().printer + "\" gesendet");
    }
}

void TDIBMainForm::Druckereinrichten1Click() { ChoosePrinter(*printer_, this); }

void TDIBMainForm::searchScanners(std::function<void(const std::vector<ScanDeviceInfo>&)> then)
{
    if (SearchingScanners())
        return;
    scannerSearch_ = std::make_unique<ScanDeviceSearch>(ListScanners);
    connect(
        scannerSearch_.get(), &ScanDeviceSearch::finished, this,
        [this, then] {
            // Taking the search out of scannerSearch_ clears the member before any message box
            // opens; the local pointer frees the search when this slot returns.
            const std::unique_ptr<ScanDeviceSearch> search = std::move(scannerSearch_);
            unsetCursor();
            shell_->SetStatusText(0, "");
            if (!search->Error().empty()) {
                ShowMessage(search->Error(), "Fehler", MsgIcon::Error);
                return;
            }
            if (search->Devices().empty()) {
                ShowMessage("Es wurde kein Scanner gefunden. Bitte schließen Sie einen Scanner an und schalten Sie "
                            "ihn ein.",
                            "Scannen", MsgIcon::Information);
                return;
            }
            // then runs only with a non-empty list, which Bildscannen1Click relies on when it
            // takes front().
            then(search->Devices());
        },
        Qt::QueuedConnection);
    setCursor(Qt::BusyCursor);
    shell_->SetStatusText(0, "Suche Scanner...");
    // Connected before Start, so even an immediate finish reaches the slot.
    scannerSearch_->Start();
}

void TDIBMainForm::Scannerauswhlne1Click()
{
    searchScanners([this](const std::vector<ScanDeviceInfo>& devices) {
        QStringList labels;
        const QString current = QSettings().value(kScannerDeviceKey).toString();
        // Stays 0 when the stored device is not among those found.
        int currentIndex = 0;
        for (const ScanDeviceInfo& d : devices) {
            if (QString::fromStdString(d.name) == current)
                currentIndex = static_cast<int>(labels.size());
            labels << QString::fromStdString(d.Label());
        }
        bool ok = false;
        const QString chosen = QInputDialog::getItem(this, "Scanner auswählen", "Gerät, von dem das Bild geholt wird:",
                                                     labels, currentIndex, false, &ok);
        // The choice is found back by its label; if two devices share one, the first one's name is
        // stored.
        const qsizetype index = labels.indexOf(chosen);
        if (!ok || index < 0)
            return;
        QSettings settings;
        settings.setValue(kScannerDeviceKey, QString::fromStdString(devices[static_cast<std::size_t>(index)].name));
        settings.setValue(kScannerLabelKey, chosen);
    });
}

void TDIBMainForm::Bildscannen1Click()
{
    // SANE serves one caller at a time: no scan while the search asks it.
    if (SearchingScanners())
        return;
    // A stored device is opened with no search; only when none is stored does a search run and its
    // first device get used.
    const QString name = QSettings().value(kScannerDeviceKey).toString();
    if (!name.isEmpty()) {
        scanFrom(name, QSettings().value(kScannerLabelKey).toString());
        return;
    }
    searchScanners([this](const std::vector<ScanDeviceInfo>& devices) {
        scanFrom(QString::fromStdString(devices.front().name), QString::fromStdString(devices.front().Label()));
    });
}

void TDIBMainForm::scanFrom(const QString& name, const QString& label)
{
    std::string error;
    // Failure comes back as a null device with the reason in error.
    std::unique_ptr<ScanDevice> device = ScanDevice::Open(name.toStdString(), &error);
    if (!device) {
        ShowMessage(error, "Fehler", MsgIcon::Error);
        return;
    }
    // The form takes ownership of the device; an empty label falls back to the device name.
    TScanForm form(std::move(device), label.isEmpty() ? name : label, this);
    // The worker's signals arrive queued on this thread, like the messages
    // the scanning library posts to the window.
    connect(&form.Job(), &ScanJob::progress, this, [this](int p) { shell_->ShowProzent(p); }, Qt::QueuedConnection);
    connect(
        &form.Job(), &ScanJob::finished, this,
        [this](int pictureId, bool cancelled, const QString& reason) {
            shell_->ShowProzent(0);
            // A positive id means a picture arrived; a cancel without one stays silent, any other
            // failure shows its reason.
            if (pictureId > 0)
                WMUser2(pictureId);
            else if (!cancelled)
                ShowMessage(reason.toStdString(), "Fehler", MsgIcon::Error);
        },
        Qt::QueuedConnection);
    // exec runs a local event loop, which delivers the queued progress and finished slots while
    // the dialog is open.
    form.exec();
}

void TDIBMainForm::WMUser2(int pictureId) { shell_->ScannedPicture(GetScanedDib(pictureId)); }

} // namespace tapetra
