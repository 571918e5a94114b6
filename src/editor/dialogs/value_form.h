// The value dialogs of the colour menus (THKForm, TGammaForm, TLightForm,
// TRGBForm, TColizeForm, TPosterFaktor, TSolarfaktor), each laid out from its
// table in document/adjust_dialogs.h: a labelled track bar or spin edit per
// control, TColizeForm's swatch, and the buttons of its kind. The dialog
// only shows values; "&Vorschau" hands them to the shell's preview.
#pragma once

#include "document/editor_window.h"

#include <QDialog>

#include <vector>

class QAbstractButton;
class QDoubleSpinBox;
class QFrame;
class QSlider;
class QSpinBox;

namespace tapetra {

class TValueForm : public QDialog {
    Q_OBJECT
public:
    TValueForm(const ValueDialog& dialog, const DialogValues& start, EditorWindow::PreviewFn preview,
               QWidget* parent = nullptr);
    DialogValues Values() const;
    void SetValues(const DialogValues& values);
    // "&Zurücksetzen": the defaults; the picture is not touched.
    void BacksetBitBtn3Click();
    // "&Vorschau": the shell applies the values shown to its backup.
    void VschauBitBtn4Click();
    // TColizeForm: the swatch's colour, HSLtoRGB(hue, saturation, 128).
    COLORREF SwatchColour() const;

private:
    void updateSwatch();

    const ValueDialog& dialog_;
    EditorWindow::PreviewFn preview_;
    std::vector<QSlider*> tracks_;        // per control; nullptr for a spin edit
    std::vector<QSpinBox*> spins_;        // per control; nullptr otherwise
    std::vector<QDoubleSpinBox*> reals_;  // per control; nullptr otherwise
    QFrame* swatch_ = nullptr;
};

} // namespace tapetra
