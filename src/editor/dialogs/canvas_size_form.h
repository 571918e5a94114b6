// TCanvasSForm "Leinwandgröße ändern": the new size and where the old
// picture lies on it, centred while the centring boxes are checked.
#pragma once

#include "document/geometry_choices.h"

#include <QDialog>

class QCheckBox;
class QSpinBox;

namespace tapetra {

class TCanvasSForm : public QDialog {
    Q_OBJECT
public:
    TCanvasSForm(const CanvasChoice& start, QWidget* parent = nullptr);
    CanvasChoice Choice() const { return choice_; }

private:
    void changed();
    CanvasChoice choice_;
    QSpinBox *breit_, *hoch_, *left_, *top_;
    QCheckBox *zentH_, *zentV_;
};

} // namespace tapetra
