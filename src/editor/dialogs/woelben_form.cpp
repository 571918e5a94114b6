/*
 * Builds the bulge dialog from a starting WoelbenChoice: a strength spin box in 0.01..10, three
 * mode radio buttons and the shared preview row. Preview sends WoelbenCall(Choice()) to the
 * caller's callback when one was given. Reset puts the strength back to 1.4 and leaves the mode
 * unchanged. Choice reads the mode back from the radios.
 */
#include "woelben_form.h"

#include "preview_buttons.h"

#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tapetra {

TWoelbenForm::TWoelbenForm(const WoelbenChoice& start, std::function<void(const OpCall&)> preview, QWidget* parent)
    : QDialog(parent)
{
    using M = WoelbenChoice::Mode;
    setObjectName("WoelbenForm");
    setWindowTitle("Wölben");
    auto* column = new QVBoxLayout(this);
    auto* settings = new QGroupBox("Einstellungen");
    auto* sColumn = new QVBoxLayout(settings);
    auto* row = new QHBoxLayout;
    stark_ = new QDoubleSpinBox;
    stark_->setObjectName("StarkED2");
    // The range is set before the value, so a start strength outside 0.01..10 is clamped into it.
    stark_->setRange(0.01, 10.0);
    stark_->setSingleStep(0.1);
    stark_->setDecimals(2);
    stark_->setValue(start.strength);
    row->addWidget(new QLabel("Stärke:"));
    row->addWidget(stark_);
    row->addStretch(1);
    sColumn->addLayout(row);
    auto* note = new QLabel("Hinweis: Werte größer 1 wölben das Bild nach außen. Werte kleiner 1 wölben das Bild "
                            "nach innen.");
    note->setWordWrap(true);
    sColumn->addWidget(note);
    column->addWidget(settings);

    auto* mode = new QGroupBox("Arbeitsmodus");
    auto* mColumn = new QVBoxLayout(mode);
    auto radio = [&](const char* name, const char* text, bool on) {
        auto* b = new QRadioButton(text);
        b->setObjectName(name);
        b->setChecked(on);
        mColumn->addWidget(b);
        return b;
    };
    // All three radios share the mode group box, so checking one clears the others.
    both_ = radio("BothCheck", "Normal", start.mode == M::Both);
    horz_ = radio("HorzCheck", "Horizontal", start.mode == M::Horizontal);
    vert_ = radio("VertCheck", "Vertikal", start.mode == M::Vertical);
    column->addWidget(mode);

    column->addWidget(PreviewButtons(
        *this, [this, preview] { if (preview) preview(WoelbenCall(Choice())); },
        [this] { stark_->setValue(1.4); }));
}

WoelbenChoice TWoelbenForm::Choice() const
{
    using M = WoelbenChoice::Mode;
    // Both is returned whenever neither Horizontal nor Vertical is checked.
    return {stark_->value(), horz_->isChecked() ? M::Horizontal : vert_->isChecked() ? M::Vertical : M::Both};
}

} // namespace tapetra
