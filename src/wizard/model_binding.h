// Ties the widgets of the wizard to the control models of the poster engine:
// what the user enters goes to the model (which runs the program's handlers),
// and whatever the model shows afterwards is put back into the widgets
// without echoing into the model again.
#pragma once

#include "poster/controls.h"

class QAbstractSpinBox;
class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QWidget;

namespace tapetra {

void Bind(QDoubleSpinBox* box, SpinValue& model);
void Bind(QSpinBox* box, SpinValue& model);
void Bind(QCheckBox* box, CheckValue& model);
void Bind(QLineEdit* edit, TextValue& model);
void Bind(QLabel* label, TextValue& model);
// Radio buttons of a group, in the order of the model's indices.
void Bind(const std::vector<QRadioButton*>& buttons, RadioGroup& model);

} // namespace tapetra
