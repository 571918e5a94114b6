// The owner-drawn progress panel of the status bar: a navy bar over the
// given percentage of the panel's width.
#pragma once

#include <QWidget>

namespace tapetra {

class ProgressPanel : public QWidget {
    Q_OBJECT
public:
    explicit ProgressPanel(QWidget* parent = nullptr);
    int Percent() const { return percent_; }
    // SetProSatus: a lower value repaints the whole panel, a higher one draws on.
    void SetProSatus(int percent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int barRight(int percent) const;
    int percent_ = 0;
};

} // namespace tapetra
