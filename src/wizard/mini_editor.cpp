/*
 * Shows the picture handed to it, scaled to fit the dialog at its own aspect ratio, and gives it
 * back through TakePicture, after which the dialog holds an empty picture.
 */
#include "mini_editor.h"

#include "platform/painter_device.h"
#include "raster/device/drawdib.h"

#include <QPainter>
#include <utility>

namespace tapetra {

MiniEditor::MiniEditor(TDib picture, QWidget* parent) : QDialog(parent), picture_(std::move(picture))
{
    setObjectName("TDIBMainForm");
    setWindowTitle("Pinselwerk - NONAME");
    resize(900, 640);
}

TDib MiniEditor::TakePicture() { return std::exchange(picture_, TDib{}); }

void MiniEditor::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Dark));
    if (!picture_.Bits)
        return;
    PainterDevice dc(painter, PainterDevice::CapsOf(*this, Technology::Display));
    const int w = DibWidth(picture_), h = DibHeight(picture_);
    // Full width first, then full height when that is too tall; e.g. a 900 x 640 dialog and a 1000
    // x 500 picture give 900 x 450.
    int dw = width(), dh = static_cast<int>(static_cast<long long>(width()) * h / w);
    if (dh > height()) {
        dh = height();
        dw = static_cast<int>(static_cast<long long>(height()) * w / h);
    }
    DrawDib(dc, 0, 0, dw, dh, picture_, 0, 0, w, h, true, SRCCOPY, true, nullptr);
}

} // namespace tapetra
