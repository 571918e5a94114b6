// The tab "Scannen": choosing a scanner, the scan dialog, and taking over the
// scanned picture when the worker's signal arrives on the window's thread.
#include "fit_picture_box.h"
#include "image_button.h"
#include "main_form.h"
#include "scan_form.h"
#include "tab_page.h"

#include "platform/sane_scanner.h"
#include "raster/user_messages.h"

#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QSettings>

namespace tapetra {

namespace {

constexpr const char* kDeviceKey = "scanner/device";
constexpr const char* kDeviceLabelKey = "scanner/label";

QString chosenDeviceText()
{
    const QString label = QSettings().value(kDeviceLabelKey).toString();
    return label.isEmpty() ? QString::fromUtf8("Kein Scanner gewählt: es wird der erste gefundene benutzt.")
                           : "Scanner: " + label;
}

// The scanners SANE finds; when there are none, or SANE fails, the user is
// told and the list is empty.
std::vector<ScanDeviceInfo> scannersOrMessage()
{
    std::string error;
    std::vector<ScanDeviceInfo> devices = ListScanDevices(&error);
    if (!error.empty()) {
        ShowMessage(error, "Fehler", MsgIcon::Error, MsgButtons::Ok);
        return {};
    }
    if (devices.empty())
        ShowMessage("Es wurde kein Scanner gefunden. Bitte schließen Sie einen Scanner an und schalten Sie ihn ein.",
                    "Scannen", MsgIcon::Information, MsgButtons::Ok);
    return devices;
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
    scanDevice_ = new QLabel(chosenDeviceText());
    scanDevice_->setObjectName("ScanDeviceLabel");
    scanDevice_->setWordWrap(true);
    grid->addWidget(scanDevice_, 2, 0, 1, 2);
    grid->addWidget(new FitPictureBox(*layout_, "ScanPaintBox", "Zeigt das eingescannte Bild"), 0, 2, 4, 1);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(3, 1);
    return page;
}

void TMainForm::SelectButtonClick()
{
    const std::vector<ScanDeviceInfo> devices = scannersOrMessage();
    if (devices.empty())
        return;
    QStringList labels;
    const QString current = QSettings().value(kDeviceKey).toString();
    int currentIndex = 0;
    for (const ScanDeviceInfo& d : devices) {
        if (QString::fromStdString(d.name) == current)
            currentIndex = static_cast<int>(labels.size());
        labels << QString::fromStdString(d.Label());
    }
    bool ok = false;
    const QString chosen = QInputDialog::getItem(this, QString::fromUtf8("Scanner auswählen"),
                                                 QString::fromUtf8("Gerät, von dem das Bild geholt wird:"), labels,
                                                 currentIndex, false, &ok);
    const qsizetype index = labels.indexOf(chosen);
    if (!ok || index < 0)
        return;
    QSettings settings;
    settings.setValue(kDeviceKey, QString::fromStdString(devices[static_cast<std::size_t>(index)].name));
    settings.setValue(kDeviceLabelKey, chosen);
    scanDevice_->setText(chosenDeviceText());
}

void TMainForm::ScanButtonClick()
{
    QString name = QSettings().value(kDeviceKey).toString();
    QString label = QSettings().value(kDeviceLabelKey).toString();
    std::string error;
    if (name.isEmpty()) {
        const std::vector<ScanDeviceInfo> devices = scannersOrMessage();
        if (devices.empty())
            return;
        name = QString::fromStdString(devices.front().name);
        label = QString::fromStdString(devices.front().Label());
    }
    std::unique_ptr<ScanDevice> device = ScanDevice::Open(name.toStdString(), &error);
    if (!device) {
        ShowMessage(error, "Fehler", MsgIcon::Error, MsgButtons::Ok);
        return;
    }
    TScanForm form(std::move(device), label.isEmpty() ? name : label, this);
    // The worker's signals arrive queued on this thread, like the messages
    // the scanning library would post.
    connect(&form.Job(), &ScanJob::progress, this, [this](int p) { SetProSatus(p); }, Qt::QueuedConnection);
    connect(
        &form.Job(), &ScanJob::finished, this,
        [this](int pictureId, bool cancelled, const QString& reason) {
            SetProSatus(0);
            if (pictureId > 0)
                WMUser2(pictureId);
            else if (cancelled)
                ShowMessage("Der Scanvorgang wurde abgebrochen.", "Scannen", MsgIcon::Information, MsgButtons::Ok);
            else
                ShowMessage(reason.toStdString(), "Fehler", MsgIcon::Error, MsgButtons::Ok);
        },
        Qt::QueuedConnection);
    form.exec();
}

void TMainForm::WMUser2(int pictureId)
{
    TDib picture = GetScanedDib(pictureId);
    if (!picture.Bits)
        return;
    layout_->TakeOverPicture(std::move(picture));
    crop_ = {0, 0, layout_->ImgW(), layout_->ImgH()};
    PictureChanged();
    // After a scan the facts show the bare numbers.
    breit_->setText(QString::number(layout_->ImgW()));
    hoch_->setText(QString::number(layout_->ImgH()));
}

} // namespace tapetra
