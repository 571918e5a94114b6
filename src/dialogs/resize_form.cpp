/*
 * Builds the resize dialog around a ResizeFormRules object that couples width and height. Every
 * edit goes to the rules, and ShowValues writes the rules' width and height back into both spin
 * boxes. The two check boxes start from the settings store and are saved to it only on accept, so
 * cancelling leaves the remembered choices unchanged.
 */
#include "resize_form.h"

#include "platform/dialog_buttons.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tapetra {

namespace {
constexpr std::string_view kForm = "TResizeForm";

// A control that was never stored reads as 1, so both boxes start checked; any stored nonzero
// number also counts as checked.
bool Remembered(const SettingsStore& settings, std::string_view control)
{
    return settings.ReadInt(SettingsKey(kForm, control)).value_or(1) != 0;
}
} // namespace

TResizeForm::TResizeForm(int width, int height, int bits, SettingsStore& settings, QWidget* parent)
    : QDialog(parent), settings_(settings),
      rules_(width, height, bits, Remembered(settings, "SverhCheck"), Remembered(settings, "InterpolCheck"))
{
    setObjectName("ResizeForm");
    setWindowTitle("Größe verändern");
    auto* column = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    breit_ = new QSpinBox;
    breit_->setObjectName("BreitEdit");
    breit_->setRange(ResizeFormRules::kMinSide, ResizeFormRules::kMaxSide);
    hoch_ = new QSpinBox;
    hoch_->setObjectName("HochEdit");
    hoch_->setRange(ResizeFormRules::kMinSide, ResizeFormRules::kMaxSide);
    form->addRow("Neue Breite:", breit_);
    form->addRow("Neue Höhe:", hoch_);
    column->addLayout(form);
    sverh_ = new QCheckBox("Seitenverhältnis beibehalten");
    sverh_->setObjectName("SverhCheck");
    sverh_->setChecked(rules_.KeepAspect());
    interpol_ = new QCheckBox("Farbwerte interpolieren");
    interpol_->setObjectName("InterpolCheck");
    interpol_->setChecked(rules_.Interpolate());
    // Interpolation can be toggled only when the rules allow it for this colour depth.
    interpol_->setEnabled(rules_.InterpolateEnabled());
    column->addWidget(sverh_);
    column->addWidget(interpol_);
    column->addWidget(OkCancelButtons(*this, "A&bbrechen"));
    ShowValues();

    // A typed width goes to the rules first; ShowValues then shows both values the rules now hold,
    // with the boxes' signals blocked.
    connect(breit_, &QSpinBox::valueChanged, this, [this](int v) {
        rules_.SetWidth(v);
        ShowValues();
    });
    connect(hoch_, &QSpinBox::valueChanged, this, [this](int v) {
        rules_.SetHeight(v);
        ShowValues();
    });
    connect(sverh_, &QCheckBox::toggled, this, [this](bool on) {
        rules_.SetKeepAspect(on);
        ShowValues();
    });
    connect(interpol_, &QCheckBox::toggled, this, [this](bool on) { rules_.SetInterpolate(on); });
}

// The edits show the rules' values; writing them must not run the coupling
// once more from the other side.
void TResizeForm::ShowValues()
{
    const QSignalBlocker b(breit_);
    const QSignalBlocker h(hoch_);
    breit_->setValue(rules_.Width());
    hoch_->setValue(rules_.Height());
}

// Saves both check boxes as 0 or 1 before closing, under the same form and control keys that
// Remembered reads.
void TResizeForm::accept()
{
    settings_.WriteInt(SettingsKey(kForm, "SverhCheck"), rules_.KeepAspect() ? 1 : 0);
    settings_.WriteInt(SettingsKey(kForm, "InterpolCheck"), rules_.Interpolate() ? 1 : 0);
    QDialog::accept();
}

} // namespace tapetra
