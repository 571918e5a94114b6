#include "thumbnail_grid.h"

#include "browser/browser_model.h"
#include "browser/grid_paint.h"
#include "platform/painter_device.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace tapetra {

ThumbnailGrid::ThumbnailGrid(const BrowserModel& model, QWidget* parent) : QWidget(parent), model_(model)
{
    setObjectName("PaintBox1");
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Growing by a row repaints only the new row; the window repaints all
    // when the columns change.
    setAttribute(Qt::WA_StaticContents);
}

int ThumbnailGrid::Columns() const { return GridColumns(width()); }

void ThumbnailGrid::RepaintEntry(int k)
{
    const Rect r = CellRect(k, Columns());
    update(QRect(r.left, r.top, r.width(), r.height()));
}

void ThumbnailGrid::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRect area = event->rect();
    // Between and below the cells the scroll box's workspace colour shows.
    painter.fillRect(area, palette().color(QPalette::Dark));
    PainterDevice dc(painter, PainterDevice::CapsOf(*this, Technology::Display));
    PaintGrid(dc, model_.Entries(), model_.Selected(), Columns(),
              {area.left(), area.top(), area.right() + 1, area.bottom() + 1});
}

void ThumbnailGrid::mousePressEvent(QMouseEvent* event)
{
    if (OnMouseDown)
        OnMouseDown(event->position().toPoint());
}

void ThumbnailGrid::mouseDoubleClickEvent(QMouseEvent*)
{
    if (OnDoubleClick)
        OnDoubleClick();
}

void ThumbnailGrid::mouseMoveEvent(QMouseEvent*)
{
    if (OnMouseMove)
        OnMouseMove();
}

} // namespace tapetra
