// Event helpers of the editor's screenshot routines: letting queued events
// run and resting the pointer over a widget.
#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace tapetra::screenshots {

// Lets the queued events (repaints, timers' first rounds) run.
inline void Settle(int rounds = 3)
{
    for (int i = 0; i < rounds; ++i)
        QCoreApplication::processEvents();
}

// The pointer rests over a widget: the status bar shows what it shows then.
inline void Hover(QWidget& widget, QPoint at)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(at), widget.mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&widget, &move);
    Settle();
}

} // namespace tapetra::screenshots
