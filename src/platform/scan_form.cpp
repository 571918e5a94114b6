/*
 * Builds the scan dialog from the options the opened device reports, showing only the fields the
 * device has. Pressing Scannen applies the chosen options to the device, locks the fields and
 * starts the ScanJob, which owns the device; the dialog keeps a raw pointer for Apply. The job's
 * signals are queued into this thread, and its finished signal closes the dialog, accepted only
 * when a picture came.
 */
#include "scan_form.h"

#include "raster/base/user_messages.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

namespace tapetra {

namespace {

// Texts of the modes SANE backends commonly use, in German.
QString modeText(const std::string& mode)
{
    // Only the shown text is translated; the mode combo keeps the SANE word as item data, and
    // ChosenOptions hands that word back.
    if (mode == "Color")
        return "Farbe";
    if (mode == "Gray")
        return "Graustufen";
    if (mode == "Lineart")
        return "Schwarzweiß";
    if (mode == "Halftone")
        return "Raster";
    return QString::fromStdString(mode);
}

} // namespace

TScanForm::TScanForm(std::unique_ptr<ScanDevice> device, const QString& deviceLabel, QWidget* parent)
    : QDialog(parent), device_(device.get()), options_(device->Options())
{
    // This must come after the reads of `device` in the initialiser list: after this move `device`
    // is empty, and device_ points into the job, which owns it.
    job_ = std::make_unique<ScanJob>(std::move(device));
    setObjectName("ScanForm");
    setWindowTitle("Scannen");
    auto* column = new QVBoxLayout(this);
    column->addWidget(new QLabel("Scanner: " + deviceLabel));

    auto* fields = new QFormLayout;
    if (options_.hasResolution) {
        // A device with a fixed list of values gets a combo box. If no entry equals the current
        // resolution exactly, the combo stays on its first entry.
        if (!options_.resolutionList.empty()) {
            resolutionList_ = new QComboBox;
            resolutionList_->setObjectName("ResolutionBox");
            for (double r : options_.resolutionList) {
                resolutionList_->addItem(QString::number(r), r);
                if (r == options_.resolution)
                    resolutionList_->setCurrentIndex(resolutionList_->count() - 1);
            }
            fields->addRow(QString::fromUtf8("Auflösung (DPI):"), resolutionList_);
        } else {
            resolution_ = new QSpinBox;
            resolution_->setObjectName("ResolutionEd");
            const ScanRange r = options_.resolutionRange;
            // An empty or inverted range falls back to 1..100000. Otherwise the bounds become
            // whole numbers inside the range, so 50.5..600.7 gives 51..600. A quant below 1 gives
            // a step of 1.
            resolution_->setRange(static_cast<int>(std::ceil(r.max > r.min ? r.min : 1)),
                                  static_cast<int>(r.max > r.min ? r.max : 100000));
            resolution_->setSingleStep(r.quant >= 1 ? static_cast<int>(r.quant) : 1);
            resolution_->setValue(static_cast<int>(std::lround(options_.resolution)));
            fields->addRow(QString::fromUtf8("Auflösung (DPI):"), resolution_);
        }
    }
    if (options_.hasMode) {
        mode_ = new QComboBox;
        mode_->setObjectName("ModeBox");
        for (const std::string& m : options_.modes) {
            mode_->addItem(modeText(m), QString::fromStdString(m));
            if (m == options_.mode)
                mode_->setCurrentIndex(mode_->count() - 1);
        }
        fields->addRow("Modus:", mode_);
    }
    column->addLayout(fields);

    if (options_.hasArea) {
        const QString unit = options_.areaInMillimetres ? " mm" : " Pixel";
        auto* box = new QGroupBox("Scanbereich");
        auto* grid = new QGridLayout(box);
        const char* names[4] = {"AreaLeft", "AreaTop", "AreaRight", "AreaBottom"};
        const char* captions[4] = {"Links:", "Oben:", "Rechts:", "Unten:"};
        const double values[4] = {options_.left, options_.top, options_.right, options_.bottom};
        // Even indices (left, right) use xRange and odd ones (top, bottom) use yRange. With row
        // i/2 and columns (i%2)*2, left and top share the first row.
        for (int i = 0; i < 4; ++i) {
            const ScanRange& range = i % 2 == 0 ? options_.xRange : options_.yRange;
            area_[i] = new QDoubleSpinBox;
            area_[i]->setObjectName(names[i]);
            area_[i]->setDecimals(1);
            area_[i]->setSuffix(unit);
            area_[i]->setRange(range.min, range.max > range.min ? range.max : 100000);
            area_[i]->setValue(values[i]);
            grid->addWidget(new QLabel(QString::fromUtf8(captions[i])), i / 2, (i % 2) * 2);
            grid->addWidget(area_[i], i / 2, (i % 2) * 2 + 1);
        }
        column->addWidget(box);
    }
    if (!options_.hasResolution && !options_.hasMode && !options_.hasArea)
        column->addWidget(new QLabel(QString::fromUtf8("Dieser Scanner hat keine einstellbaren Optionen.")));

    progress_ = new QProgressBar;
    progress_->setObjectName("ScanProgress");
    progress_->setRange(0, 100);
    progress_->setValue(0);
    column->addWidget(progress_);
    state_ = new QLabel;
    column->addWidget(state_);

    auto* buttons = new QDialogButtonBox;
    scan_ = buttons->addButton("Scannen", QDialogButtonBox::ActionRole);
    scan_->setObjectName("ScanStartBtn");
    scan_->setDefault(true);
    QPushButton* cancel = buttons->addButton("Abbrechen", QDialogButtonBox::RejectRole);
    cancel->setObjectName("CancelBtn");
    connect(scan_, &QPushButton::clicked, this, [this] { ScanBtnClick(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &TScanForm::reject);
    column->addWidget(buttons);

    // Queued because the job emits from its worker thread, and the widgets may only be touched in
    // this one.
    connect(job_.get(), &ScanJob::progress, progress_, &QProgressBar::setValue, Qt::QueuedConnection);
    connect(job_.get(), &ScanJob::finished, this, &TScanForm::scanFinished, Qt::QueuedConnection);
}

TScanForm::~TScanForm() = default;

ScanOptions TScanForm::ChosenOptions() const
{
    // Starting from the device's options keeps the values of fields the dialog lacks. area_[0]
    // stands for all four, which are always made together.
    ScanOptions o = options_;
    if (resolution_)
        o.resolution = resolution_->value();
    if (resolutionList_)
        o.resolution = resolutionList_->currentData().toDouble();
    if (mode_)
        o.mode = mode_->currentData().toString().toStdString();
    if (area_[0]) {
        o.left = area_[0]->value();
        o.top = area_[1]->value();
        o.right = area_[2]->value();
        o.bottom = area_[3]->value();
    }
    return o;
}

void TScanForm::ScanBtnClick()
{
    if (job_->Running())
        return;
    std::string error;
    // Options go to the device on this thread before the job starts, so a refused value stops here
    // with a message.
    if (!device_->Apply(ChosenOptions(), &error)) {
        ShowMessage(error, "Fehler", MsgIcon::Error, MsgButtons::Ok);
        return;
    }
    // This locks Scannen too, since it is a button in the box and not the box. Nothing unlocks the
    // fields again, because every finished scan closes the dialog.
    for (QWidget* w : findChildren<QWidget*>())
        if (w != progress_ && w->objectName() != "CancelBtn" && !qobject_cast<QLabel*>(w) &&
            !qobject_cast<QDialogButtonBox*>(w))
            w->setEnabled(false);
    state_->setText("Scanvorgang läuft...");
    progress_->setValue(0);
    job_->Start();
}

void TScanForm::reject()
{
    // While scanning, "Abbrechen" stops the scan; the dialog closes when the
    // worker has ended.
    if (job_->Running()) {
        state_->setText("Scanvorgang wird abgebrochen...");
        job_->Cancel();
        return;
    }
    QDialog::reject();
}

void TScanForm::scanFinished(int pictureId, bool, const QString&)
{
    // Failure and cancellation both end as rejected, and the error is not shown here. The base
    // reject is called so that the override's running check is bypassed.
    if (pictureId > 0)
        accept();
    else
        QDialog::reject();
}

} // namespace tapetra
