// TAddBForm "Rand hinzufügen": the four border sizes, equal while
// "Sym&metrisch" is checked.
#pragma once

#include "document/geometry_choices.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QSpinBox;

namespace tapetra {

class TAddBForm : public QDialog {
    Q_OBJECT
public:
    TAddBForm(const BorderChoice& start, QWidget* parent = nullptr);
    BorderChoice Choice() const { return choice_; }

private:
    void fieldChanged(BorderChoice::Field field, int value);
    BorderChoice choice_;
    QCheckBox* sym_;
    std::array<QSpinBox*, 4> edits_{};
};

} // namespace tapetra
