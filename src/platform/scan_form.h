// The scan dialog: the chosen device's main options (resolution, mode, scan
// area, as far as the device has them), "Scannen" to run the scan on a
// worker thread with progress, "Abbrechen" to stop it or to close.
#pragma once

#include "sane_scanner.h"

#include <QDialog>

#include <memory>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;

namespace tapetra {

class TScanForm : public QDialog {
    Q_OBJECT
public:
    TScanForm(std::unique_ptr<ScanDevice> device, const QString& deviceLabel, QWidget* parent = nullptr);
    ~TScanForm() override;

    // The running or finished scan; its signals tell the window what came of it.
    ScanJob& Job() { return *job_; }
    // The device, for settings beyond the dialog's (a backend's own options).
    ScanDevice& Device() { return *device_; }
    // The options as the fields show them.
    ScanOptions ChosenOptions() const;
    void ScanBtnClick();

protected:
    void reject() override;

private:
    void scanFinished(int pictureId, bool cancelled, const QString& error);

    ScanDevice* device_; // owned by the job
    std::unique_ptr<ScanJob> job_;
    ScanOptions options_;
    QSpinBox* resolution_ = nullptr;
    QComboBox* resolutionList_ = nullptr;
    QComboBox* mode_ = nullptr;
    QDoubleSpinBox* area_[4] = {nullptr, nullptr, nullptr, nullptr};
    QProgressBar* progress_ = nullptr;
    QPushButton* scan_ = nullptr;
    QLabel* state_ = nullptr;
};

} // namespace tapetra
