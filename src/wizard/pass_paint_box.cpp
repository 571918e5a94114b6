/*
 * Shows the passport preview page. The box takes a fixed size from the sheet's computed preview
 * width and height, clamped to at least 1×1 so a zero or negative value never leaves it empty.
 * Each paint draws the planned page through a PainterDevice wrapped around a QPainter. The number
 * of positions the painter reports is then written back into the sheet.
 */
#include "pass_paint_box.h"

#include "platform/painter_device.h"
#include "poster/passport_preview.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace tapetra {

PassPaintBox::PassPaintBox(PassportSheet& sheet, const QtPrinter& printer, QWidget* parent)
    : QWidget(parent), sheet_(sheet), printer_(printer)
{
    setObjectName("PassPaintBox");
    setToolTip("Zeigt eine Vorschau auf das Resultat");
    SyncSize();
}

void PassPaintBox::SyncSize()
{
    const QSize size(std::max(1, sheet_.PreviewWidth), std::max(1, sheet_.PreviewHeight));
    if (this->size() != size)
        setFixedSize(size);
    update();
}

void PassPaintBox::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // Around the page the scroll box's workspace colour shows.
    painter.fillRect(event->rect(), palette().color(QPalette::Dark));
    PainterDevice dc(painter, PainterDevice::CapsOf(*this, Technology::Display));
    const QRect r = event->rect();
    // QRect::right() is left+width-1, so the right and bottom are built from width and height
    // instead, giving a box whose right and bottom edges lie just outside the exposed area.
    dc.SetClipBox(Rect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()});
    // The rendering mode plays no part in the preview.
    const PassPageCount count =
        PaintPassPreview(dc, MakePassportPlan(sheet_, false), printer_.Quantities(), PassPreviewBoxOf(sheet_));
    // PassCount is updated as a side effect of painting, from the count that PaintPassPreview
    // returns.
    sheet_.PassCount = count.positions;
}

} // namespace tapetra
