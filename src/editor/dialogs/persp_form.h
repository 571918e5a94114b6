// TPerspForm "Perspektive/Schrägstellen": strength as slider and number,
// direction and mode, the new outline drawn in a 57 x 57 box; "&Vorschau"
// tries the values on the picture, "&Zurücksetzen" sets the strength to 0.
#pragma once

#include "document/geometry_choices.h"

#include <QDialog>

#include <functional>

class QRadioButton;
class QSlider;
class QSpinBox;

namespace tapetra {

class OutlineBox;

class TPerspForm : public QDialog {
    Q_OBJECT
public:
    TPerspForm(const PerspChoice& start, std::function<void(const OpCall&)> preview, QWidget* parent = nullptr);
    PerspChoice Choice() const;

private:
    void changed();
    QSlider* stark1_;
    QSpinBox* stark2_;
    QRadioButton *horz_, *vert_, *persp_, *skew_;
    OutlineBox* box_;
};

} // namespace tapetra
