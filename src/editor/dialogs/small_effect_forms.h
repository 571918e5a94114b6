// The three effect dialogs of plain numbers: TMosaikForm "Mosaik Effekt...",
// TNoiseForm "Störungen hinzufügen" and TDelNoiseForm "Störungen entfernen".
// They remember nothing and open with their defaults.
#pragma once

#include "operations/operation_catalogue.h"

#include <QDialog>

class QSpinBox;

namespace tapetra {

class TMosaikForm : public QDialog {
    Q_OBJECT
public:
    explicit TMosaikForm(QWidget* parent = nullptr);
    OpCall Call() const;

private:
    QSpinBox *breit_, *hoch_;
};

class TNoiseForm : public QDialog {
    Q_OBJECT
public:
    explicit TNoiseForm(QWidget* parent = nullptr);
    OpCall Call() const;

private:
    QSpinBox *stark_, *wahr_;
};

class TDelNoiseForm : public QDialog {
    Q_OBJECT
public:
    explicit TDelNoiseForm(QWidget* parent = nullptr);
    OpCall Call() const;

private:
    QSpinBox* grenz_;
};

} // namespace tapetra
