// The document frame on screen: the scroll box ScrollBox1 with the paint box
// PaintBox1 inside it. Paint-box coordinates are device pixels, so that a
// zoom of 1:1 shows one picture pixel per device pixel on high-density
// screens too; the widget converts Qt's logical pixels to them and hands
// every mouse event to the frame unchanged. Each paint draws only the
// exposed rectangle through DrawDib; the rubber band and the selection
// outline are drawn over it in the same paint, so nothing flickers.
#pragma once

#include "document/document_frame.h"

#include <QAbstractScrollArea>

#include <optional>

namespace tapetra {

class DocumentView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit DocumentView(TMDIChild& frame, QWidget* parent = nullptr);

    // The frame's paint box size or scroll positions changed: the scroll
    // bars follow.
    void SyncFromFrame();
    // Repaints a paint-box rectangle, or all that shows.
    void RepaintPaintBox(const std::optional<Rect>& paintBoxRect);
    void SetPaintBoxCursor(const QCursor& cursor);
    // Device pixels per logical pixel.
    qreal Ratio() const;
    // A viewport point (logical pixels) as a paint-box point, and back.
    Point ToPaintBox(const QPointF& viewportPoint) const;
    QPointF ToViewport(Point paintBoxPoint) const;

signals:
    // The mouse moved over the scroll box outside the paint box.
    void scrollBoxMouseMove();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void reportSize();
    void drawOverlays(QPainter& painter, const QRect& exposed) const;
    MouseInput input(const QMouseEvent* event, MouseButton button) const;
    bool insidePaintBox(Point p) const;

    TMDIChild& frame_;
    bool syncing_ = false;
    bool pressedInBox_ = false;
};

} // namespace tapetra
