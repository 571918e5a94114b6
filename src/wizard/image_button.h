// An image button of the wizard: a pair of images of the same size at the
// same place, the normal one shown; pressing shows the pressed one. Dragging
// off the button while pressed shows the normal image again, and releasing
// outside does not click.
#pragma once

#include <QPixmap>
#include <QWidget>

namespace tapetra {

class ImageButton : public QWidget {
    Q_OBJECT
public:
    // `image` is a resource path of an SVG drawn for the button; the pressed
    // image is made from it (sunk by a pixel and darkened).
    ImageButton(const QString& image, const QString& hint, int size, QWidget* parent = nullptr);

    bool Pressed() const { return pressed_; }       // the pressed flag
    bool ShowsPressedImage() const { return showPressed_; }
    QSize sizeHint() const override { return normal_.size() / normal_.devicePixelRatio(); }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void showImage(bool pressedImage);
    QPixmap normal_, pressedImage_;
    bool pressed_ = false;
    bool showPressed_ = false;
};

} // namespace tapetra
