// The main window: shows the current picture, fitted into the window.
#pragma once

#include "raster/tdib.h"

#include <QWidget>

namespace tapetra {

class PictureWindow : public QWidget {
    Q_OBJECT
public:
    explicit PictureWindow(TDib picture, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TDib picture_;
};

} // namespace tapetra
