// The tab "Scannen": choosing a scanner, the scan dialog, and taking over the
// scanned picture when the worker's signal arrives on the window's thread.
#include "fit_picture_box.h"
#include "image_button.h"
#include "main_form.h"
#include "tab_page.h"

#include "platform/sane_scanner.h"
#include "platform/scan_form.h"
#include "platform/scanner_choice.h"
#include "platform/scan_device_search.h"
#include "raster/base/user_messages.h"

#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QSettings>

namespace tapetra {

namespace {

// Short names for the shared settings keys that hold the chosen device's name and its display
// label.
constexpr const char* kDeviceKey = kScannerDeviceKey;
constexpr const char* kDeviceLabelKey = kScannerLabelKey;

QString chosenDeviceText()
{
    // Only the label decides the text, so a device name stored without a label shows the
    // no-scanner text.
    const QString label = QSettings().value(kDeviceLabelKey).toString();
    return label.isEmpty() ? QString::fromUtf8("Kein Scanner gewählt: es wird der erste gefundene benutzt.")
                           : "Scanner: " + label;
}

// The scanners a search found; when there are none, or SANE failed, the user
// is told and the list is empty.
std::vector<ScanDeviceInfo> scannersOrMessage(const ScanDeviceSearch& search)
{
    // An error wins over an empty list: only one message is shown and the callers get nothing.
    if (!search.Error().empty()) {
        ShowMessage(search.Error(), "Fehler", MsgIcon::Error, MsgButtons::Ok);
        return {};
    }
    if (search.Devices().empty())
        ShowMessage("Es wurde kein Scanner gefunden. Bitte schließen Sie einen Scanner an und schalten Sie ihn ein.",
                    "Scannen", MsgIcon::Information, MsgButtons::Ok);
    // With no devices, the information message has been shown and the empty list is returned.
    return search.Devices();
}

// The scan dialog on the device `name`; the picture comes back to the window
// by the worker's queued signal.
void scanFrom(TMainForm& window, const QString& name, const QString& label)
{
    std::string error;
    // When no device comes back, the text left in error is shown.
    std::unique_ptr<ScanDevice> device = ScanDevice::Open(name.toStdString(), &error);
    if (!device) {
        ShowMessage(error, "Fehler", MsgIcon::Error, MsgButtons::Ok);
        return;
    }
    // The form takes the device; its title falls back to the device name when no label was stored.
    TScanForm form(std::move(device), label.isEmpty() ? name : label, &window);
    // The worker's signals arrive queued on this thread, like the messages
    // the scanning library would post.
    QObject::connect(&form.Job(), &ScanJob::progress, &window, [&window](int p) { window.SetProSatus(p); },
                     Qt::QueuedConnection);
    QObject::connect(
        &form.Job(), &ScanJob::finished, &window,
        [&window](int pictureId, bool cancelled, const QString& reason) {
            // Every outcome first resets the shown progress to 0.
            window.SetProSatus(0);
            // A positive id names a finished picture; otherwise the scan was cancelled or failed
            // with the given reason.
            if (pictureId > 0)
                window.WMUser2(pictureId);
            else if (cancelled)
                ShowMessage("Der Scanvorgang wurde abgebrochen.", "Scannen", MsgIcon::Information, MsgButtons::Ok);
            else
                ShowMessage(reason.toStdString(), "Fehler", MsgIcon::Error, MsgButtons::Ok);
        },
        Qt::QueuedConnection);
    // exec runs a nested event loop, so the queued progress and finished signals are handled while
    // the form is open; both lambdas capture the window by reference.
    form.exec();
}

} // namespace

QWidget* TMainForm::buildScanTab()
{
    auto* page = new TabPage("Motiv über TWAIN-Scanner einscannen", "Motiv scannen...", ":/wizard/images/scannen.svg");
    auto* grid = new QGridLayout(page->Content());
    auto* select = new ImageButton(":/wizard/images/einrichten.svg",
                                   QString::fromUtf8("Klicken Sie hier, um das Gerät zu wählen, von dem das Bild "
                                                     "geholt werden soll"),
                                   56);
    select->setObjectName("TSetupBtn");
    auto* scan = new ImageButton(":/wizard/images/scannen.svg",
                                 "Klicken Sie hier, um das Benutzerinterface des Gerätes zu starten", 56);
    scan->setObjectName("ScanBtn");
    connect(select, &ImageButton::clicked, this, [this] { SelectButtonClick(); });
    connect(scan, &ImageButton::clicked, this, [this] { ScanButtonClick(); });
    grid->addWidget(select, 0, 0);
    grid->addWidget(new QLabel(QString::fromUtf8("Scanner auswählen")), 0, 1);
    grid->addWidget(scan, 1, 0);
    grid->addWidget(new QLabel("Scannen"), 1, 1);
    // Kept in scanDevice_ so that a new choice can update its text.
    scanDevice_ = new QLabel(chosenDeviceText());
    scanDevice_->setObjectName("ScanDeviceLabel");
    scanDevice_->setWordWrap(true);
    grid->addWidget(scanDevice_, 2, 0, 1, 2);
    // The picture box spans rows 0 to 3 of column 2, which, with the stretches below, takes the
    // spare width and height.
    grid->addWidget(new FitPictureBox(*layout_, "ScanPaintBox", "Zeigt das eingescannte Bild"), 0, 2, 4, 1);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(3, 1);
    return page;
}

// A search runs exactly while scannerSearch_ owns an object.
bool TMainForm::SearchingScanners() const { return scannerSearch_ != nullptr; }

void TMainForm::searchScanners(std::function<void(const std::vector<ScanDeviceInfo>&)> then)
{
    // A second request during a search is dropped together with its callback.
    if (SearchingScanners())
        return;
    scannerSearch_ = std::make_unique<ScanDeviceSearch>(ListScanners);
    connect(
        scannerSearch_.get(), &ScanDeviceSearch::finished, this,
        [this, then = std::move(then)] {
            // The search is over before anything is shown; it goes when this ends.
            const std::unique_ptr<ScanDeviceSearch> search = std::move(scannerSearch_);
            // By now scannerSearch_ is empty, so SearchingScanners is false while the messages and
            // the callback run.
            unsetCursor();
            ShowStatus("Bereit");
            const std::vector<ScanDeviceInfo> devices = scannersOrMessage(*search);
            if (!devices.empty())
                then(devices);
        },
        Qt::QueuedConnection);
    setCursor(Qt::BusyCursor);
    ShowStatus("Suche Scanner...");
    scannerSearch_->Start();
}

void TMainForm::SelectButtonClick()
{
    searchScanners([this](const std::vector<ScanDeviceInfo>& devices) {
        QStringList labels;
        const QString current = QSettings().value(kDeviceKey).toString();
        // Index 0 is preselected when the stored device isn't among those found; a stored name b
        // among a, b, c gives 1.
        int currentIndex = 0;
        for (const ScanDeviceInfo& d : devices) {
            // Matching is by device name, while the list shows labels.
            if (QString::fromStdString(d.name) == current)
                currentIndex = static_cast<int>(labels.size());
            labels << QString::fromStdString(d.Label());
        }
        bool ok = false;
        const QString chosen = QInputDialog::getItem(this, QString::fromUtf8("Scanner auswählen"),
                                                     QString::fromUtf8("Gerät, von dem das Bild geholt wird:"),
                                                     labels, currentIndex, false, &ok);
        // The chosen label leads back to its device; of two equal labels, the first one's device
        // is taken.
        const qsizetype index = labels.indexOf(chosen);
        // Cancelling leaves the stored choice untouched.
        if (!ok || index < 0)
            return;
        QSettings settings;
        // Name and label are stored together, so chosenDeviceText and ScanButtonClick see the same
        // device.
        settings.setValue(kDeviceKey, QString::fromStdString(devices[static_cast<std::size_t>(index)].name));
        settings.setValue(kDeviceLabelKey, chosen);
        scanDevice_->setText(chosenDeviceText());
    });
}

void TMainForm::ScanButtonClick()
{
    // SANE serves one caller at a time: no scan while the search asks it.
    if (SearchingScanners())
        return;
    // A stored device is opened directly, without a search.
    const QString name = QSettings().value(kDeviceKey).toString();
    if (!name.isEmpty()) {
        scanFrom(*this, name, QSettings().value(kDeviceLabelKey).toString());
        return;
    }
    // No scanner chosen: the first one found.
    searchScanners([this](const std::vector<ScanDeviceInfo>& devices) {
        // front() is reached only with at least one device, because searchScanners calls back only
        // on a non-empty list.
        scanFrom(*this, QString::fromStdString(devices.front().name),
                 QString::fromStdString(devices.front().Label()));
    });
}

void TMainForm::WMUser2(int pictureId)
{
    // A picture without bits leaves the current picture and crop as they are.
    TDib picture = GetScanedDib(pictureId);
    if (!picture.Bits)
        return;
    layout_->TakeOverPicture(std::move(picture));
    // The scanned picture has no file behind it.
    pictureFile_.clear();
    // The crop starts as the whole new picture.
    crop_ = {0, 0, layout_->ImgW(), layout_->ImgH()};
    // Runs after the picture and crop are in place.
    PictureChanged();
    // After a scan the facts show the bare numbers.
    breit_->setText(QString::number(layout_->ImgW()));
    hoch_->setText(QString::number(layout_->ImgH()));
}

} // namespace tapetra
