/*
 * Both button images are drawn once from the same SVG at construction, and mouse events switch
 * between them. A press shows the pressed image, and moving while pressed shows it only while the
 * pointer is inside the widget. A release clears the pressed state and emits clicked only if the
 * press began here and the pointer is still inside.
 */
#include "image_button.h"

#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>

namespace tapetra {

namespace {

QPixmap buttonImage(const QString& image, int size, bool sunk)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QSvgRenderer svg(image);
    // The pressed image is drawn two pixels right and down, at size - 2 either way, so both images
    // fit the same square. For example, size 32 renders 30 by 30 at (0,0) or at (2,2).
    const int shift = sunk ? 2 : 0;
    svg.render(&p, QRectF(shift, shift, size - 2, size - 2));
    if (sunk) {
        // SourceAtop darkens only where the SVG drew, so the transparent corners stay transparent.
        p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        p.fillRect(pixmap.rect(), QColor(0, 0, 0, 70));
    }
    return pixmap;
}

} // namespace

ImageButton::ImageButton(const QString& image, const QString& hint, int size, QWidget* parent)
    : QWidget(parent), normal_(buttonImage(image, size, false)), pressedImage_(buttonImage(image, size, true))
{
    setToolTip(hint);
    setFixedSize(size, size);
    setCursor(Qt::PointingHandCursor);
}

void ImageButton::showImage(bool pressedImage)
{
    if (showPressed_ != pressedImage) {
        showPressed_ = pressedImage;
        update();
    }
}

void ImageButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawPixmap(0, 0, showPressed_ ? pressedImage_ : normal_);
}

void ImageButton::mousePressEvent(QMouseEvent*)
{
    pressed_ = true;
    showImage(true);
}

void ImageButton::mouseMoveEvent(QMouseEvent* event)
{
    if (!pressed_)
        return;
    const QPoint p = event->position().toPoint();
    const bool outside = p.x() < 0 || p.x() >= width() || p.y() < 0 || p.y() >= height();
    showImage(!outside);
}

void ImageButton::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    const bool inside = p.x() >= 0 && p.x() < width() && p.y() >= 0 && p.y() < height();
    const bool click = pressed_ && inside;
    // Before acting: the normal image again and the flag cleared.
    pressed_ = false;
    showImage(false);
    if (click)
        emit clicked();
}

} // namespace tapetra
