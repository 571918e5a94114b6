/*
 * Draws a navy bar over the clamped percentage of the panel's width; SetProSatus repaints only the
 * strip between the old and new bar ends when the value grows, and the whole panel when it falls.
 */
#include "progress_panel.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace tapetra {

ProgressPanel::ProgressPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName("ProgressPanel");
    setMinimumWidth(120);
}

// Percent 30 on a 200-pixel-wide panel gives 60; values outside 0..100 count as 0 or 100.
int ProgressPanel::barRight(int percent) const { return width() * std::clamp(percent, 0, 100) / 100; }

void ProgressPanel::SetProSatus(int percent)
{
    const int before = percent_;
    percent_ = percent;
    if (percent < before) {
        repaint(); // start over: clear the whole bar
    } else {
        // Draw on: only the new part of the bar.
        const int from = barRight(before);
        // An unchanged value still repaints a strip 1 pixel wide.
        repaint(QRect(from, 0, std::max(1, barRight(percent) - from), height()));
    }
}

void ProgressPanel::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    p.setClipRect(event->rect());
    p.fillRect(rect(), palette().color(QPalette::Window));
    const QColor navy(0, 0, 128);
    p.fillRect(QRect(0, 0, barRight(percent_), height()), navy);
}

} // namespace tapetra
