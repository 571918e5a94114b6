/*
 * Builds the rotation dialog from a starting RotateChoice; Choice() reads the widgets back into
 * one. Direction and angle are radio groups in separate group boxes, so each keeps one button
 * checked. The free angle stays in its spin box whichever angle is chosen. The interpolation box
 * keeps its starting tick but can be changed only for 24-bit pictures.
 */
#include "rotate_form.h"

#include "platform/dialog_buttons.h"

#include <QDialogButtonBox>

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tapetra {

namespace {

QRadioButton* Radio(const char* name, const char* text, bool on)
{
    auto* b = new QRadioButton(text);
    b->setObjectName(name);
    b->setChecked(on);
    return b;
}

} // namespace

TRotateForm::TRotateForm(const RotateChoice& start, int bitCount, QWidget* parent) : QDialog(parent)
{
    using A = RotateChoice::Angle;
    setObjectName("RotateForm");
    setWindowTitle("Bild rotieren...");
    auto* column = new QVBoxLayout(this);

    auto* direction = new QGroupBox("Richtung");
    auto* dirRow = new QVBoxLayout(direction);
    rotLeft_ = Radio("RotLeftCheck", "Links", !start.right);
    rotRight_ = Radio("RotRightCheck", "Rechts", start.right);
    dirRow->addWidget(rotLeft_);
    dirRow->addWidget(rotRight_);
    column->addWidget(direction);

    auto* angle = new QGroupBox("Winkel in Grad");
    auto* grid = new QGridLayout(angle);
    grad90_ = Radio("Grad90Check", "90", start.angle == A::Grad90);
    grad180_ = Radio("Grad180Check", "180", start.angle == A::Grad180);
    grad270_ = Radio("Grad270Check", "270", start.angle == A::Grad270);
    frei_ = Radio("FreiGradCheck", "Frei:", start.angle == A::Frei);
    gradEdit_ = new QDoubleSpinBox;
    gradEdit_->setObjectName("GradEdit");
    // The range excludes 0 and 360 and is set before the value, so a start grad of 0 shows as
    // 0.01.
    gradEdit_->setRange(0.01, 359.99);
    gradEdit_->setDecimals(2);
    gradEdit_->setValue(start.grad);
    grid->addWidget(grad90_, 0, 0);
    grid->addWidget(grad180_, 1, 0);
    grid->addWidget(grad270_, 2, 0);
    grid->addWidget(frei_, 3, 0);
    grid->addWidget(gradEdit_, 3, 1);
    column->addWidget(angle);

    interpol_ = new QCheckBox("Farbwerte interpolieren");
    interpol_->setObjectName("InterpolCheck");
    interpol_->setChecked(start.interpolate);
    // A disabled box is still read by Choice, so for other bit counts the starting interpolate
    // flag is returned unchanged.
    interpol_->setEnabled(bitCount == 24);
    column->addWidget(interpol_);
    column->addWidget(OkCancelButtons(*this, "A&bbrechen"));
}

RotateChoice TRotateForm::Choice() const
{
    using A = RotateChoice::Angle;
    RotateChoice c;
    c.right = rotRight_->isChecked();
    // If 90, 180 and 270 are all unchecked, the angle falls through to Frei.
    c.angle = grad90_->isChecked()    ? A::Grad90
              : grad180_->isChecked() ? A::Grad180
              : grad270_->isChecked() ? A::Grad270
                                      : A::Frei;
    // grad is returned even for a quarter turn, so the free value survives into the next opening
    // through the caller's memory.
    c.grad = gradEdit_->value();
    c.interpolate = interpol_->isChecked();
    return c;
}

} // namespace tapetra
