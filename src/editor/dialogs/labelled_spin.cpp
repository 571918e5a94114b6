/*
 * Builds a named spin box and sets its range before its value, so a start value outside lo..hi is
 * clamped into it. The label, buddied to the spin, goes in column 0 of the row and the spin in
 * column 1.
 */
#include "labelled_spin.h"

#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>

namespace tapetra {

QSpinBox* AddLabelledSpin(QGridLayout& grid, int row, const QString& label, const char* name, int lo, int hi,
                          int value)
{
    auto* spin = new QSpinBox;
    spin->setObjectName(name);
    spin->setRange(lo, hi);
    spin->setValue(value);
    auto* text = new QLabel(label);
    text->setBuddy(spin);
    grid.addWidget(text, row, 0);
    grid.addWidget(spin, row, 1);
    return spin;
}

} // namespace tapetra
