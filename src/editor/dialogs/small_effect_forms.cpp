/*
 * Builds three fixed dialogs in the same steps. Start names the dialog and puts a grid inside a
 * vertical column, the spin boxes go into the grid, and Finish appends the OK/Cancel row. Finish
 * casts the dialog's layout to the QVBoxLayout that Start made, so Start must run first. Each
 * Call() turns the current spin values into its catalogue call.
 */
#include "small_effect_forms.h"

#include "labelled_spin.h"

#include "document/effect_choices.h"
#include "platform/dialog_buttons.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tapetra {

namespace {

QGridLayout* Start(QDialog& d, const char* name, const char* title)
{
    d.setObjectName(name);
    d.setWindowTitle(title);
    auto* column = new QVBoxLayout(&d);
    // The grid is nested in the column so Finish can add the buttons below it.
    auto* grid = new QGridLayout;
    column->addLayout(grid);
    return grid;
}

void Finish(QDialog& d) { static_cast<QVBoxLayout*>(d.layout())->addWidget(OkCancelButtons(d, "A&bbrechen")); }

} // namespace

TMosaikForm::TMosaikForm(QWidget* parent) : QDialog(parent)
{
    QGridLayout* grid = Start(*this, "MosaikForm", "Mosaik Effekt...");
    breit_ = AddLabelledSpin(*grid, 0, "Blockbreite:", "BreitEd", 1, 100, 4);
    hoch_ = AddLabelledSpin(*grid, 1, "Blockhöhe:", "HochEd", 1, 100, 4);
    Finish(*this);
}

OpCall TMosaikForm::Call() const { return MosaikCall(breit_->value(), hoch_->value()); }

TNoiseForm::TNoiseForm(QWidget* parent) : QDialog(parent)
{
    QGridLayout* grid = Start(*this, "NoiseForm", "Störungen hinzufügen");
    stark_ = AddLabelledSpin(*grid, 0, "Stärke:", "StarkEd", 1, 256, 96);
    wahr_ = AddLabelledSpin(*grid, 1, "Wahrscheinlichkeit in %:", "WahrEd", 1, 100, 50);
    Finish(*this);
}

OpCall TNoiseForm::Call() const { return NoiseCall(stark_->value(), wahr_->value()); }

TDelNoiseForm::TDelNoiseForm(QWidget* parent) : QDialog(parent)
{
    QGridLayout* grid = Start(*this, "DelNoiseForm", "Störungen entfernen");
    grenz_ = AddLabelledSpin(*grid, 0, "Grenzwert (5x5 Pixel Radius):", "GrenzEd", 1, 255, 50);
    auto* note = new QLabel("Hinweis: Je kleiner der Grenzwert, desto mehr Störungen werden entfernt und desto "
                            "unschärfer wird das Bild.");
    note->setWordWrap(true);
    // The note spans both columns of row 1, under the threshold spin.
    grid->addWidget(note, 1, 0, 1, 2);
    Finish(*this);
}

OpCall TDelNoiseForm::Call() const { return DelNoiseCall(grenz_->value()); }

} // namespace tapetra
