/*
 * Builds the frame shared by the wizard tabs: a bold instruction strip on top, and below it a
 * fixed-width side panel with an SVG picture and title, next to a content widget that takes the
 * remaining width. Callers lay out their controls in Content(). MakeComingTab fills it with a
 * centred note, and RenderImage turns an SVG resource into a square pixmap.
 */
#include "tab_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSvgRenderer>
#include <QVBoxLayout>

namespace tapetra {

QPixmap RenderImage(const QString& resource, int size)
{
    // The transparent fill lets the page show through wherever the SVG draws nothing.
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QSvgRenderer(resource).render(&p, QRectF(0, 0, size, size));
    return pixmap;
}

TabPage::TabPage(const QString& instruction, const QString& sideTitle, const QString& sideImage, QWidget* parent)
    : QWidget(parent)
{
    auto* outer = new QVBoxLayout(this);
    // Zero margins and spacing let the strip and the side panel reach the page edges.
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto* header = new QLabel(instruction);
    header->setObjectName("header");
    QFont bold = header->font();
    bold.setBold(true);
    header->setFont(bold);
    header->setContentsMargins(12, 8, 12, 8);
    // The object-name selector limits the gradient and border to this label.
    header->setStyleSheet("QLabel#header { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #fde7e4, "
                          "stop:1 #ffffff); border-bottom: 1px solid #c9b8b4; }");
    outer->addWidget(header);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    outer->addLayout(body, 1);

    auto* side = new QWidget;
    side->setObjectName("side");
    side->setFixedWidth(150);
    // The QLabel rule gives the picture and title labels inside the panel white text.
    side->setStyleSheet("QWidget#side { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #2f4d6b, "
                        "stop:1 #172636); } QLabel { color: white; }");
    auto* sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(10, 16, 10, 16);
    auto* picture = new QLabel;
    picture->setPixmap(RenderImage(sideImage, 96));
    picture->setAlignment(Qt::AlignHCenter);
    auto* title = new QLabel(sideTitle);
    title->setWordWrap(true);
    title->setAlignment(Qt::AlignHCenter);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    // The title is 15 % larger than the label's default font.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.15);
    title->setFont(titleFont);
    sideLayout->addWidget(picture);
    sideLayout->addSpacing(10);
    sideLayout->addWidget(title);
    // The stretch keeps picture and title at the top.
    sideLayout->addStretch(1);
    body->addWidget(side);

    content_ = new QWidget;
    body->addWidget(content_, 1);
}

TabPage* MakeComingTab(const QString& instruction, const QString& sideTitle, const QString& sideImage,
                       const QString& note, QWidget* parent)
{
    auto* page = new TabPage(instruction, sideTitle, sideImage, parent);
    auto* layout = new QVBoxLayout(page->Content());
    auto* label = new QLabel(note);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    label->setObjectName("comingNote");
    layout->addWidget(label);
    return page;
}

} // namespace tapetra
