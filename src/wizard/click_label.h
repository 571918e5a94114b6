// A label that acts when clicked, such as the caption beside a check box
// that toggles it.
#pragma once

#include <QLabel>

#include <functional>
#include <utility>

namespace tapetra {

class ClickLabel : public QLabel {
public:
    ClickLabel(const QString& text, std::function<void()> onClick) : QLabel(text), onClick_(std::move(onClick))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mousePressEvent(QMouseEvent*) override { onClick_(); }

private:
    std::function<void()> onClick_;
};

} // namespace tapetra
