// TDepthDownForm "Farbtiefe verkleinern...": palette, method and the Windows
// colours for lowering a picture to 1, 4 or 8 bits.
#pragma once

#include "operations/depth_form_rules.h"

#include <QDialog>

class QCheckBox;
class QRadioButton;

namespace tapetra {

class TDepthDownForm : public QDialog {
    Q_OBJECT
public:
    // n = 1, 4 or 8: the depth the picture is lowered to.
    explicit TDepthDownForm(int n, QWidget* parent = nullptr);

    // What OK hands to DepthDownTo.
    DepthDownSettings Settings() const { return rules_.Settings(); }

private:
    void ShowRules();

    DepthDownFormRules rules_;
    QRadioButton* optPal_;
    QRadioButton* stdPal_;
    QRadioButton* near_;
    QRadioButton* dither_;
    QRadioButton* fsErr_;
    QCheckBox* winCol_;
};

} // namespace tapetra
