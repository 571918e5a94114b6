// TPrinterSetupForm: the choice of printer, paper and orientation behind the
// button "Klicken Sie hier, um einen anderen Drucker oder ein anderes
// Papierformat zu wählen": every printer queue and the built-in PDF printer
// "PDF-Datei". ChoosePrinter is the whole choice as every printing tab uses
// it: the dialog, switching the printer, remembering it.
#pragma once

#include "qt_printer.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QRadioButton;

namespace tapetra {

class TPrinterSetupForm : public QDialog {
    Q_OBJECT
public:
    // Opens on `current`; the PDF printer when its queue is not there.
    explicit TPrinterSetupForm(const PrinterChoice& current, QWidget* parent = nullptr);
    PrinterChoice Chosen() const;

private:
    // Fills the paper list for the printer now selected, on `key` when it has it.
    void fillPapers(const std::string& key);

    QComboBox* printers_;
    QComboBox* papers_;
    QLabel* details_;
    QRadioButton* portrait_;
    QRadioButton* landscape_;
};

// Shows the choice for `printer`. On OK switches it to the chosen printer,
// paper and orientation and remembers them for the next start; true then.
// False when cancelled, or when the chosen queue went away meanwhile (which
// is told); the printer stays as it was.
bool ChoosePrinter(QtPrinter& printer, QWidget* parent);

// The current printer in a few words: "Drucker: laser, A4, Hochformat".
QString PrinterSummary(const QtPrinter& printer);

} // namespace tapetra
