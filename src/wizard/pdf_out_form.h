// TPDFOutForm: the resolution at which every page of a PDF file becomes a
// JPEG file. Created once; it keeps the last value between openings.
#pragma once

#include <QDialog>

class QSpinBox;

namespace tapetra {

class TPDFOutForm : public QDialog {
    Q_OBJECT
public:
    explicit TPDFOutForm(QWidget* parent = nullptr);
    int Dpi() const;
    QSpinBox* DPIED() const { return dpi_; }

private:
    QSpinBox* dpi_;
};

} // namespace tapetra
