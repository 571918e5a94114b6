// The tab "Paßbilder": many copies of the picture on one page, with their
// size, spacing, margin and count, a preview of the page, the print button
// and the page saved as a picture.
#include "click_label.h"
#include "image_button.h"
#include "main_form.h"
#include "model_binding.h"
#include "pass_paint_box.h"
#include "platform/printer_setup_form.h"
#include "tab_page.h"

#include "poster/passport_print.h"
#include "poster/pdf_printer.h"
#include "poster/printer_choice.h"
#include "raster/base/user_messages.h"

#include <QCheckBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tapetra {

namespace {

// The German locale makes the box show and accept a comma as the decimal separator, whatever the
// system locale is; Bind then ties the box to the model in both directions.
QDoubleSpinBox* realSpin(const char* name, SpinValue& model, const char* hint)
{
    auto* box = new QDoubleSpinBox;
    box->setObjectName(name);
    box->setLocale(QLocale(QLocale::German, QLocale::Germany));
    box->setMinimumWidth(110);
    box->setToolTip(QString::fromUtf8(hint));
    Bind(box, model);
    return box;
}

QSpinBox* intSpin(const char* name, SpinValue& model)
{
    auto* box = new QSpinBox;
    box->setObjectName(name);
    box->setMinimumWidth(110);
    Bind(box, model);
    return box;
}

} // namespace

QWidget* TMainForm::buildPassportTab()
{
    PassportSheet& p = *passport_;
    auto* page = new TabPage(QString::fromUtf8("Breite, Abstand, Rand festlegen - Und Paßbilder drucken"),
                             "Passbilder drucken...", ":/wizard/images/drucken.svg");
    auto* outer = new QHBoxLayout(page->Content());

    auto* box = new QGroupBox("Passbilder drucken...");
    box->setObjectName("PassBox");
    box->setMaximumWidth(330);
    auto* fields = new QGridLayout(box);
    int row = 0;
    // Each call puts the label in column 0 and the widget in column 1 of the current row, then
    // advances row, so the fields appear in the order of the calls.
    auto add = [&](const QString& label, QWidget* w) {
        fields->addWidget(new QLabel(label), row, 0);
        fields->addWidget(w, row++, 1);
    };
    // Both size hints speak of the width, as they always have.
    add(QString::fromUtf8("Breite in mm:"), realSpin("Breit3ED", p.Breit3ED, "Legt die Breite der Bilder in Blättern fest"));
    add(QString::fromUtf8("Höhe in mm:"), realSpin("Hoch3Ed", p.Hoch3Ed, "Legt die Breite der Bilder in Blättern fest"));
    add("Abstand:", realSpin("SpaceED", p.SpaceED, "Legt den Abstand zwischen den Bildern in Blättern fest"));
    add("Rand:", realSpin("Rand3ED", p.Rand3ED, "Legt die Breite des Randes in Blättern fest"));
    add("Zoom:", realSpin("Zoom3ED", p.Zoom3ED, "Dient der Vergrößerung und Verkleinerung der Vorschau"));

    auto* aspect = new QCheckBox;
    aspect->setObjectName("PassSVherCheck");
    aspect->setToolTip("Passbild wird nicht verzerrt");
    Bind(aspect, p.PassSVherCheck);
    // Clicking the text goes to the sheet's RxLabel40Click rather than toggling the check box
    // through Qt.
    auto* aspectLabel = new ClickLabel(QString::fromUtf8("Seitenverhältnis beibehalten"), [this] {
        passport_->RxLabel40Click();
    });
    aspectLabel->setObjectName("RxLabel40");
    aspectLabel->setToolTip("Passbild wird nicht verzerrt");
    auto* aspectRow = new QHBoxLayout;
    aspectRow->addWidget(aspect);
    aspectRow->addWidget(aspectLabel, 1);
    fields->addLayout(aspectRow, row++, 0, 1, 2);

    auto* complete = new QRadioButton("Komplette Seite");
    complete->setObjectName("CompletePageCheck");
    auto* limited = new QRadioButton("Folgende Anzahl:");
    limited->setObjectName("PassCountCheck");
    // The buttons are listed in the model's index order: index 0 is the complete page, index 1 the
    // limited count.
    Bind({complete, limited}, p.PassWhich);
    fields->addWidget(complete, row++, 0, 1, 2);
    fields->addWidget(limited, row++, 0, 1, 2);
    add("Nebeneinander:", intSpin("HorzPassEd", p.HorzPassEd));
    add("Untereinander:", intSpin("VertPassEd", p.VertPassEd));

    auto* go = new ImageButton(":/wizard/images/drucken.svg", "Startet den Druckvorgang!", 56);
    go->setObjectName("GoBtn2");
    connect(go, &ImageButton::clicked, this, [this] { PassDruckClick(); });
    auto* printer = new QLabel;
    printer->setObjectName("PassPrinterLabel");
    printer->setWordWrap(true);
    // The label joins printerLabels_, the same list the print tab's printer label goes into.
    printerLabels_.push_back(printer);
    auto* goRow = new QHBoxLayout;
    goRow->addWidget(go);
    goRow->addWidget(printer, 1);
    fields->addLayout(goRow, row++, 0, 1, 2);
    // Stretching the empty row after the last field keeps the fields packed at the top of the
    // group box.
    fields->setRowStretch(row, 1);
    outer->addWidget(box);

    // The page as a preview, and as a picture to save.
    auto* views = new QTabWidget;
    views->setObjectName("PassViews");
    passScroll_ = new QScrollArea;
    passScroll_->setObjectName("PassScrollBox");
    passScroll_->setBackgroundRole(QPalette::Dark);
    passScroll_->setToolTip("Zeigt eine Vorschau auf das Resultat");
    // The box keeps references to the sheet and the printer, so both must outlive it.
    passBox_ = new PassPaintBox(p, *printer_);
    passScroll_->setWidget(passBox_);
    // The form filters the viewport's events; the viewport, not the scroll area, is the client
    // area whose size passportSizeChanged reads.
    passScroll_->viewport()->installEventFilter(this);
    views->addTab(passScroll_, "Vorschau");

    auto* saving = new QWidget;
    auto* saveLayout = new QVBoxLayout(saving);
    saveLayout->addWidget(new QLabel(QString::fromUtf8("Qualität in DPI:")));
    auto* quality = intSpin("PassQualEd", p.PassQualEd);
    quality->setMaximumWidth(160);
    saveLayout->addWidget(quality);
    auto* save = new QPushButton("Bild Speichern...");
    save->setObjectName("PassPicSaveBtn");
    save->setToolTip("Speichert die aktuelle Seite als Bilddatei ab");
    save->setMaximumWidth(160);
    connect(save, &QPushButton::clicked, this, [this] { PassPicSaveBtnClick(); });
    saveLayout->addWidget(save);
    saveLayout->addStretch(1);
    views->addTab(saving, "Als Bild speichern");
    outer->addWidget(views, 1);
    return page;
}

void TMainForm::passportSizeChanged()
{
    // Size changes can arrive before buildPassportTab has created the scroll box, hence the null
    // check.
    if (passScroll_) {
        const QSize client = passScroll_->viewport()->size();
        passport_->FormSizeChanged(client.width(), client.height());
    }
}

// A PDF printer gets a file name first; an empty name, or no AskPassPdfFileName callback, returns
// before anything is printed.
void TMainForm::PassDruckClick()
{
    PrintTarget* target = printer_.get();
    // pdf owns the PdfPrinter until the method ends, so target stays valid through PrintPassport.
    std::unique_ptr<PdfPrinter> pdf;
    QString file;
    if (printer_->IsPdfPrinter()) {
        file = AskPassPdfFileName ? AskPassPdfFileName(suggestedPdfPath(PassportPdfName(pictureFile_.toStdString())))
                                  : QString();
        if (file.isEmpty())
            return;
        // The PDF pages take their geometry from the chosen printer's quantities.
        pdf = std::make_unique<PdfPrinter>(QFile::encodeName(file).toStdString(), printer_->Quantities());
        target = pdf.get();
    }
    SetProSatus(0);
    const PassPrintResult r =
        PrintPassport(MakePassportPlan(*passport_, layout_->RenderOwn()), *target, [this](int p) { SetProSatus(p); });
    if (!r.job.ok) {
        ShowStatus("Die Passbilder wurden nicht gedruckt.");
        ShowMessage(r.job.error, "Fehler", MsgIcon::Error);
    } else if (pdf) {
        ShowStatus(QString("Passbilder gespeichert in %1").arg(QDir::toNativeSeparators(file)));
    } else {
        ShowStatus(QString("Passbilder an den Drucker \"%1\" gesendet")
                       .arg(QString::fromStdString(printer_->Choice().printer)));
    }
}

void TMainForm::PassPicSaveBtnClick()
{
    // With no AskSheetFileName callback or an empty answer, nothing is saved.
    const QString file = AskSheetFileName ? AskSheetFileName() : QString();
    if (file.isEmpty())
        return;
    // The DPI value is truncated toward zero by the cast, so 299.9 becomes 299.
    SavePassPageImage(MakePassportPlan(*passport_, layout_->RenderOwn()), printer_->Quantities(),
                      static_cast<int>(passport_->PassQualEd.Value()), QFile::encodeName(file).toStdString(),
                      [this](int p) { SetProSatus(p); });
}

} // namespace tapetra
