// A spin box with its object name, range and value, and its label in a grid row.
#pragma once

#include <QString>

class QGridLayout;
class QSpinBox;

namespace tapetra {

QSpinBox* AddLabelledSpin(QGridLayout& grid, int row, const QString& label, const char* name, int lo, int hi,
                          int value);

} // namespace tapetra
