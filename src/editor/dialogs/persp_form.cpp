/*
 * Builds the perspective/skew dialog: a slider and a spin box that mirror one strength in
 * -100..100, two radio pairs for direction and mode, and an outline box redrawn from the current
 * choice. Every control change goes through changed(), which reads Choice() from the widgets and
 * hands it to the box. Choice takes the strength from the spin box, so the two controls must stay
 * equal. Preview sends PerspCall(Choice()) to the caller's callback; reset sets the spin box, and
 * through it the slider, to 0.
 */
#include "persp_form.h"

#include "preview_buttons.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPolygon>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tapetra {

// PaintBox1: the picture's new outline.
class OutlineBox : public QWidget {
public:
    // Side of the square box in pixels; it is also passed to PerspOutline so the corners fit the
    // box.
    static constexpr int kSize = 57;
    OutlineBox()
    {
        setObjectName("PaintBox1");
        setFixedSize(kSize, kSize);
    }
    void SetChoice(const PerspChoice& c)
    {
        choice_ = c;
        // update() only schedules a repaint; paintEvent then draws the new outline.
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        QPolygon outline;
        // The corners are joined in the order PerspOutline returns them.
        for (const Point& corner : PerspOutline(choice_, kSize))
            outline << QPoint(corner.x, corner.y);
        p.setPen(Qt::black);
        p.setBrush(QColor(0, 0, 128));
        p.drawPolygon(outline);
    }

private:
    PerspChoice choice_;
};

namespace {

QRadioButton* Radio(const char* name, const char* text, bool on)
{
    auto* b = new QRadioButton(text);
    b->setObjectName(name);
    b->setChecked(on);
    return b;
}

} // namespace

TPerspForm::TPerspForm(const PerspChoice& start, std::function<void(const OpCall&)> preview, QWidget* parent)
    : QDialog(parent)
{
    setObjectName("PerspForm");
    setWindowTitle("Perspektive/Schrägstellen");
    auto* column = new QVBoxLayout(this);
    auto* settings = new QGroupBox("Einstellungen");
    auto* grid = new QGridLayout(settings);
    stark1_ = new QSlider(Qt::Horizontal);
    stark1_->setObjectName("StarkED1");
    stark1_->setRange(-100, 100);
    stark1_->setValue(start.strength);
    stark2_ = new QSpinBox;
    stark2_->setObjectName("StarkEd2");
    stark2_->setRange(-100, 100);
    stark2_->setValue(start.strength);
    grid->addWidget(new QLabel("Stärke:"), 0, 0);
    grid->addWidget(stark1_, 0, 1);
    grid->addWidget(stark2_, 0, 2);
    auto* directions = new QWidget;
    auto* dirColumn = new QVBoxLayout(directions);
    dirColumn->setContentsMargins(0, 0, 0, 0);
    // Each radio pair has its own parent, the directions widget or the mode group box. Qt's
    // auto-exclusivity therefore keeps one button per pair checked.
    horz_ = Radio("HorzCheck", "Horizontal", start.horizontal);
    vert_ = Radio("VertCheck", "Vertikal", !start.horizontal);
    dirColumn->addWidget(horz_);
    dirColumn->addWidget(vert_);
    grid->addWidget(directions, 1, 0, 1, 2);
    box_ = new OutlineBox;
    grid->addWidget(new QLabel("Neuer Umriss:"), 2, 0);
    grid->addWidget(box_, 2, 1, Qt::AlignLeft);
    column->addWidget(settings);

    auto* mode = new QGroupBox("Arbeitsmodus");
    auto* modeColumn = new QVBoxLayout(mode);
    persp_ = Radio("PerspCheck", "Perspektive", start.perspective);
    skew_ = Radio("SkewCheck", "Schrägstellen", !start.perspective);
    modeColumn->addWidget(persp_);
    modeColumn->addWidget(skew_);
    column->addWidget(mode);

    column->addWidget(PreviewButtons(
        *this, [this, preview] { if (preview) preview(PerspCall(Choice())); },
        [this] { stark2_->setValue(0); }));

    // The blocker stops the spin box's valueChanged from feeding back into the slider, so one move
    // calls changed() once rather than bouncing between the two.
    connect(stark1_, &QSlider::valueChanged, this, [this](int v) {
        const QSignalBlocker block(stark2_);
        stark2_->setValue(v);
        changed();
    });
    connect(stark2_, &QSpinBox::valueChanged, this, [this](int v) {
        const QSignalBlocker block(stark1_);
        stark1_->setValue(v);
        changed();
    });
    // toggled fires for both the button turned on and the one turned off, so one click runs
    // changed() twice.
    for (QRadioButton* r : {horz_, vert_, persp_, skew_})
        connect(r, &QRadioButton::toggled, this, [this] { changed(); });
    // The start values were set before any connection existed, so the first outline is drawn here.
    changed();
}

PerspChoice TPerspForm::Choice() const
{
    // vert_ and skew_ are not read; each is the opposite of its partner.
    return {stark2_->value(), horz_->isChecked(), persp_->isChecked()};
}

void TPerspForm::changed() { box_->SetChoice(Choice()); }

} // namespace tapetra
