// TButtonForm "Druckknopf erstellen": colour, transparency, border width and
// whether the border is solid or fades into the picture.
#pragma once

#include "document/effect_choices.h"

#include <QDialog>

class QComboBox;
class QRadioButton;
class QSpinBox;

namespace tapetra {

class TButtonForm : public QDialog {
    Q_OBJECT
public:
    TButtonForm(bool solid, QWidget* parent = nullptr);
    ButtonChoice Choice() const;

private:
    QComboBox* colorBox_;
    QSpinBox *trans_, *breit_;
    QRadioButton *solid_, *transCheck_;
};

} // namespace tapetra
