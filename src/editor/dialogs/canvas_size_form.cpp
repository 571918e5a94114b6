/*
 * A dialog that edits a CanvasChoice. Each change of any spin box or check box copies every widget
 * into choice_ and runs ApplyCanvasCentring. Only left and top are then written back to their spin
 * boxes. The constructor runs the same step once, so choice_ already matches the widgets before
 * the user changes anything.
 */
#include "canvas_size_form.h"

#include "platform/dialog_buttons.h"

#include <QDialogButtonBox>

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tapetra {

namespace {

// The range is set before the value, so the value is clamped to this range and not to Qt's default
// of 0 to 99.
QSpinBox* Spin(const char* name, int lo, int hi, int value)
{
    auto* s = new QSpinBox;
    s->setObjectName(name);
    s->setRange(lo, hi);
    s->setValue(value);
    return s;
}

} // namespace

TCanvasSForm::TCanvasSForm(const CanvasChoice& start, QWidget* parent) : QDialog(parent), choice_(start)
{
    setObjectName("CanvasSForm");
    setWindowTitle("Leinwandgröße ändern");
    auto* column = new QVBoxLayout(this);

    auto* size = new QGroupBox("Größe");
    auto* grid = new QGridLayout(size);
    // Start sizes below 320×200 are raised to the minimum by the spin box, for example a width of
    // 100 becomes 320.
    breit_ = Spin("BreitEdit", 320, 32767, start.width);
    hoch_ = Spin("HochEdit", 200, 32767, start.height);
    grid->addWidget(new QLabel("Neue Breite:"), 0, 0);
    grid->addWidget(breit_, 0, 1);
    grid->addWidget(new QLabel("Neue Höhe:"), 1, 0);
    grid->addWidget(hoch_, 1, 1);
    // The old size is shown only as text and is never read back.
    auto* oldW = new QLabel(QString("Alte Breite: %1").arg(start.oldWidth));
    oldW->setObjectName("OldBreitLabel");
    auto* oldH = new QLabel(QString("Alte Höhe: %1").arg(start.oldHeight));
    oldH->setObjectName("OldHochLabel");
    grid->addWidget(oldW, 0, 2);
    grid->addWidget(oldH, 1, 2);
    column->addWidget(size);

    auto* place = new QGroupBox("Bild Platzierung");
    auto* pgrid = new QGridLayout(place);
    zentH_ = new QCheckBox("Horizontal zentrieren");
    zentH_->setObjectName("ZentHCheck");
    zentH_->setChecked(start.centreH);
    zentV_ = new QCheckBox("Vertikal zentrieren");
    zentV_->setObjectName("ZentVCheck");
    zentV_->setChecked(start.centreV);
    left_ = Spin("LeftEdit", -16000, 16000, start.left);
    top_ = Spin("TopEdit", -16000, 16000, start.top);
    pgrid->addWidget(zentH_, 0, 0, 1, 2);
    pgrid->addWidget(zentV_, 1, 0, 1, 2);
    pgrid->addWidget(new QLabel("Links:"), 2, 0);
    pgrid->addWidget(left_, 2, 1);
    pgrid->addWidget(new QLabel("Oben:"), 3, 0);
    pgrid->addWidget(top_, 3, 1);
    column->addWidget(place);
    column->addWidget(OkCancelButtons(*this, "A&bbrechen"));

    for (QSpinBox* s : {breit_, hoch_, left_, top_})
        connect(s, &QSpinBox::valueChanged, this, [this] { changed(); });
    for (QCheckBox* c : {zentH_, zentV_})
        connect(c, &QCheckBox::toggled, this, [this] { changed(); });
    // Copies the start values, after clamping, into choice_ and applies centring before the dialog
    // is shown.
    changed();
}

void TCanvasSForm::changed()
{
    // Every widget is read on each change, so choice_ always reflects all of them together.
    choice_.width = breit_->value();
    choice_.height = hoch_->value();
    choice_.centreH = zentH_->isChecked();
    choice_.centreV = zentV_->isChecked();
    choice_.left = left_->value();
    choice_.top = top_->value();
    ApplyCanvasCentring(choice_);
    // The blockers stop these setValue calls from calling changed() again. Width and height are
    // not written back.
    const QSignalBlocker b1(left_), b2(top_);
    left_->setValue(choice_.left);
    top_->setValue(choice_.top);
}

} // namespace tapetra
