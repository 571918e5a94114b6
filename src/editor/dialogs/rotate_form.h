// TRotateForm "Bild rotieren...": direction, angle (a quarter turn or a free
// angle) and the interpolation check box, enabled only for 24-bit pictures.
#pragma once

#include "document/geometry_choices.h"

#include <QDialog>

class QCheckBox;
class QDoubleSpinBox;
class QRadioButton;

namespace tapetra {

class TRotateForm : public QDialog {
    Q_OBJECT
public:
    TRotateForm(const RotateChoice& start, int bitCount, QWidget* parent = nullptr);
    RotateChoice Choice() const;

private:
    QRadioButton *rotLeft_, *rotRight_, *grad90_, *grad180_, *grad270_, *frei_;
    QDoubleSpinBox* gradEdit_;
    QCheckBox* interpol_;
};

} // namespace tapetra
