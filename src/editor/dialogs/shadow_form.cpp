/*
 * Builds the shadow dialog, always from a default ShadowChoice rather than a remembered one.
 * Choice() reads back the colour index, transparency, softness and the two offsets.
 * MakeEffectColourBox fills a combo from kEffectColourEntries and is shared with other dialogs.
 */
#include "shadow_form.h"

#include "labelled_spin.h"

#include "platform/dialog_buttons.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tapetra {

QComboBox* MakeEffectColourBox()
{
    auto* box = new QComboBox;
    box->setObjectName("ColorBox");
    for (std::string_view entry : kEffectColourEntries)
        box->addItem(QString::fromUtf8(entry.data(), static_cast<qsizetype>(entry.size())));
    // Choice reports the combo index, not the entry text.
    box->setCurrentIndex(kBackgroundEntry);
    return box;
}

TShadowForm::TShadowForm(int bitCount, QWidget* parent) : QDialog(parent)
{
    const ShadowChoice start;
    setObjectName("ShadowForm");
    setWindowTitle("Schatten hinzufügen");
    auto* column = new QVBoxLayout(this);
    auto* properties = new QGroupBox("Eigenschaften");
    auto* grid = new QGridLayout(properties);
    colorBox_ = MakeEffectColourBox();
    grid->addWidget(new QLabel("Farbe:"), 0, 0);
    grid->addWidget(colorBox_, 0, 1);
    trans_ = AddLabelledSpin(*grid, 1, "Transparenz:", "TransEd", 0, 100, start.trans);
    blur_ = AddLabelledSpin(*grid, 2, "Weichheit:", "BlurEd", 0, 100, start.blur);
    // At 8 bits or fewer these two spins are disabled but still return their default values.
    trans_->setEnabled(bitCount > 8);
    blur_->setEnabled(bitCount > 8);
    column->addWidget(properties);
    auto* position = new QGroupBox("Position");
    auto* pgrid = new QGridLayout(position);
    // The offsets run from -100 to 100, so the shadow can lie on either side on each axis.
    horz_ = AddLabelledSpin(*pgrid, 0, "Horizontal:", "HorzEd", -100, 100, start.horz);
    vert_ = AddLabelledSpin(*pgrid, 1, "Vertikal:", "VertEd", -100, 100, start.vert);
    column->addWidget(position);
    column->addWidget(OkCancelButtons(*this, "A&bbrechen"));
}

ShadowChoice TShadowForm::Choice() const
{
    return {colorBox_->currentIndex(), trans_->value(), blur_->value(), horz_->value(), vert_->value()};
}

} // namespace tapetra
