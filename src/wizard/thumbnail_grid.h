// PaintBox1 of the thumbnail browser: the grid of thumbnails, painted from
// the browser model onto the screen through the drawing device.
#pragma once

#include <QWidget>

#include <functional>

namespace tapetra {

class BrowserModel;

class ThumbnailGrid : public QWidget {
    Q_OBJECT
public:
    explicit ThumbnailGrid(const BrowserModel& model, QWidget* parent = nullptr);
    int Columns() const;
    // Repaints the cell of entry k (0-based).
    void RepaintEntry(int k);

    std::function<void(QPoint)> OnMouseDown;
    std::function<void()> OnDoubleClick;
    std::function<void()> OnMouseMove;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    const BrowserModel& model_;
};

} // namespace tapetra
