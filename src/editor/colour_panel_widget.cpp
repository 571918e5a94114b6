/*
 * Shows the editor's colour state and passes on input to it, without keeping any colour state of
 * its own. SwatchSquares paints the foreground and background squares from EditorShell and reports
 * which square the mouse is over. PalPaintBox paints either one swatch per palette colour or,
 * above 256 colours, the shell's colour field, and passes clicks and moves on with their box
 * coordinates. ColourPanelWidget lays these out with the labels and the sample strip. Its Sync
 * methods must be called after the shell's state changes, because nothing here watches for
 * changes.
 */
#include "colour_panel_widget.h"

#include "editor_glyphs.h"

#include "platform/painter_device.h"
#include "raster/device/drawdib.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace tapetra {

namespace {

// GetRValue, GetGValue and GetBValue take the red, green and blue bytes out of a COLORREF.
QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

// Shape1 lies over Shape2, which is offset by 16 pixels right and 14 down.
class SwatchSquares : public QWidget {
public:
    explicit SwatchSquares(EditorShell& shell) : shell_(shell)
    {
        setObjectName("Squares");
        // Wide and high enough for Shape2 at its offset, plus one pixel.
        setFixedSize(kShape2Offset.x + kSwatchSize.cx + 1, kShape2Offset.y + kSwatchSize.cy + 1);
        // Mouse tracking sends move events without a button held, so ShapeMouseMove also sees
        // hovering.
        setMouseTracking(true);
    }
    static QRect Shape1() { return QRect(0, 0, kSwatchSize.cx, kSwatchSize.cy); }
    static QRect Shape2() { return QRect(kShape2Offset.x, kShape2Offset.y, kSwatchSize.cx, kSwatchSize.cy); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setPen(Qt::black);
        p.setBrush(ToQColor(shell_.Shape2Colour()));
        // Shape2 is painted first so that Shape1 covers the overlap. The -1 keeps the one-pixel
        // outline inside each square's rectangle.
        p.drawRect(Shape2().adjusted(0, 0, -1, -1));
        p.setBrush(ToQColor(shell_.Shape1Colour()));
        p.drawRect(Shape1().adjusted(0, 0, -1, -1));
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        if (const int which = hit(e->position().toPoint()))
            shell_.ShapeMouseDown(which);
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        if (const int which = hit(e->position().toPoint()))
            shell_.ShapeMouseMove(which);
    }

private:
    // Shape1 is tested first, so the overlap counts as 1. A 0 means a miss, and then no shell
    // handler is called.
    static int hit(QPoint p) { return Shape1().contains(p) ? 1 : Shape2().contains(p) ? 2 : 0; }
    EditorShell& shell_;
};

// PalPaintBox.
class PalPaintBox : public QWidget {
public:
    explicit PalPaintBox(EditorShell& shell) : shell_(shell)
    {
        setObjectName("PalPaintBox");
        setMouseTracking(true);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter p(this);
        // Clears the exposed area first, so nothing is left behind where no swatch is drawn.
        p.fillRect(event->rect(), palette().color(QPalette::Window));
        const int n = shell_.ColourCount();
        // With more than 256 colours there is no swatch per colour. The colour field image is
        // instead stretched into kFieldRect.
        if (n > 256) {
            PainterDevice dc(p, PainterDevice::CapsOf(*this, Technology::Display));
            const TDib& field = shell_.ColourField();
            DrawDib(dc, kFieldRect.left, kFieldRect.top, kFieldRect.width(), kFieldRect.height(), field, 0, 0,
                    DibWidth(field), DibHeight(field), true, SRCCOPY, false, nullptr);
            return;
        }
        p.setPen(Qt::black);
        const TMDIChild& frame = shell_.Frame();
        for (int k = 0; k < n; ++k) {
            const Rect r = SwatchRect(k);
            // Each swatch k is placed at SwatchRect(k) and filled with the colour the frame shows
            // for index k.
            p.setBrush(ToQColor(frame.ShownColour(k)));
            p.drawRect(QRect(r.left, r.top, r.width(), r.height()));
        }
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        // Any button other than left or right is reported as Middle.
        const MouseButton b = e->button() == Qt::LeftButton    ? MouseButton::Left
                              : e->button() == Qt::RightButton ? MouseButton::Right
                                                               : MouseButton::Middle;
        shell_.PalPaintBoxMouseDown(b, e->position().toPoint().x(), e->position().toPoint().y());
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        // Because tracking is on, moves without a button pressed also reach the shell.
        shell_.PalPaintBoxMouseMove(e->position().toPoint().x(), e->position().toPoint().y());
    }

private:
    EditorShell& shell_;
};

} // namespace

ColourPanelWidget::ColourPanelWidget(EditorShell& shell, QWidget* parent) : QWidget(parent), shell_(shell)
{
    setObjectName("RightSidePanel");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);

    panel2_ = new QWidget;
    panel2_->setObjectName("Panel2");
    auto* upper = new QHBoxLayout(panel2_);
    upper->setContentsMargins(0, 0, 0, 0);
    auto* left = new QVBoxLayout;
    squares_ = new SwatchSquares(shell_);
    left->addWidget(squares_);
    swap_ = new QToolButton;
    swap_->setObjectName("ColorChangeBtn");
    swap_->setAutoRaise(true);
    swap_->setIcon(GlyphIcon(Glyph::Swap));
    swap_->setIconSize(QSize(14, 14));
    swap_->setToolTip("Vorder- und Hintergrundfarbe tauschen");
    connect(swap_, &QToolButton::clicked, this, [this] { shell_.ColorChangeBtnClick(); });
    left->addWidget(swap_, 0, Qt::AlignLeft);
    left->addStretch(1);
    upper->addLayout(left);

    auto* labels = new QVBoxLayout;
    labels->setSpacing(0);
    auto label = [&](const char* name) {
        auto* l = new QLabel;
        l->setObjectName(name);
        labels->addWidget(l);
        return l;
    };
    red_ = label("RedLabel");
    green_ = label("GreenLabel");
    blue_ = label("BlueLabel");
    index_ = label("IndexLabel");
    labels->addStretch(1);
    upper->addLayout(labels);
    sample_ = new QWidget;
    sample_->setObjectName("AColShape");
    sample_->setFixedSize(9, 41);
    sample_->setAutoFillBackground(true);
    QSizePolicy keepPlace = sample_->sizePolicy();
    // Keeps the strip's place in the layout when SyncLabels hides it, so the labels do not shift.
    keepPlace.setRetainSizeWhenHidden(true);
    sample_->setSizePolicy(keepPlace);
    upper->addWidget(sample_, 0, Qt::AlignTop);
    upper->addStretch(1);
    column->addWidget(panel2_);

    scroll_ = new QScrollArea;
    scroll_->setObjectName("PalScrollBox");
    box_ = new PalPaintBox(shell_);
    scroll_->setWidget(box_);
    scroll_->setWidgetResizable(false);
    // The box has a fixed width, so the panel only scrolls vertically.
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setMinimumWidth(52 + 24);
    column->addWidget(scroll_, 1);
    SyncColourBox();
    SyncLabels();
}

void ColourPanelWidget::SyncSwatches() { squares_->update(); }

void ColourPanelWidget::SyncLabels()
{
    const ColourLabels& l = shell_.Labels();
    red_->setText(QString::fromStdString(l.red));
    green_->setText(QString::fromStdString(l.green));
    blue_->setText(QString::fromStdString(l.blue));
    index_->setText(QString::fromStdString(l.index));
    QPalette p = sample_->palette();
    p.setColor(QPalette::Window, ToQColor(l.sample));
    sample_->setPalette(p);
    // sampleVisible hides the strip while keeping its space.
    sample_->setVisible(l.sampleVisible);
}

void ColourPanelWidget::SyncColourBox()
{
    const Size s = ColourBoxSize(shell_.ColourCount());
    // A fixed size lets the scroll area scroll when the palette is larger than the visible area.
    box_->setFixedSize(s.cx, s.cy);
    box_->update();
    // The squares are repainted as well, since the shell's colours may have changed with the
    // palette.
    squares_->update();
}

void ColourPanelWidget::SetColourBoxCursor(const QCursor& cursor) { box_->setCursor(cursor); }

} // namespace tapetra
