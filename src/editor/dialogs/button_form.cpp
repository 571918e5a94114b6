/*
 * A dialog for the push-button effect. The transparency and border width start from a default
 * ButtonChoice, and only the border kind comes from the caller. Choice() reads the widgets back
 * into a ButtonChoice.
 */
#include "button_form.h"

#include "labelled_spin.h"
#include "shadow_form.h"

#include "platform/dialog_buttons.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tapetra {

TButtonForm::TButtonForm(bool solid, QWidget* parent) : QDialog(parent)
{
    // A default-constructed ButtonChoice supplies the starting transparency and width.
    const ButtonChoice start;
    setObjectName("ButtonForm");
    setWindowTitle("Druckknopf erstellen");
    auto* column = new QVBoxLayout(this);
    auto* properties = new QGroupBox("Eigenschaften");
    auto* grid = new QGridLayout(properties);
    colorBox_ = MakeEffectColourBox();
    grid->addWidget(new QLabel("Farbe:"), 0, 0);
    grid->addWidget(colorBox_, 0, 1);
    trans_ = AddLabelledSpin(*grid, 1, "Transparenz:", "TransED", 0, 100, start.trans);
    breit_ = AddLabelledSpin(*grid, 2, "Rahmenbreite:", "BreitEd", 0, 100, start.width);
    solid_ = new QRadioButton("Feste Umrandung");
    solid_->setObjectName("SolidCheck");
    transCheck_ = new QRadioButton("Transparente Umrandung");
    transCheck_->setObjectName("TransCheck");
    (solid ? solid_ : transCheck_)->setChecked(true);
    grid->addWidget(solid_, 3, 0, 1, 2);
    grid->addWidget(transCheck_, 4, 0, 1, 2);
    column->addWidget(properties);
    column->addWidget(OkCancelButtons(*this, "A&bbrechen"));
}

ButtonChoice TButtonForm::Choice() const
{
    // The field order is colour index, transparency, width, solid. transCheck_ is not read because
    // it is always the opposite of solid_.
    return {colorBox_->currentIndex(), trans_->value(), breit_->value(), solid_->isChecked()};
}

} // namespace tapetra
