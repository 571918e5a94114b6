// TShadowForm "Schatten hinzufügen": colour, transparency and softness (for
// pictures of more than 8 bits), and the shadow's offset.
#pragma once

#include "document/effect_choices.h"

#include <QDialog>

class QComboBox;
class QSpinBox;

namespace tapetra {

class TShadowForm : public QDialog {
    Q_OBJECT
public:
    TShadowForm(int bitCount, QWidget* parent = nullptr);
    ShadowChoice Choice() const;

private:
    QComboBox* colorBox_;
    QSpinBox *trans_, *blur_, *horz_, *vert_;
};

// ColorBox of the shadow and button dialogs, on "Hintergrundfarbe".
QComboBox* MakeEffectColourBox();

} // namespace tapetra
