// The tab "Drucken": the print button, the rendering mode, the poster at
// real size with its quality rating, and the page view of single sheets.
#include "main_form.h"
#include "image_button.h"
#include "model_binding.h"
#include "preview_boxes.h"
#include "tab_page.h"

#include "raster/base/user_messages.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tapetra {

// Builds the print tab. The scroll areas, paint boxes and rating label are stored in the form so
// later refreshes can reach them.
QWidget* TMainForm::buildPrintTab()
{
    PosterLayout& l = *layout_;
    auto* page = new TabPage(QString::fromUtf8("1:1 Vorschau des Posters - Druckqualität prüfen und ausdrucken"),
                             "Poster drucken...", ":/wizard/images/drucken.svg");
    auto* outer = new QVBoxLayout(page->Content());

    auto* top = new QHBoxLayout;
    auto* go = new ImageButton(":/wizard/images/drucken.svg", "Startet den Druckvorgang!", 56);
    go->setObjectName("GoBtn1");
    connect(go, &ImageButton::clicked, this, [this] { PrintBtnClick(); });
    top->addWidget(go);
    auto* setup = new ImageButton(":/wizard/images/einrichten.svg",
                                  "Klicken Sie hier, um einen anderen Drucker oder ein anderes Papierformat zu wählen",
                                  56);
    setup->setObjectName("SetupBtn");
    connect(setup, &ImageButton::clicked, this, [this] { SetupBtnClick(); });
    top->addWidget(setup);
    auto* printer = new QLabel;
    printer->setObjectName("PrinterLabel");
    printer->setWordWrap(true);
    printer->setMaximumWidth(260);
    // The label joins printerLabels_, together with the passport tab's printer label.
    printerLabels_.push_back(printer);
    top->addWidget(printer);
    auto* mode = new QGroupBox("Berechnung");
    auto* modeLayout = new QVBoxLayout(mode);
    auto* own = new QRadioButton("Berechnung komplett im Programm");
    own->setObjectName("RenderOwnCheck");
    auto* driver = new QRadioButton("Berechnung vom Druckertreiber");
    driver->setObjectName("RenderPrinterCheck");
    // The driver button is shown first but bound as {own, driver}, so the model's index 0 is the
    // in-program rendering even though it appears second.
    modeLayout->addWidget(driver);
    modeLayout->addWidget(own);
    Bind({own, driver}, l.RenderMode);
    top->addWidget(mode);
    auto* more = new QPushButton(QString::fromUtf8("&Qualität erhöhen..."));
    more->setObjectName("MoreQualityBtn");
    connect(more, &QPushButton::clicked, this, [] {
        ShowMessage(QString::fromUtf8("Die Erhöhung der Bildqualität kommt mit dem Retusche-Teil des Programms.")
                        .toStdString(),
                    "Hinweis", MsgIcon::Information);
    });
    top->addWidget(more);
    top->addStretch(1);
    outer->addLayout(top);

    auto* views = new QTabWidget;
    views->setObjectName("PrintViews");

    // 1:1 Vorschau with its overview and rating.
    auto* real = new QWidget;
    auto* realGrid = new QGridLayout(real);
    printScroll_ = new QScrollArea;
    printScroll_->setObjectName("PrintScrollBox");
    // The real-size box and the overview keep references to the scroll area and to each other's
    // widgets, so these are created first.
    printBox_ = new PrintPaintBox(l, *printScroll_);
    printScroll_->setWidget(printBox_);
    overScroll_ = new QScrollArea;
    overScroll_->setObjectName("OverScroll");
    // The overview has a fixed 220×220 size with no scroll bars; OverPaint is fitted into it,
    // keeping the picture's aspect ratio.
    overScroll_->setFixedSize(220, 220);
    overScroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    overScroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    overPaint_ = new OverPaint(l, *printScroll_, *printBox_);
    overScroll_->setWidget(overPaint_);
    wertungMemo_ = new QLabel("Bewertung:");
    wertungMemo_->setObjectName("WertungMemo");
    wertungMemo_->setFrameShape(QFrame::StyledPanel);
    wertungMemo_->setWordWrap(true);
    // The real-size view spans three rows of column 0, while the overview and rating sit in column
    // 1. The stretch on row 2 keeps them at the top.
    realGrid->addWidget(printScroll_, 0, 0, 3, 1);
    realGrid->addWidget(overScroll_, 0, 1);
    realGrid->addWidget(wertungMemo_, 1, 1);
    realGrid->setRowStretch(2, 1);
    realGrid->setColumnStretch(0, 1);
    // Moving either bar of the real-size view repaints the overview, so its red mark follows.
    // qOverload selects the update() that takes no arguments.
    for (QScrollBar* bar : {printScroll_->horizontalScrollBar(), printScroll_->verticalScrollBar()})
        connect(bar, &QScrollBar::valueChanged, overPaint_, qOverload<>(&QWidget::update));
    // A repaint of the real-size box, after a resize for example, also repaints the overview,
    // whose mark depends on that box's size.
    connect(printBox_, &PrintPaintBox::painted, overPaint_, qOverload<>(&QWidget::update));
    views->addTab(real, "1:1 Vorschau");

    // Seitenansicht: one sheet as a page image.
    auto* pageView = new QWidget;
    auto* pageGrid = new QGridLayout(pageView);
    pageScroll_ = new QScrollArea;
    pageScroll_->setObjectName("PageScrollBox");
    pageBox_ = new PagePaintBox(l, *pageScroll_);
    pageScroll_->setWidget(pageBox_);
    auto* number = new QSpinBox;
    number->setObjectName("thepageed");
    Bind(number, l.thepageed);
    auto* quality = new QSpinBox;
    quality->setObjectName("QualiED");
    Bind(quality, l.QualiED);
    auto* save = new QPushButton("Bild Speichern...");
    save->setObjectName("PicSaveBtn");
    connect(save, &QPushButton::clicked, this, [this] { PicSaveBtnClick(); });
    auto* controls = new QVBoxLayout;
    controls->addWidget(new QLabel("Seite Nr:"));
    controls->addWidget(number);
    controls->addWidget(new QLabel(QString::fromUtf8("Qualität in DPI:")));
    controls->addWidget(quality);
    controls->addWidget(save);
    controls->addStretch(1);
    pageGrid->addWidget(pageScroll_, 0, 0);
    pageGrid->addLayout(controls, 0, 1);
    pageGrid->setColumnStretch(0, 1);
    views->addTab(pageView, "Seitenansicht");
    outer->addWidget(views, 1);
    return page;
}

} // namespace tapetra
