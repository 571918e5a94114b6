// TResizeForm "Größe verändern": the new width and height of a picture, with
// "Seitenverhältnis beibehalten" and "Farbwerte interpolieren", both
// remembered in the settings store when the dialog is confirmed.
#pragma once

#include "document/settings_store.h"
#include "operations/size_form_rules.h"

#include <QDialog>

class QCheckBox;
class QSpinBox;

namespace tapetra {

class TResizeForm : public QDialog {
    Q_OBJECT
public:
    // The reference size and the edits start at width × height; `bits` is
    // the picture's colour depth (interpolation only above 8 bits).
    TResizeForm(int width, int height, int bits, SettingsStore& settings, QWidget* parent = nullptr);

    // What OK hands to Resize.
    ResizeChoice Choice() const { return rules_.Choice(); }

    void accept() override;

private:
    void ShowValues();

    SettingsStore& settings_;
    ResizeFormRules rules_;
    QSpinBox* breit_;
    QSpinBox* hoch_;
    QCheckBox* sverh_;
    QCheckBox* interpol_;
};

} // namespace tapetra
