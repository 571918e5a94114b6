/*
 * Builds the "Neues Bild" dialog from two size spin boxes and a colour-depth list, and hands the
 * three settings back together as one NewPictureChoice.
 */
#include "new_form.h"

#include "platform/dialog_buttons.h"

#include <QDialogButtonBox>

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tapetra {

TNewForm::TNewForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("NewForm");
    setWindowTitle("Neues Bild");
    auto* column = new QVBoxLayout(this);
    auto* group = new QGroupBox("Bildgröße und Farbtiefe");
    auto* form = new QFormLayout(group);
    breit_ = new QSpinBox;
    breit_->setObjectName("BreitEdit");
    // Each side is limited to 1..32767, so a zero or negative size cannot be entered. The dialog
    // opens at 320 by 200.
    breit_->setRange(1, 32767);
    breit_->setValue(320);
    hoch_ = new QSpinBox;
    hoch_->setObjectName("HochEdit");
    hoch_->setRange(1, 32767);
    hoch_->setValue(200);
    tiefe_ = new QComboBox;
    tiefe_->setObjectName("TiefeBox");
    tiefe_->addItems({"2 Bit - Schwarz/Weiß", "4 Bit - 16 Farben", "8 Bit - 256 Farben", "24 Bit - 16,7 Mio. Farben"});
    // Index 3 is the last entry, 24 bits. Choice() passes on the list index itself, not a bit
    // count, so reordering the entries changes which depth each index stands for.
    tiefe_->setCurrentIndex(3);
    form->addRow("Breite:", breit_);
    form->addRow("Höhe:", hoch_);
    form->addRow("Farbtiefe:", tiefe_);
    column->addWidget(group);
    column->addWidget(OkCancelButtons(*this, "A&bbrechen"));
}

// Reads the widgets when called: width, height, then the depth index.
NewPictureChoice TNewForm::Choice() const { return {breit_->value(), hoch_->value(), tiefe_->currentIndex()}; }

} // namespace tapetra
