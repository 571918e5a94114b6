// The tab "Motiv laden": the loaded picture's preview and facts. The file
// tree, list and favourites arrive with the picture intake.
#include "main_form.h"
#include "tab_page.h"

#include "platform/painter_device.h"
#include "raster/drawdib.h"

#include <QFormLayout>
#include <QPushButton>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace tapetra {

namespace {

// DibPrevPaint: the whole picture fitted into the box from its top-left corner.
class DibPrevPaint : public QWidget {
public:
    DibPrevPaint(PosterLayout& layout, QWidget* parent) : QWidget(parent), layout_(layout)
    {
        setObjectName("DibPrevPaint");
        setToolTip("Zeigt eine Vorschau des geladenen Bildes");
        setMinimumSize(240, 180);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Dark));
        const TDib& pic = layout_.Picture;
        if (!pic.Bits)
            return;
        int w = width(), h = height();
        const int c = w * DibHeight(pic) / DibWidth(pic);
        if (h < c)
            w = h * DibWidth(pic) / DibHeight(pic);
        else
            h = c;
        PainterDevice dc(painter, PainterDevice::CapsOf(*this, Technology::Display));
        DrawDib(dc, 0, 0, w, h, pic, 0, 0, DibWidth(pic), DibHeight(pic), true, SRCCOPY, true, nullptr);
    }

private:
    PosterLayout& layout_;
};

} // namespace

QWidget* TMainForm::buildLoadTab()
{
    auto* page = new TabPage(QString::fromUtf8("Motiv laden - Bild auswählen und Vorschau betrachten"),
                             "Motiv laden...", ":/wizard/images/quelle.svg");
    auto* grid = new QGridLayout(page->Content());
    auto* note = new QLabel(QString::fromUtf8(
        "Hier wählen Sie bald Ordner, Dateien und Favoriten aus. Bis dahin öffnen Sie ein Bild, indem Sie es "
        "beim Start als Parameter angeben."));
    note->setWordWrap(true);
    grid->addWidget(note, 0, 0, 1, 2);
    grid->addWidget(new DibPrevPaint(*layout_, page), 1, 0);
    auto* facts = new QFormLayout;
    breit_ = new QLabel;
    breit_->setObjectName("Breit");
    hoch_ = new QLabel;
    hoch_->setObjectName("Hoch");
    tief_ = new QLabel;
    tief_->setObjectName("Tief");
    facts->addRow("Breite:", breit_);
    facts->addRow(QString::fromUtf8("Höhe:"), hoch_);
    facts->addRow("Farben:", tief_);
    auto* factsBox = new QWidget;
    factsBox->setLayout(facts);
    grid->addWidget(factsBox, 1, 1, Qt::AlignTop);
    grid->setColumnStretch(0, 1);
    grid->setRowStretch(1, 1);
    return page;
}

QWidget* TMainForm::buildRetouchTab()
{
    auto* page = new TabPage("Rand abschneiden und Effekte anwenden - Bildbearbeitung Pinselwerk starten",
                             "Bilder retuschieren...", ":/wizard/images/einrichten.svg");
    auto* layout = new QVBoxLayout(page->Content());
    auto* note = new QLabel(QString::fromUtf8(
        "Die schnelle Retusche (Zuschneiden, Helligkeit, Kontrast, Filter, Effekte) folgt. Mit \"Pinselwerk...\" "
        "öffnen Sie das Bild im Bildbearbeitungsfenster; beim Schließen kommt es hierher zurück."));
    note->setWordWrap(true);
    layout->addWidget(note);
    auto* pinsel = new QPushButton("Pinselwerk...");
    pinsel->setObjectName("PinselBtn");
    connect(pinsel, &QPushButton::clicked, this, [this] { PinselBtnClick(); });
    layout->addWidget(pinsel, 0, Qt::AlignLeft);
    layout->addStretch(1);
    return page;
}

} // namespace tapetra
