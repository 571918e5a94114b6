// The paint boxes of the size and print tabs: the sheet preview, the poster
// at real size with its overview, and the page view of one sheet.
#pragma once

#include "poster/poster_layout.h"

#include <QPoint>
#include <QWidget>

class QScrollArea;

namespace tapetra {

// VorschauBox: every sheet as a small cell; clicks switch sheets or zoom.
class VorschauBox : public QWidget {
    Q_OBJECT
public:
    VorschauBox(PosterLayout& layout, QWidget* parent = nullptr);
    // Takes the size the layout computed for the preview.
    void SyncSize();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    PosterLayout& layout_;
};

// A paint box in a scroll box that scrolls by dragging: every move adds the
// whole distance from the press point again (the press point stays).
class DragScrollBox : public QWidget {
    Q_OBJECT
public:
    DragScrollBox(QScrollArea& scroll, QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    QScrollArea& scroll_;

private:
    bool dragging_ = false;
    QPoint press_;
};

// PrintPaintBox: the whole picture at the poster's real size on this screen.
class PrintPaintBox : public DragScrollBox {
    Q_OBJECT
public:
    PrintPaintBox(PosterLayout& layout, QScrollArea& scroll, QWidget* parent = nullptr);
    // Sizes the box for the current poster; returns the quality text.
    std::string Refresh();

signals:
    void painted();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PosterLayout& layout_;
};

// OverPaint: the picture fitted into the overview with the visible part of
// the real-size view marked in red; a click scrolls there.
class OverPaint : public QWidget {
    Q_OBJECT
public:
    OverPaint(PosterLayout& layout, QScrollArea& printScroll, QWidget& printBox, QWidget* parent = nullptr);
    void Fit(QSize outer);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QSize fitted(QSize box) const;
    PosterLayout& layout_;
    QScrollArea& printScroll_;
    QWidget& printBox_;
};

// PagePaintBox: one sheet as a page image at QualiED.
class PagePaintBox : public DragScrollBox {
    Q_OBJECT
public:
    PagePaintBox(PosterLayout& layout, QScrollArea& scroll, QWidget* parent = nullptr);
    // Sizes the box and repaints; ignored while the box paints (composing a
    // sheet refreshes the options, which reports a change of the poster).
    void Refresh();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PosterLayout& layout_;
    bool painting_ = false;
};

} // namespace tapetra
