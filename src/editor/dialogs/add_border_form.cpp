/*
 * A dialog that edits a copy of BorderChoice. Each spin-box change goes through SetBorderField,
 * and then all four spin boxes are reset from the result, so anything SetBorderField changes in
 * the other sizes shows at once. The symmetry box only stores its flag. Choice() returns the copy
 * as it stands.
 */
#include "add_border_form.h"

#include "platform/dialog_buttons.h"

#include <QDialogButtonBox>

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tapetra {

TAddBForm::TAddBForm(const BorderChoice& start, QWidget* parent) : QDialog(parent), choice_(start)
{
    setObjectName("AddBForm");
    setWindowTitle("Rand hinzufügen");
    auto* column = new QVBoxLayout(this);
    auto* group = new QGroupBox("Randgröße");
    auto* grid = new QGridLayout(group);
    sym_ = new QCheckBox("Sym&metrisch");
    sym_->setObjectName("SymCheck");
    sym_->setChecked(start.symmetric);
    grid->addWidget(sym_, 0, 0, 1, 2);
    struct FieldInfo {
        BorderChoice::Field field;
        const char* name;
        const char* label;
    };
    const FieldInfo fields[] = {{BorderChoice::Top, "TopEdit", "Oben:"},
                                {BorderChoice::Bottom, "BottomEdit", "Unten:"},
                                {BorderChoice::Left, "LeftEdit", "Links:"},
                                {BorderChoice::Right, "RightEdit", "Rechts:"}};
    int row = 1;
    for (const FieldInfo& f : fields) {
        auto* edit = new QSpinBox;
        edit->setObjectName(f.name);
        edit->setRange(0, 16000);
        // start.sizes and edits_ are both indexed by Field, so each field value must be 0 to 3.
        edit->setValue(start.sizes.at(f.field));
        auto* label = new QLabel(f.label);
        label->setBuddy(edit);
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
        ++row;
        edits_.at(f.field) = edit;
        const BorderChoice::Field field = f.field;
        // field is captured by value because f is the loop variable.
        connect(edit, &QSpinBox::valueChanged, this, [this, field](int v) { fieldChanged(field, v); });
    }
    // Toggling symmetry does not change any size by itself. Only the next edit goes through
    // SetBorderField with the new flag.
    connect(sym_, &QCheckBox::toggled, this, [this](bool on) { choice_.symmetric = on; });
    column->addWidget(group);
    column->addWidget(OkCancelButtons(*this, "A&bbrechen"));
}

void TAddBForm::fieldChanged(BorderChoice::Field field, int value)
{
    SetBorderField(choice_, field, value);
    for (std::size_t i = 0; i < edits_.size(); ++i) {
        // The blocker stops setValue from calling fieldChanged again, which would otherwise
        // recurse through all four boxes.
        const QSignalBlocker block(edits_[i]);
        edits_[i]->setValue(choice_.sizes[i]);
    }
}

} // namespace tapetra
