// TNewForm "Neues Bild": width, height and colour depth of a new picture.
#pragma once

#include "document/editor_window.h"

#include <QDialog>

class QComboBox;
class QSpinBox;

namespace tapetra {

class TNewForm : public QDialog {
    Q_OBJECT
public:
    explicit TNewForm(QWidget* parent = nullptr);
    NewPictureChoice Choice() const;

private:
    QSpinBox* breit_;
    QSpinBox* hoch_;
    QComboBox* tiefe_;
};

} // namespace tapetra
