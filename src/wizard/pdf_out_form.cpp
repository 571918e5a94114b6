/*
 * Builds the dialog that asks for a resolution in DPI. It has one spin box running from 10 to
 * 10000 in steps of 50, starting at 300, a note on the output file names, and OK and Cancel
 * buttons.
 */
#include "pdf_out_form.h"

#include "platform/dialog_buttons.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tapetra {

TPDFOutForm::TPDFOutForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("PDFOutForm");
    setWindowTitle("PDF Datei in je ein Bilder pro Seite  zerlegen");
    auto* column = new QVBoxLayout(this);
    auto* fields = new QFormLayout;
    dpi_ = new QSpinBox;
    dpi_->setObjectName("DPIED");
    dpi_->setRange(10, 10000);
    dpi_->setSingleStep(50);
    dpi_->setValue(300);
    fields->addRow(QString::fromUtf8("Auflösung in DPI:"), dpi_);
    column->addLayout(fields);
    auto* note = new QLabel(QString::fromUtf8("Die erste Seite wird den Namen 1.jpg haben, die zweite Seite 2.jpg "
                                              "usw. Achtung: bestehende Dateien werden überschrieben."));
    note->setWordWrap(true);
    column->addWidget(note);
    column->addWidget(OkCancelButtons(*this, "Abbrechen"));
}

// Reads the spin box directly, so the last value stays as long as the dialog object lives.
int TPDFOutForm::Dpi() const { return dpi_->value(); }

} // namespace tapetra
