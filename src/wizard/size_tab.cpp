// The tab "Größe": poster size in sheets and millimetres, and the sheet preview.
#include "click_label.h"
#include "main_form.h"
#include "model_binding.h"
#include "preview_boxes.h"
#include "tab_page.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace tapetra {

namespace {

// A German locale shows decimals with a comma; the default minimum width is 130 pixels.
QDoubleSpinBox* spin(const char* name, SpinValue& model, int width = 130)
{
    auto* box = new QDoubleSpinBox;
    box->setObjectName(name);
    box->setLocale(QLocale(QLocale::German, QLocale::Germany));
    box->setMinimumWidth(width);
    Bind(box, model);
    return box;
}

} // namespace

QWidget* TMainForm::buildSizeTab()
{
    PosterLayout& l = *layout_;
    auto* page = new TabPage(QString::fromUtf8("Breite und Höhe festlegen - Ergebnis in Vorschau betrachten"),
                             QString::fromUtf8("Größe festlegen..."), ":/wizard/images/einrichten.svg");
    auto* outer = new QHBoxLayout(page->Content());

    auto* fields = new QGridLayout;
    int row = 0;
    // Each call puts a label and its control on the next row, so the six fields take rows 0 to 5.
    auto add = [&](const QString& label, QWidget* w) {
        fields->addWidget(new QLabel(label), row, 0);
        fields->addWidget(w, row++, 1);
    };
    add(QString::fromUtf8("Breite in Blättern:"), spin("BreitEd", l.BreitEd));
    add(QString::fromUtf8("Höhe in Blättern:"), spin("HochEd", l.HochEd));
    add(QString::fromUtf8("Erhöhung um:"), spin("IncEd", l.IncEd));
    add(QString::fromUtf8("Breite in mm:"), spin("BreitmmED", l.BreitmmED));
    add(QString::fromUtf8("Höhe in mm:"), spin("HochmmED", l.HochmmED));
    add("Zoom:", spin("ZoomEd", l.ZoomEd));

    // Click mode of the preview: switch sheets or zoom.
    auto* pages = new QToolButton;
    // The two mode buttons share row 6.
    pages->setObjectName("PageBtn0");
    pages->setText("Seiten ein/aus");
    pages->setCheckable(true);
    pages->setChecked(true);
    auto* zoom = new QToolButton;
    zoom->setObjectName("ZoomBtn0");
    zoom->setText(QString::fromUtf8("Vergrößern/Verkleinern"));
    zoom->setCheckable(true);
    // The button group is exclusive, so one mode is checked at a time.
    auto* group = new QButtonGroup(page);
    group->addButton(pages);
    group->addButton(zoom);
    // Only the sheet button's state is passed on; since the group is exclusive, false here means
    // zoom mode.
    connect(pages, &QToolButton::toggled, this, [this](bool on) { layout_->PageBtn0Down = on; });
    fields->addWidget(pages, row, 0);
    fields->addWidget(zoom, row++, 1);

    auto* show = new QCheckBox;
    show->setObjectName("KrShowCheck");
    Bind(show, l.KrShowCheck);
    auto* showRow = new QHBoxLayout;
    showRow->addWidget(show);
    // The label forwards a click to the layout and sits beside the check box it belongs with.
    auto* showLabel = new ClickLabel("Kleberand anzeigen", [this] { layout_->RxLabel25Click(); });
    showLabel->setObjectName("RxLabel25");
    showRow->addWidget(showLabel, 1);
    fields->addLayout(showRow, row++, 0, 1, 2);

    auto* mmBar = new QLabel;
    mmBar->setObjectName("MMBar");
    mmBar->setFrameShape(QFrame::StyledPanel);
    // MMBar's text comes from the layout through Bind.
    Bind(mmBar, l.MMBar);
    fields->addWidget(mmBar, row++, 0, 1, 2);
    // The stretch below the last row keeps the fields at the top.
    fields->setRowStretch(row, 1);

    auto* left = new QWidget;
    left->setLayout(fields);
    // The field column stops at 380 pixels; the preview gets the rest through its stretch of 1.
    left->setMaximumWidth(380);
    outer->addWidget(left);

    previewScroll_ = new QScrollArea;
    previewScroll_->setObjectName("VorschauScrollBox");
    previewScroll_->setBackgroundRole(QPalette::Dark);
    // The preview draws from the same layout that the fields edit.
    preview_ = new VorschauBox(l);
    previewScroll_->setWidget(preview_);
    // The preview follows the size of its scroll box times the zoom.
    previewScroll_->viewport()->installEventFilter(this);
    outer->addWidget(previewScroll_, 1);
    return page;
}

} // namespace tapetra
