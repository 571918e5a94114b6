/*
 * Lays out a value dialog from a ValueDialog table. Each control becomes a real spin box, a slider
 * or an integer spin box, stored at the control's index in one of reals_, tracks_ or spins_, with
 * nullptr in the other two. Values and SetValues walk these vectors by index, so the values keep
 * the table's control order. The form keeps a reference to the table, which must outlive it.
 * Adjustment dialogs get reset and preview buttons; the swatch, when the table asks for one,
 * follows the first two sliders.
 */
#include "value_form.h"

#include "operations/hsl.h"

#include <QDoubleSpinBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

namespace tapetra {

TValueForm::TValueForm(const ValueDialog& dialog, const DialogValues& start, EditorWindow::PreviewFn preview,
                       QWidget* parent)
    : QDialog(parent), dialog_(dialog), preview_(std::move(preview))
{
    setObjectName(QString::fromUtf8(dialog.form.data(), static_cast<qsizetype>(dialog.form.size())));
    setWindowTitle(QString::fromUtf8(dialog.caption.data(), static_cast<qsizetype>(dialog.caption.size())));
    auto* column = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    column->addLayout(grid);
    const std::size_t n = dialog.controls.size();
    // All three vectors are sized before the loop, so each control's pointer lands at its own
    // index and the other slots stay null.
    tracks_.assign(n, nullptr);
    spins_.assign(n, nullptr);
    reals_.assign(n, nullptr);
    for (std::size_t i = 0; i < n; ++i) {
        const DialogControl& c = dialog.controls[i];
        auto* label = new QLabel(QString::fromUtf8(c.label.data(), static_cast<qsizetype>(c.label.size())));
        QWidget* control = nullptr;
        const QString name = QString::fromUtf8(c.name.data(), static_cast<qsizetype>(c.name.size()));
        // real is tested before trackBar, so a control marked both becomes a real spin box.
        if (c.real) {
            auto* s = new QDoubleSpinBox;
            s->setDecimals(1);
            s->setRange(c.min, c.max);
            s->setSingleStep(c.step);
            reals_[i] = s;
            control = s;
        } else if (c.trackBar) {
            auto* t = new QSlider(Qt::Horizontal);
            // Integer controls truncate min and max toward zero; for example, a max of 2.7 becomes
            // 2.
            t->setRange(static_cast<int>(c.min), static_cast<int>(c.max));
            t->setMinimumWidth(256);
            tracks_[i] = t;
            control = t;
            // Only slider moves recolour the swatch as they happen; spin boxes do not.
            connect(t, &QSlider::valueChanged, this, [this] { updateSwatch(); });
        } else {
            auto* s = new QSpinBox;
            s->setRange(static_cast<int>(c.min), static_cast<int>(c.max));
            spins_[i] = s;
            control = s;
        }
        control->setObjectName(name);
        label->setBuddy(control);
        grid->addWidget(label, static_cast<int>(i), 0);
        grid->addWidget(control, static_cast<int>(i), 1);
    }
    // The swatch row goes below the last control, at row n.
    if (dialog.swatch) {
        swatch_ = new QFrame;
        swatch_->setObjectName("Shape1");
        swatch_->setFixedSize(48, 24);
        swatch_->setFrameShape(QFrame::Box);
        swatch_->setAutoFillBackground(true);
        grid->addWidget(new QLabel("Farbe:"), static_cast<int>(n), 0);
        grid->addWidget(swatch_, static_cast<int>(n), 1, Qt::AlignLeft);
    }

    auto* buttons = new QHBoxLayout;
    column->addLayout(buttons);
    const bool adjustment = dialog.kind == DialogKind::Adjustment;
    auto* ok = new QPushButton(QString::fromUtf8(dialog.okText.data(), static_cast<qsizetype>(dialog.okText.size())));
    ok->setObjectName(adjustment ? "OkBitBtn1" : "BitBtn1");
    ok->setDefault(true);
    auto* cancel = new QPushButton("A&bbrechen");
    cancel->setObjectName(adjustment ? "CancelBitBtn2" : "BitBtn2");
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    if (adjustment) {
        auto* backset = new QPushButton("&Zurücksetzen");
        backset->setObjectName("BacksetBitBtn3");
        auto* vorschau = new QPushButton("&Vorschau");
        vorschau->setObjectName("VschauBitBtn4");
        buttons->addWidget(backset);
        buttons->addWidget(vorschau);
        connect(backset, &QPushButton::clicked, this, [this] { BacksetBitBtn3Click(); });
        connect(vorschau, &QPushButton::clicked, this, [this] { VschauBitBtn4Click(); });
    }
    // This runs after every control exists, so the start values are clamped into place and the
    // swatch gets its first colour.
    SetValues(start);
}

DialogValues TValueForm::Values() const
{
    DialogValues v(dialog_.controls.size());
    for (std::size_t i = 0; i < v.size(); ++i)
        v[i] = reals_[i] ? reals_[i]->value() : tracks_[i] ? tracks_[i]->value() : spins_[i]->value();
    return v;
}

void TValueForm::SetValues(const DialogValues& values)
{
    // After clamping, the swatch is refreshed explicitly, because a slider emits valueChanged only
    // when its value actually changes.
    const DialogValues v = ClampedValues(dialog_, values);
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (reals_[i])
            reals_[i]->setValue(v[i]);
        else if (tracks_[i])
            tracks_[i]->setValue(static_cast<int>(v[i]));
        else
            spins_[i]->setValue(static_cast<int>(v[i]));
    }
    updateSwatch();
}

// Only the widgets change; nothing reaches the preview until Vorschau is pressed.
void TValueForm::BacksetBitBtn3Click() { SetValues(DefaultValues(dialog_)); }

void TValueForm::VschauBitBtn4Click()
{
    if (preview_)
        preview_(Values());
}

COLORREF TValueForm::SwatchColour() const
{
    // Returns black (0) when there is no swatch or when controls 0 and 1 are not both sliders.
    if (!dialog_.swatch || tracks_.size() < 2 || !tracks_[0] || !tracks_[1])
        return 0;
    const Rgb c = HSLtoRGB(tracks_[0]->value(), tracks_[1]->value(), 128);
    return RGB(c.r, c.g, c.b);
}

void TValueForm::updateSwatch()
{
    if (!swatch_)
        return;
    const COLORREF c = SwatchColour();
    QPalette p = swatch_->palette();
    // GetRValue, GetGValue and GetBValue unpack the COLORREF into a QColor for the frame's Window
    // role. The colour shows because autoFillBackground is on.
    p.setColor(QPalette::Window, QColor(GetRValue(c), GetGValue(c), GetBValue(c)));
    swatch_->setPalette(p);
}

} // namespace tapetra
