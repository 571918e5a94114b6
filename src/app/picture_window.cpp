/*
 * Draws the held picture scaled to fit the window with its aspect kept, over the window
 * background; without picture bits only the background shows.
 */
#include "picture_window.h"

#include "platform/painter_device.h"
#include "raster/drawdib.h"

#include <QPainter>

namespace tapetra {

PictureWindow::PictureWindow(TDib picture, QWidget* parent) : QWidget(parent), picture_(std::move(picture))
{
    setWindowTitle(QStringLiteral("Tapetra"));
    resize(800, 560);
}

void PictureWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    if (!picture_.Bits)
        return;
    PainterDevice dc(painter, PainterDevice::CapsOf(*this, Technology::Display));
    // Fit the picture into the window, keeping its aspect.
    const int w = DibWidth(picture_), h = DibHeight(picture_);
    // Width first: an 800x560 window and a 4000x2000 picture give dh = 800*2000/4000 = 400, which
    // fits; a square picture would give 800, so height rules and dw = 560.
    int dw = width(), dh = static_cast<int>(static_cast<long long>(width()) * h / w);
    if (dh > height()) {
        dh = height();
        dw = static_cast<int>(static_cast<long long>(height()) * w / h);
    }
    DrawDib(dc, 0, 0, dw, dh, picture_, 0, 0, w, h, true, SRCCOPY, true, nullptr);
}

} // namespace tapetra
