/*
 * Builds the dialog in which the user picks a printer queue or the PDF printer, a paper of that
 * printer and an orientation, and reads the picks back as a PrinterChoice. Each combo box entry
 * carries its queue name or paper key as item data, and Chosen reads that data, not the shown
 * text. ChoosePrinter runs the dialog modally, hands the result to the QtPrinter and stores what
 * the printer then reports; PrinterSummary words the printer's current state.
 */
#include "printer_setup_form.h"

#include "dialog_buttons.h"
#include "printer_catalog.h"
#include "printer_store.h"
#include "raster/base/user_messages.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrinter>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tapetra {

TPrinterSetupForm::TPrinterSetupForm(const PrinterChoice& current, QWidget* parent) : QDialog(parent)
{
    setObjectName("PrinterSetupForm");
    setWindowTitle("Drucker einrichten");
    auto* column = new QVBoxLayout(this);

    auto* printerGroup = new QGroupBox("Drucker");
    auto* printerForm = new QFormLayout(printerGroup);
    printers_ = new QComboBox;
    printers_->setObjectName("PrinterBox");
    for (const std::string& queue : AvailablePrinters().queues)
        printers_->addItem(QString::fromStdString(queue), QString::fromStdString(queue));
    printers_->addItem(kPdfPrinterName, QString(kPdfPrinterName));
    const int at = printers_->findData(QString::fromStdString(current.printer));
    // A printer missing from the list (findData gives -1) opens on the PDF printer; the paper
    // signal is not connected yet, so this runs no paper fill.
    printers_->setCurrentIndex(at >= 0 ? at : printers_->findData(QString(kPdfPrinterName)));
    printerForm->addRow("Name:", printers_);
    details_ = new QLabel;
    details_->setObjectName("PrinterDetails");
    details_->setWordWrap(true);
    printerForm->addRow("Beschreibung:", details_);
    column->addWidget(printerGroup);

    auto* paperRow = new QHBoxLayout;
    auto* paperGroup = new QGroupBox("Papier");
    auto* paperForm = new QFormLayout(paperGroup);
    papers_ = new QComboBox;
    papers_->setObjectName("PaperBox");
    paperForm->addRow(QString::fromUtf8("Größe:"), papers_);
    paperRow->addWidget(paperGroup, 1);
    auto* orientation = new QGroupBox("Ausrichtung");
    auto* orientationColumn = new QVBoxLayout(orientation);
    portrait_ = new QRadioButton("Hochformat");
    portrait_->setObjectName("PortraitRadio");
    landscape_ = new QRadioButton("Querformat");
    landscape_->setObjectName("LandscapeRadio");
    (current.landscape ? landscape_ : portrait_)->setChecked(true);
    orientationColumn->addWidget(portrait_);
    orientationColumn->addWidget(landscape_);
    paperRow->addWidget(orientation);
    column->addLayout(paperRow);
    column->addWidget(OkCancelButtons(*this, "Abbrechen"));

    // Only now, since fillPapers writes both details_ and papers_.
    fillPapers(current.paper);
    // Another printer keeps the paper when it has it.
    connect(printers_, &QComboBox::currentIndexChanged, this,
            [this] { fillPapers(papers_->currentData().toString().toStdString()); });
    setMinimumWidth(460);
}

void TPrinterSetupForm::fillPapers(const std::string& key)
{
    // Reads the selection afresh, so when called from the index-changed signal it sees the new
    // printer, while `key` is the paper read before the list is cleared.
    const std::string printer = printers_->currentData().toString().toStdString();
    details_->setText(PrinterDetails(printer));
    papers_->clear();
    for (const QPageSize& paper : PapersOf(printer))
        papers_->addItem(paper.name(), paper.key());
    const QPageSize chosen = PaperOf(printer, key);
    // A paper from PaperOf that is not in the list makes findData return -1, and the first paper
    // is taken instead.
    papers_->setCurrentIndex(std::max(0, papers_->findData(chosen.key())));
}

PrinterChoice TPrinterSetupForm::Chosen() const
{
    PrinterChoice c;
    c.printer = printers_->currentData().toString().toStdString();
    c.paper = papers_->currentData().toString().toStdString();
    c.landscape = landscape_->isChecked();
    return c;
}

bool ChoosePrinter(QtPrinter& printer, QWidget* parent)
{
    TPrinterSetupForm form(printer.Choice(), parent);
    if (form.exec() != QDialog::Accepted)
        return false;
    const PrinterChoice chosen = form.Chosen();
    if (!printer.Use(chosen)) {
        ShowMessage("Der Drucker \"" + chosen.printer + "\" ist nicht mehr vorhanden.", "Fehler", MsgIcon::Error);
        return false;
    }
    // Saves the printer's own Choice rather than `chosen`, so the stored paper is the one the
    // printer really took.
    RememberPrinterChoice(printer.Choice());
    return true;
}

QString PrinterSummary(const QtPrinter& printer)
{
    const PrinterChoice c = printer.Choice();
    // The paper's display name from the page layout, not the key that Choice holds.
    const QString paper = printer.Printer().pageLayout().pageSize().name();
    return QString("Drucker: %1, %2, %3")
        .arg(QString::fromStdString(c.printer), paper, c.landscape ? "Querformat" : "Hochformat");
}

} // namespace tapetra
