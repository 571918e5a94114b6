// A paint box that shows the wizard's current picture fitted into it from
// its top-left corner (the picture preview of the load tab and the scan view).
#pragma once

#include <QWidget>

namespace tapetra {

class PosterLayout;

class FitPictureBox : public QWidget {
    Q_OBJECT
public:
    FitPictureBox(PosterLayout& layout, const QString& name, const QString& hint, QWidget* parent = nullptr);
    // The rectangle the picture is drawn into, from the top-left corner.
    QSize DrawnSize() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PosterLayout& layout_;
};

} // namespace tapetra
