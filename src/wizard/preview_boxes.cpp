/*
 * Paints the poster views over a shared PosterLayout. Each box gives itself a fixed size derived
 * from layout values, so its scroll area can scroll, and paints through a PainterDevice wrapping a
 * QPainter. DragScrollBox moves its scroll area's bars while the mouse is dragged and is the base
 * of the real-size and page boxes. OverPaint reads the real-size view's bar positions and box size
 * to mark the visible part. The print tab connects bar changes and the print box's painted signal
 * to OverPaint's update.
 */
#include "preview_boxes.h"

#include "platform/painter_device.h"
#include "poster/preview.h"
#include "poster/sheet_composition.h"
#include "poster/sheet_export.h"
#include "raster/device/drawdib.h"
#include "raster/picture/rounding.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace tapetra {

namespace {

int screenDpiX(const QWidget& w) { return w.logicalDpiX(); }
int screenDpiY(const QWidget& w) { return w.logicalDpiY(); }

// The rectangle a paint event asks for: nothing outside it is drawn.
Rect exposed(const QPaintEvent& event)
{
    const QRect r = event.rect();
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

} // namespace

VorschauBox::VorschauBox(PosterLayout& layout, QWidget* parent) : QWidget(parent), layout_(layout)
{
    setObjectName("VorschauBox");
    SyncSize();
}

void VorschauBox::SyncSize()
{
    // Clamping to 1 keeps a zero or negative preview size from giving the widget an empty fixed
    // size.
    const QSize size(std::max(1, layout_.PreviewWidth), std::max(1, layout_.PreviewHeight));
    if (this->size() != size)
        setFixedSize(size);
    update();
}

void VorschauBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    PainterDevice dc(painter, PainterDevice::CapsOf(*this, Technology::Display));
    PaintPreview(dc, MakePosterPlan(layout_), PreviewBoxOf(layout_));
}

void VorschauBox::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    // Only a left press passes true; every other button passes false.
    VorschauBoxMouseDown(layout_, p.x(), p.y(), event->button() == Qt::LeftButton);
}

DragScrollBox::DragScrollBox(QScrollArea& scroll, QWidget* parent) : QWidget(parent), scroll_(scroll)
{
    setCursor(Qt::OpenHandCursor);
}

void DragScrollBox::mousePressEvent(QMouseEvent* event)
{
    dragging_ = true;
    press_ = event->position().toPoint();
}

void DragScrollBox::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragging_)
        return;
    const QPoint p = event->position().toPoint();
    QScrollBar* h = scroll_.horizontalScrollBar();
    QScrollBar* v = scroll_.verticalScrollBar();
    // The whole distance from the press point, each move again.
    auto limit = [](int value, QScrollBar* bar) {
        // A bar's maximum plus its page step is the full content extent, so values are clamped to
        // that extent minus one. QScrollBar then clamps again to its own maximum in setValue.
        const int range = bar->maximum() + bar->pageStep(); // the scroll box's range
        return std::clamp(value, 0, std::max(0, range - 1));
    };
    // Dragging left scrolls right: with a press at x=100 and a move to x=80, the bar gains 20.
    h->setValue(limit(h->value() + press_.x() - p.x(), h));
    v->setValue(limit(v->value() + press_.y() - p.y(), v));
}

void DragScrollBox::mouseReleaseEvent(QMouseEvent*) { dragging_ = false; }

PrintPaintBox::PrintPaintBox(PosterLayout& layout, QScrollArea& scroll, QWidget* parent)
    : DragScrollBox(scroll, parent), layout_(layout)
{
    setObjectName("PrintPaintBox");
}

std::string PrintPaintBox::Refresh()
{
    const PrinterQuantities q = layout_.Quantities();
    if (q.dpiX > 0 && q.dpiY > 0) {
        // Page size times BreitEd's value, scaled from printer dpi to screen dpi. For example,
        // 4960 × 3 × 96 / 600 = 2380.8, truncated to 2380. With a zero dpi the size is left as it
        // is, but the box still repaints and returns the rating.
        const auto w = static_cast<int>(Trunc(q.PageWidth * layout_.BreitEd.Value() * screenDpiX(*this) / q.dpiX));
        const auto h = static_cast<int>(Trunc(q.PageHeight * layout_.HochEd.Value() * screenDpiY(*this) / q.dpiY));
        const QSize size(std::max(1, w), std::max(1, h));
        if (this->size() != size)
            setFixedSize(size);
    }
    update();
    return layout_.WertungMemo();
}

void PrintPaintBox::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::white);
    const TDib& pic = layout_.Picture;
    if (pic.Bits) {
        PainterDevice dc(painter, PainterDevice::CapsOf(*this, Technology::Display));
        dc.SetClipBox(exposed(*event));
        // The whole picture is stretched over the whole box.
        DrawDib(dc, 0, 0, width(), height(), pic, 0, 0, DibWidth(pic), DibHeight(pic), true, SRCCOPY, true, nullptr);
    }
    // painted is emitted even when there is no picture, so the overview always repaints after this
    // box does.
    emit painted();
}

OverPaint::OverPaint(PosterLayout& layout, QScrollArea& printScroll, QWidget& printBox, QWidget* parent)
    : QWidget(parent), layout_(layout), printScroll_(printScroll), printBox_(printBox)
{
    setObjectName("OverPaint");
    setToolTip(QString::fromUtf8("Zeigt das komplette Bild im Überblick"));
}

QSize OverPaint::fitted(QSize box) const
{
    const int imgW = layout_.ImgW(), imgH = layout_.ImgH();
    if (imgW <= 0 || imgH <= 0)
        return box;
    int w = box.width(), h = box.height();
    // c is the height that matches the full width. If that is too tall, the width is narrowed to
    // match the full height instead. In a 220×220 box, a 400×200 image gives c=110, so 220×110; a
    // 200×400 image gives c=440, so 110×220.
    const int c = w * imgH / imgW;
    if (h < c)
        w = h * imgW / imgH;
    else
        h = c;
    return {std::max(1, w), std::max(1, h)};
}

void OverPaint::Fit(QSize outer)
{
    const QSize size = fitted(outer);
    if (this->size() != size)
        setFixedSize(size);
    update();
}

void OverPaint::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const TDib& pic = layout_.Picture;
    if (!pic.Bits)
        return;
    PainterDevice dc(painter, PainterDevice::CapsOf(*this, Technology::Display));
    dc.SetClipBox(exposed(*event));
    const int W = width(), H = height();
    DrawDib(dc, 0, 0, W, H, pic, 0, 0, DibWidth(pic), DibHeight(pic), true, SRCCOPY, true, nullptr);
    // Clamping the box size to at least 1 keeps the divisions below from dividing by zero.
    const int bw = std::max(1, printBox_.width()), bh = std::max(1, printBox_.height());
    const QScrollBar* hs = printScroll_.horizontalScrollBar();
    const QScrollBar* vs = printScroll_.verticalScrollBar();
    const QSize client = printScroll_.viewport()->size();
    // Scales the scroll offsets and the viewport size by the overview-to-box ratio. With W=200 and
    // a box 2000 wide, a bar value of 500 puts the mark at x=50.
    const QRect visible(W * hs->value() / bw, H * vs->value() / bh, W * client.width() / bw, H * client.height() / bh);
    painter.fillRect(visible, QColor(255, 0, 0));
}

void OverPaint::mousePressEvent(QMouseEvent* event)
{
    const QSize f = fitted(size());
    const QPoint p = event->position().toPoint();
    // This is the reverse of the mark's mapping: a click at x=50 in a 200-wide overview of a
    // 2000-wide box sets the bar to 500, bringing the clicked point to the view's top-left.
    printScroll_.horizontalScrollBar()->setValue(p.x() * printBox_.width() / std::max(1, f.width()));
    printScroll_.verticalScrollBar()->setValue(p.y() * printBox_.height() / std::max(1, f.height()));
    update();
}

PagePaintBox::PagePaintBox(PosterLayout& layout, QScrollArea& scroll, QWidget* parent)
    : DragScrollBox(scroll, parent), layout_(layout)
{
    setObjectName("PagePaintBox");
}

void PagePaintBox::Refresh()
{
    if (painting_)
        return;
    // The box is as large as the page image at the QualiED resolution.
    const Size s = PageImageSize(MakePosterPlan(layout_), layout_.QualiED.Value());
    const QSize size(std::max(1, s.cx), std::max(1, s.cy));
    if (this->size() != size)
        setFixedSize(size);
    update();
}

void PagePaintBox::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::white);
    PainterDevice dc(painter, PainterDevice::CapsOf(*this, Technology::Display));
    dc.SetClipBox(exposed(*event));
    painting_ = true;
    // The page number is truncated from the spin model's value.
    PrintPageScreen(dc, layout_, width(), height(), static_cast<int>(Trunc(layout_.thepageed.Value())));
    painting_ = false;
}

} // namespace tapetra
