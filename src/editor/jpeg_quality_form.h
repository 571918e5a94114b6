// TJPEGQForm "JPEG-Speicherqualität setzen": the quality of a JPEG save as a
// slider and as a number, each following the other. Made for each save.
#pragma once

#include <QDialog>

class QSlider;
class QSpinBox;

namespace tapetra {

class TJPEGQForm : public QDialog {
    Q_OBJECT
public:
    TJPEGQForm(int quality, QWidget* parent = nullptr);
    // The slider's value.
    int Quality() const;
    void QualED1Change();
    void QualED2Change();

private:
    QSlider* qualEd1_;
    QSpinBox* qualEd2_;
};

} // namespace tapetra
