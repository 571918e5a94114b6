/*
 * Paints the layout's current picture over a dark background, placed at the box's top-left corner.
 * DrawnSize gets the target rectangle from FitPreview, using the box's width and height and the
 * picture's own dimensions. paintEvent uses that size twice: to skip drawing when there is no
 * picture, and as the destination size for DrawDib.
 */
#include "fit_picture_box.h"

#include "intake/picture_intake.h"

#include "platform/painter_device.h"
#include "poster/poster_layout.h"
#include "raster/device/drawdib.h"

#include <QPainter>

namespace tapetra {

FitPictureBox::FitPictureBox(PosterLayout& layout, const QString& name, const QString& hint, QWidget* parent)
    : QWidget(parent), layout_(layout)
{
    setObjectName(name);
    setToolTip(hint);
    setMinimumSize(200, 150);
}

QSize FitPictureBox::DrawnSize() const
{
    const TDib& pic = layout_.Picture;
    // A picture without bits counts as none loaded, so the size is empty and paintEvent draws
    // nothing.
    if (!pic.Bits)
        return {};
    const FitSize fit = FitPreview(width(), height(), DibWidth(pic), DibHeight(pic));
    return {fit.width, fit.height};
}

void FitPictureBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The part of the box the picture leaves free shows the workspace colour.
    painter.fillRect(rect(), palette().color(QPalette::Dark));
    const TDib& pic = layout_.Picture;
    const QSize size = DrawnSize();
    if (size.isEmpty())
        return;
    PainterDevice dc(painter, PainterDevice::CapsOf(*this, Technology::Display));
    DrawDib(dc, 0, 0, size.width(), size.height(), pic, 0, 0, DibWidth(pic), DibHeight(pic), true, SRCCOPY, true,
            nullptr);
}

} // namespace tapetra
