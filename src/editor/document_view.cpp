/*
 * Connects a Qt scroll area to the frame's ScrollBox1 state, which keeps scroll positions and
 * ranges in device pixels, and converts between those and Qt's logical pixels. Size changes go to
 * the frame through reportSize. SyncFromFrame then copies the frame's ranges and positions back
 * onto the scroll bars while syncing_ is set, so scrollContentsBy ignores those changes. When the
 * user scrolls, the new positions are written into the frame. Painting sets up a scaled and
 * scrolled transform, has the frame draw the clipped area, then draws the selection and
 * rubber-band overlays; mouse events become paint-box points for the frame's PaintBox1 handlers.
 */
#include "document_view.h"

#include "platform/painter_device.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace tapetra {

namespace {

// Any button other than left, right or middle, including side buttons, maps to None.
MouseButton ButtonOf(Qt::MouseButton b)
{
    switch (b) {
    case Qt::LeftButton: return MouseButton::Left;
    case Qt::RightButton: return MouseButton::Right;
    case Qt::MiddleButton: return MouseButton::Middle;
    default: return MouseButton::None;
    }
}

int ShiftOf(Qt::KeyboardModifiers m)
{
    // Each Qt modifier sets its own flag, so Shift plus Ctrl gives kShiftKey | kCtrlKey; Meta and
    // keypad modifiers are dropped.
    return (m & Qt::ShiftModifier ? kShiftKey : 0) | (m & Qt::AltModifier ? kAltKey : 0) |
           (m & Qt::ControlModifier ? kCtrlKey : 0);
}

} // namespace

DocumentView::DocumentView(TMDIChild& frame, QWidget* parent) : QAbstractScrollArea(parent), frame_(frame)
{
    setObjectName("ScrollBox1");
    viewport()->setObjectName("PaintBox1");
    // Mouse tracking delivers mouseMoveEvent with no button held, so the frame sees hover moves
    // too.
    viewport()->setMouseTracking(true);
    // Qt does not erase an opaque viewport, so paintEvent must fill every exposed rectangle
    // itself.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setFrameShape(QFrame::StyledPanel);
    // The editor's work space colour around the picture (clAppWorkSpace).
    QPalette p = viewport()->palette();
    p.setColor(QPalette::Window, QColor(128, 128, 128));
    viewport()->setPalette(p);
    // With tracking on, every drag step of a bar reaches scrollContentsBy, not just the release.
    for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()})
        bar->setTracking(true);
}

qreal DocumentView::Ratio() const { return viewport()->devicePixelRatioF(); }

Point DocumentView::ToPaintBox(const QPointF& v) const
{
    const qreal r = Ratio();
    // Scale, floor, then add the scroll offset; e.g. ratio 1.5, point (10.4, 3), posX 100, posY 0
    // gives (floor(15.6) + 100, floor(4.5)) = (115, 4).
    return {static_cast<int>(std::floor(v.x() * r)) + frame_.ScrollBox1.posX,
            static_cast<int>(std::floor(v.y() * r)) + frame_.ScrollBox1.posY};
}

QPointF DocumentView::ToViewport(Point p) const
{
    const qreal r = Ratio();
    // The inverse without rounding, so at ratios other than 1 the result can be fractional.
    return {(p.x - frame_.ScrollBox1.posX) / r, (p.y - frame_.ScrollBox1.posY) / r};
}

bool DocumentView::insidePaintBox(Point p) const
{
    // Half-open test: x in [0, rangeX) and y in [0, rangeY).
    return p.x >= 0 && p.y >= 0 && p.x < frame_.ScrollBox1.rangeX && p.y < frame_.ScrollBox1.rangeY;
}

void DocumentView::reportSize()
{
    const qreal r = Ratio();
    // Both the outer widget size and the viewport's client size go to the frame, each scaled to
    // device pixels and truncated.
    frame_.ScrollBox1.SetSize(static_cast<int>(width() * r), static_cast<int>(height() * r),
                              static_cast<int>(viewport()->width() * r), static_cast<int>(viewport()->height() * r));
}

void DocumentView::SyncFromFrame()
{
    // Without the flag, setRange and setValue below would call scrollContentsBy, and the frame
    // would get its positions back rounded through logical pixels.
    syncing_ = true;
    const qreal r = Ratio();
    const ScrollBox& box = frame_.ScrollBox1;
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    // Ranges are in logical pixels, rounded up so the last device pixels stay reachable; e.g. MaxX
    // 301 at ratio 2 gives a maximum of 151.
    h->setRange(0, static_cast<int>(std::ceil(box.MaxX() / r)));
    v->setRange(0, static_cast<int>(std::ceil(box.MaxY() / r)));
    h->setPageStep(viewport()->width());
    v->setPageStep(viewport()->height());
    h->setSingleStep(16);
    v->setSingleStep(16);
    h->setValue(static_cast<int>(std::lround(box.posX / r)));
    v->setValue(static_cast<int>(std::lround(box.posY / r)));
    syncing_ = false;
    viewport()->update();
}

void DocumentView::RepaintPaintBox(const std::optional<Rect>& r)
{
    if (!r) {
        viewport()->update();
        return;
    }
    const QPointF a = ToViewport({r->left, r->top}), b = ToViewport({r->right, r->bottom});
    // toAlignedRect covers fractional edges, and the one-pixel margin catches rounding at
    // fractional ratios.
    viewport()->update(QRectF(a, b).toAlignedRect().adjusted(-1, -1, 1, 1));
}

void DocumentView::SetPaintBoxCursor(const QCursor& cursor) { viewport()->setCursor(cursor); }

void DocumentView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // Report first, then sync: the scroll bars are set from ranges the frame derives after the
    // size is reported.
    reportSize();
    SyncFromFrame();
}

bool DocumentView::viewportEvent(QEvent* event)
{
    // The scroll bars came or went, or the window moved to a screen of
    // another pixel density: the client size in device pixels changed.
    if (event->type() == QEvent::Resize) {
        reportSize();
        SyncFromFrame();
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void DocumentView::scrollContentsBy(int dx, int dy)
{
    // A scroll that SyncFromFrame caused already matches the frame.
    if (syncing_)
        return;
    // The user moved a scroll bar: the frame's positions follow, and only
    // the strip that scrolled in is drawn anew.
    const qreal r = Ratio();
    const int oldX = frame_.ScrollBox1.posX, oldY = frame_.ScrollBox1.posY;
    frame_.ScrollBox1.SetPosX(static_cast<int>(std::lround(horizontalScrollBar()->value() * r)));
    frame_.ScrollBox1.SetPosY(static_cast<int>(std::lround(verticalScrollBar()->value() * r)));
    // The fast blit is used only at ratio 1 and only when the frame moved exactly as far as the
    // bars; e.g. a bar going from 0 to 16 gives dx -16 and posX must rise by 16. A clamped
    // position, or any other ratio, repaints the whole viewport.
    if (r == 1.0 && frame_.ScrollBox1.posX - oldX == -dx && frame_.ScrollBox1.posY - oldY == -dy)
        viewport()->scroll(dx, dy);
    else
        viewport()->update();
}

void DocumentView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    const QRect exposed = event->rect();
    // The viewport is opaque, so the work-space colour is laid down first under whatever the frame
    // draws.
    painter.fillRect(exposed, viewport()->palette().color(QPalette::Window));
    const qreal r = Ratio();
    const ScrollBox& box = frame_.ScrollBox1;
    // Paint-box coordinates from here on: device pixels, scrolled.
    painter.scale(1 / r, 1 / r);
    painter.translate(-box.posX, -box.posY);
    // Left and top are floored, right and bottom taken as exclusive edges rounded up, so every
    // partly exposed device pixel is drawn; e.g. exposed x 10 to 19 at ratio 1.5 gives 15 to 30
    // before the scroll offset.
    const Rect clip{static_cast<int>(std::floor(exposed.left() * r)) + box.posX,
                    static_cast<int>(std::floor(exposed.top() * r)) + box.posY,
                    static_cast<int>(std::ceil((exposed.right() + 1) * r)) + box.posX,
                    static_cast<int>(std::ceil((exposed.bottom() + 1) * r)) + box.posY};
    DeviceCaps caps = PainterDevice::CapsOf(*viewport(), Technology::Display);
    PainterDevice dc(painter, caps);
    dc.SetClipBox(clip);
    frame_.DrawView(dc);
    // The clip is cleared before the overlays, which draw through the QPainter directly.
    dc.SetClipBox(std::nullopt);
    drawOverlays(painter, QRect(clip.left, clip.top, clip.width(), clip.height()));
}

void DocumentView::drawOverlays(QPainter& painter, const QRect& exposed) const
{
    const Zoom z = frame_.CurrentZoom();
    // The selection outline in its current phase, where it was exposed.
    if (frame_.HasSelection && !frame_.MouseIsDown) {
        const int phase = frame_.AntPhase;
        // The points come in scan order: a point found while scanning row r
        // lies on row r or r + 1. Points wholly above the exposed rows are
        // skipped by a binary search, and the walk stops below them.
        const int firstRow = z.num >= 2 ? exposed.top() / z.num : exposed.top() * z.den;
        const int lastRow = z.num >= 2 ? exposed.bottom() / z.num : (exposed.bottom() + 1) * z.den;
        const auto& points = frame_.SelPoints;
        // The binary search relies on the scan order putting every point with y below firstRow - 2
        // before the rest; the two-row margin takes in points stored a row off their scan row.
        auto from = std::partition_point(points.begin(), points.end(),
                                         [&](const Point& p) { return p.y < firstRow - 2; });
        for (auto it = from; it != points.end(); ++it) {
            const Point& p = *it;
            if (p.y > lastRow + 1)
                break;
            if (z.num >= 2) {
                const QRect cell(z.ToPaintBox(p.x), z.ToPaintBox(p.y), z.num, z.num);
                if (!cell.intersects(exposed))
                    continue;
                // Marching ants: 5-pixel squares alternate, shifted diagonally by the phase; e.g.
                // point (7, 2) at phase 0 gives 1 + 0, odd, white, and point (1, 1) at phase 3
                // gives 0 + 0, black.
                const bool white = ((p.x + phase) / 5 + (p.y + phase) / 5) % 2 != 0;
                painter.fillRect(cell, white ? Qt::white : Qt::black);
            } else {
                // When zoomed out the pattern runs on device pixels and the phase shifts only x;
                // several picture points can land on one device pixel, and the last one drawn
                // shows.
                const int sx = p.x / z.den, sy = p.y / z.den;
                if (!exposed.contains(sx, sy))
                    continue;
                const bool white = ((sx + phase) / 5 + sy / 5) % 2 != 0;
                painter.fillRect(QRect(sx, sy, 1, 1), white ? Qt::white : Qt::black);
            }
        }
    }
    // The free-hand outline being drawn, XOR with a white pen.
    if (frame_.DragMode == kDragFreeSelect && frame_.MouseIsDown && frame_.FreePoly.size() > 1) {
        painter.save();
        // XOR keeps the line visible over light and dark pixels alike; pen width 0 is one device
        // pixel wide whatever the scale.
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        painter.setPen(QPen(Qt::white, 0));
        QPolygon outline;
        for (const Point& p : frame_.FreePoly)
            outline << QPoint(p.x, p.y);
        painter.drawPolyline(outline);
        painter.restore();
    }
    // The rubber band, XOR with a white pen.
    if (const auto& band = frame_.Band) {
        painter.save();
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        painter.setPen(QPen(Qt::white, 0));
        painter.setBrush(Qt::NoBrush);
        // Clipped to the paint box so the band never marks the work space around the picture.
        painter.setClipRect(QRect(0, 0, frame_.ScrollBox1.rangeX, frame_.ScrollBox1.rangeY));
        const QPoint a(band->from.x, band->from.y), b(band->to.x, band->to.y);
        switch (band->kind) {
        case RubberBand::Kind::Line: painter.drawLine(a, b); break;
        // A 1-pixel stroke of a QRect reaches one pixel past its right and bottom; shrinking by
        // one makes the outline end on the band's corner pixels.
        case RubberBand::Kind::Rectangle: painter.drawRect(QRect(a, b).normalized().adjusted(0, 0, -1, -1)); break;
        case RubberBand::Kind::Ellipse: painter.drawEllipse(QRect(a, b - QPoint(1, 1)).normalized()); break;
        case RubberBand::Kind::Cross:
            // An X reaching 10 pixels each way from the band's end point; from is not used.
            painter.drawLine(b - QPoint(10, 10), b + QPoint(10, 10));
            painter.drawLine(b + QPoint(10, -10), b + QPoint(-10, 10));
            break;
        }
        painter.restore();
    }
}

MouseInput DocumentView::input(const QMouseEvent* event, MouseButton button) const
{
    const Point p = ToPaintBox(event->position());
    return {button, ShiftOf(event->modifiers()), p.x, p.y};
}

void DocumentView::mousePressEvent(QMouseEvent* event)
{
    const MouseInput in = input(event, ButtonOf(event->button()));
    // A pasted selection follows the mouse wherever it is; else only presses
    // on the paint box reach it.
    const bool placing = frame_.DragMode == kDragPlace && frame_.MouseIsDown;
    if (!placing && !insidePaintBox(in.At()))
        return;
    // Set once a press is accepted, so later moves and the release reach the frame even outside
    // the box.
    pressedInBox_ = true;
    frame_.PaintBox1MouseDown(in);
}

void DocumentView::mouseMoveEvent(QMouseEvent* event)
{
    const MouseInput in = input(event, MouseButton::None);
    // Held means a drag that started in the box, whether or not the mouse is still inside it.
    const bool held = pressedInBox_ && (event->buttons() != Qt::NoButton);
    if (held || frame_.MouseIsDown || insidePaintBox(in.At())) {
        frame_.PaintBox1MouseMove(in);
    } else {
        // Outside the box and not dragging: cursor 0 is set and the scroll box's own handler runs.
        frame_.SetToolCursor(0);
        frame_.ScrollBox1MouseMove();
        emit scrollBoxMouseMove();
    }
}

void DocumentView::mouseReleaseEvent(QMouseEvent* event)
{
    // A release whose press was not accepted is dropped.
    if (!pressedInBox_)
        return;
    // While other buttons are still down the flag stays set, so releasing one of several buttons
    // keeps the rest forwarded.
    if (event->buttons() == Qt::NoButton)
        pressedInBox_ = false;
    frame_.PaintBox1MouseUp(input(event, ButtonOf(event->button())));
}

} // namespace tapetra
