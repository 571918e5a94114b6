/*
 * Builds the dialog for changing a picture's colour depth: a list of the four depths, preselected
 * from the current bit count, a note on memory use, and OK and cancel buttons. DepthListIndex and
 * DepthOfListIndex convert between bits and list positions, so the order of the list items must
 * match theirs.
 */
#include "depth_change_form.h"

#include "operations/depth_form_rules.h"
#include "platform/dialog_buttons.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

namespace tapetra {

TDepthChangeForm::TDepthChangeForm(int bits, QWidget* parent) : QDialog(parent)
{
    setObjectName("DepthChangeForm");
    setWindowTitle("Anzahl der Farben ändern");
    auto* column = new QVBoxLayout(this);
    colorBox_ = new QComboBox;
    colorBox_->setObjectName("ColorBox");
    colorBox_->addItems({"1 Bit - 2 Farben", "4 Bit - 16 Farben", "8 Bit - 256 Farben", "24 Bit - 16,7 Mill. Farben"});
    colorBox_->setCurrentIndex(DepthListIndex(bits));
    column->addWidget(colorBox_);
    auto* note = new QLabel("Info: Je mehr Farben, desto größer der Speicherbedarf!");
    note->setWordWrap(true);
    column->addWidget(note);
    column->addWidget(OkCancelButtons(*this, "A&bbrechen"));
}

int TDepthChangeForm::ChosenBits() const { return DepthOfListIndex(colorBox_->currentIndex()); }

} // namespace tapetra
