// The tab "Einstellungen": poster and print settings, the paper, and the
// buttons that store, load and reset them.
#include "main_form.h"
#include "image_button.h"
#include "model_binding.h"
#include "tab_page.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tapetra {

namespace {

// Makes a named check box and hands it, with its model value, to Bind.
QCheckBox* check(const char* name, const QString& caption, CheckValue& model)
{
    auto* box = new QCheckBox(caption);
    box->setObjectName(name);
    Bind(box, model);
    return box;
}

// Same for a line edit, at least 150 pixels wide.
QLineEdit* text(const char* name, TextValue& model)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    edit->setMinimumWidth(150);
    Bind(edit, model);
    return edit;
}

} // namespace

QWidget* TMainForm::buildSettingsTab()
{
    // Every control on both inner pages is bound to a value of this layout.
    PosterLayout& l = *layout_;
    auto* page = new TabPage("Einstellungen - Drucker einrichten, Einstellungen verändern und als neuer Standart speichern",
                             "Programm Einstellungen...", ":/wizard/images/einrichten.svg");
    auto* outer = new QVBoxLayout(page->Content());
    // Two inner tabs, poster and print settings, sit under the page's frame.
    auto* pages = new QTabWidget;
    pages->setObjectName("SettingsPages");

    // Poster-Einstellungen: lines, placement, glue margin.
    auto* poster = new QWidget;
    auto* posterGrid = new QGridLayout(poster);
    auto* lines = new QGroupBox("Linien");
    auto* linesLayout = new QVBoxLayout(lines);
    linesLayout->addWidget(check("SchnittCheck", "Schneidelinien", l.SchnittCheck));
    linesLayout->addWidget(check("KlebeCheck", "Klebelinien", l.KlebeCheck));
    linesLayout->addWidget(check("DoppeltCheck", QString::fromUtf8("Doppelte Linienstärke"), l.DoppeltCheck));
    linesLayout->addWidget(check("NoRandLinesCheck", "Keine Linien am Posterrand", l.NoRandLinesCheck));
    auto* place = new QGroupBox("Bild");
    auto* placeLayout = new QVBoxLayout(place);
    placeLayout->addWidget(check("ZentrCheck", "Zentrieren", l.ZentrCheck));
    placeLayout->addWidget(check("UseAllCheck", "Blatt voll nutzen", l.UseAllCheck));
    placeLayout->addWidget(check("NotVerzCheck", "Nicht verzerren", l.NotVerzCheck));
    auto* glue = new QGroupBox("Kleberand");
    auto* glueLayout = new QGridLayout(glue);
    // Each check box spans both grid columns, leaving rows 4 and 5 to the label and spin box
    // pairs.
    glueLayout->addWidget(check("KlrandCheck", "Kleberand", l.KlrandCheck), 0, 0, 1, 2);
    glueLayout->addWidget(check("KlPrintCheck", "Kleberand bedrucken", l.KlPrintCheck), 1, 0, 1, 2);
    glueLayout->addWidget(check("NoKlRCheck", "Kein Kleberand am Posterrand", l.NoKlRCheck), 2, 0, 1, 2);
    glueLayout->addWidget(check("CutHintsCheck", "Hinweise auf Rand drucken", l.CutHintsCheck), 3, 0, 1, 2);
    // These spin boxes hold the glue margin's right and bottom width in percent, as their labels
    // say.
    auto* gx = new QSpinBox;
    gx->setObjectName("KrandxlEd");
    Bind(gx, l.KrandxlEd);
    auto* gy = new QSpinBox;
    gy->setObjectName("KrandylEd");
    Bind(gy, l.KrandylEd);
    glueLayout->addWidget(new QLabel("Kleberand rechts in %:"), 4, 0);
    glueLayout->addWidget(gx, 4, 1);
    glueLayout->addWidget(new QLabel("Kleberand unten in %:"), 5, 0);
    glueLayout->addWidget(gy, 5, 1);
    // Lines and placement stack in column 0, while the glue group spans both rows of column 1.
    posterGrid->addWidget(lines, 0, 0);
    posterGrid->addWidget(place, 1, 0);
    posterGrid->addWidget(glue, 0, 1, 2, 1);
    // The stretch in row 2 keeps the groups at the top when the page grows.
    posterGrid->setRowStretch(2, 1);
    pages->addTab(poster, "Poster-Einstellungen");

    // Druck-Einstellungen: paper, orientation, printer, print order.
    auto* print = new QWidget;
    auto* printGrid = new QGridLayout(print);
    auto* paper = new QGroupBox("Papierformat");
    auto* paperForm = new QGridLayout(paper);
    // Captured by reference, so each paperRow call takes the next row: format 0, top 1, left 2,
    // right 3, bottom 4.
    int row = 0;
    // An extra edit adds a "+" in column 2 and the edit in column 3, as for the right and bottom
    // margins.
    auto paperRow = [&](const QString& label, QLineEdit* edit, QLineEdit* extra = nullptr) {
        paperForm->addWidget(new QLabel(label), row, 0);
        paperForm->addWidget(edit, row, 1);
        if (extra) {
            paperForm->addWidget(new QLabel("+"), row, 2);
            paperForm->addWidget(extra, row, 3);
        }
        ++row;
    };
    paperRow(QString::fromUtf8("Gewähltes Papierformat:"), text("Edit6", l.Edit6));
    paperRow("Rand oben:", text("Edit7", l.Edit7));
    paperRow("Rand links:", text("Edit8", l.Edit8));
    paperRow("Rand rechts:", text("Edit9", l.Edit9), text("Edit1", l.Edit1));
    paperRow("Rand unten:", text("Edit10", l.Edit10), text("Edit2", l.Edit2));
    auto* turn = new QPushButton("Hoch-/Querformat");
    turn->setObjectName("HochQuerBtn");
    turn->setToolTip("Zwischen Hochformat und Querformat wechseln");
    connect(turn, &QPushButton::clicked, this, [this] { HochQuerBtnClick(); });
    auto* setup = new ImageButton(":/wizard/images/einrichten.svg",
                                  "Klicken Sie hier, um einen anderen Drucker oder ein anderes Papierformat zu wählen",
                                  44);
    setup->setObjectName("SetupBtn_");
    connect(setup, &ImageButton::clicked, this, [this] { SetupBtnClick(); });
    auto* paperButtons = new QHBoxLayout;
    paperButtons->addWidget(turn);
    paperButtons->addWidget(setup);
    paperButtons->addWidget(new QLabel(QString::fromUtf8("Drucker einrichten")));
    paperButtons->addStretch(1);
    // The post-increment puts the buttons on row 5 and the printer label on row 6, each spanning
    // all four columns.
    paperForm->addLayout(paperButtons, row++, 0, 1, 4);
    auto* printer = new QLabel;
    printer->setObjectName("PrinterLabel_");
    printer->setWordWrap(true);
    // The label is kept in printerLabels_ so its text can be set after building.
    printerLabels_.push_back(printer);
    paperForm->addWidget(printer, row, 0, 1, 4);

    auto* order = new QGroupBox("Reihenfolge");
    auto* orderLayout = new QVBoxLayout(order);
    auto* rows = new QRadioButton("Zeilenweise von oben nach unten drucken");
    rows->setObjectName("ZeilenWeiseCheck");
    auto* columns = new QRadioButton("Spaltenweise von links nach rechts drucken");
    columns->setObjectName("SpaltenWeiseCheck");
    orderLayout->addWidget(rows);
    orderLayout->addWidget(columns);
    // Both radio buttons sit in one group box, so Qt makes them exclusive; Bind ties the pair to
    // the print order.
    Bind({rows, columns}, l.PrintOrder);
    auto* which = new QGroupBox("Seiten");
    auto* whichLayout = new QVBoxLayout(which);
    auto* all = new QRadioButton("Alle Seiten drucken");
    all->setObjectName("RadioButton3");
    auto* leaveOut = new QRadioButton(QString::fromUtf8("Die \"weggeklickten\" nicht ausdrucken"));
    leaveOut->setObjectName("RadioButton4");
    whichLayout->addWidget(all);
    whichLayout->addWidget(leaveOut);
    // Same for which pages are printed.
    Bind({all, leaveOut}, l.PrintWhich);
    // The paper group spans both rows, beside the order and page groups.
    printGrid->addWidget(paper, 0, 0, 2, 1);
    printGrid->addWidget(order, 0, 1);
    printGrid->addWidget(which, 1, 1);
    printGrid->setRowStretch(2, 1);
    pages->addTab(print, "Druck-Einstellungen");
    // Stretch factor 1 gives the inner pages all spare height and keeps the button bar at the
    // bottom.
    outer->addWidget(pages, 1);

    // The bar below the pages.
    auto* bar = new QHBoxLayout;
    // Adds a named bar button whose click calls the given member function of the window.
    auto button = [&](const char* name, const QString& caption, const QString& hint, void (TMainForm::*slot)()) {
        auto* b = new QPushButton(caption);
        b->setObjectName(name);
        b->setToolTip(hint);
        connect(b, &QPushButton::clicked, this, slot);
        bar->addWidget(b);
    };
    // The & in each caption marks its Alt shortcut letter.
    button("SpeedButton1", "&Speichern", "Speichert die Einstellungen", &TMainForm::SpeedButton1Click);
    button("SpeedButton2", QString::fromUtf8("&Öffnen"), QString::fromUtf8("Öffnet die gespeicherten Einstellungen"),
           &TMainForm::SpeedButton2Click);
    button("SpeedButton3", "&Voreinstellungen", "Setzt die Einstellungen auf die Standartwerte",
           &TMainForm::SpeedButton3Click);
    // The stretch keeps the three buttons at the left.
    bar->addStretch(1);
    outer->addLayout(bar);
    return page;
}

} // namespace tapetra
