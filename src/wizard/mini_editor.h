// The picture editor as far as it goes yet: a window that shows the picture
// handed to it and gives it back when it closes.
#pragma once

#include "raster/picture/tdib.h"

#include <QDialog>

namespace tapetra {

class MiniEditor : public QDialog {
    Q_OBJECT
public:
    MiniEditor(TDib picture, QWidget* parent = nullptr);
    // The document's picture; the editor no longer holds it afterwards.
    TDib TakePicture();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TDib picture_;
};

} // namespace tapetra
