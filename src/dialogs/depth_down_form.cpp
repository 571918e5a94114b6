/*
 * Builds the dialog for lowering colour depth and keeps its buttons in step with a
 * DepthDownFormRules object, which holds the actual choices. Every click is passed to the rules
 * first. Palette clicks then call ShowRules, which re-reads from the rules which buttons are
 * enabled and checked. Method clicks and the check box only update the rules. Settings returns the
 * state of the rules, not of the widgets.
 */
#include "depth_down_form.h"

#include "platform/dialog_buttons.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace tapetra {

namespace {
// The text is decoded as UTF-8 so that umlauts in the labels survive.
QRadioButton* Radio(const char* name, const char* text, QVBoxLayout* into)
{
    auto* b = new QRadioButton(QString::fromUtf8(text));
    b->setObjectName(name);
    into->addWidget(b);
    return b;
}
} // namespace

TDepthDownForm::TDepthDownForm(int n, QWidget* parent) : QDialog(parent), rules_(n)
{
    setObjectName("DepthDownForm");
    setWindowTitle("Farbtiefe verkleinern...");
    auto* column = new QVBoxLayout(this);

    auto* palette = new QGroupBox("Palette");
    auto* paletteColumn = new QVBoxLayout(palette);
    optPal_ = Radio("OptPalCheck", "&Optimierte Palette", paletteColumn);
    stdPal_ = Radio("StdPalCheck", "&Standart-Palette", paletteColumn);
    column->addWidget(palette);

    auto* method = new QGroupBox("Methode");
    auto* methodColumn = new QVBoxLayout(method);
    near_ = Radio("NearCheck", "Am besten &passenste Farbe", methodColumn);
    dither_ = Radio("DitherCheck", "&Dithering für Standart-Palette", methodColumn);
    fsErr_ = Radio("FSErrCheck", "&Floyd-Steinberg Fehlerverteilung", methodColumn);
    column->addWidget(method);

    auto* options = new QGroupBox("Optionen");
    auto* optionsColumn = new QVBoxLayout(options);
    winCol_ = new QCheckBox("&Windows Farben einbinden");
    winCol_->setObjectName("WinColCheck");
    optionsColumn->addWidget(winCol_);
    column->addWidget(options);

    auto* buttons = OkCancelButtons(*this, "A&bbrechen");
    // The shared button box's OK button is looked up by its object name and given an accelerator;
    // if no child has that name, the default text stays.
    if (auto* ok = buttons->findChild<QPushButton*>("OKBtn"))
        ok->setText("&OK");
    column->addWidget(buttons);
    // This runs before the connections are made, so setting the first check states fires no
    // handlers.
    ShowRules();

    connect(optPal_, &QRadioButton::clicked, this, [this] {
        rules_.ChoosePalette(true);
        ShowRules();
    });
    connect(stdPal_, &QRadioButton::clicked, this, [this] {
        rules_.ChoosePalette(false);
        ShowRules();
    });
    connect(near_, &QRadioButton::clicked, this, [this] { rules_.ChooseMethod(DepthMethod::Nearest); });
    connect(dither_, &QRadioButton::clicked, this, [this] { rules_.ChooseMethod(DepthMethod::Ordered); });
    connect(fsErr_, &QRadioButton::clicked, this, [this] { rules_.ChooseMethod(DepthMethod::FloydSteinberg); });
    connect(winCol_, &QCheckBox::toggled, this, [this](bool on) { rules_.SetWindowsColours(on); });
}

// The buttons show the rules: which are enabled and which are chosen.
void TDepthDownForm::ShowRules()
{
    optPal_->setEnabled(rules_.PaletteEnabled());
    stdPal_->setEnabled(rules_.PaletteEnabled());
    dither_->setEnabled(rules_.DitherEnabled());
    winCol_->setEnabled(rules_.WindowsColoursEnabled());
    (rules_.Optimized() ? optPal_ : stdPal_)->setChecked(true);
    switch (rules_.Method()) {
    case DepthMethod::Nearest: near_->setChecked(true); break;
    case DepthMethod::Ordered: dither_->setChecked(true); break;
    case DepthMethod::FloydSteinberg: fsErr_->setChecked(true); break;
    }
    // Blocks toggled while syncing the check box, so writing the rules' value back does not call
    // SetWindowsColours again.
    const QSignalBlocker block(winCol_);
    winCol_->setChecked(rules_.WindowsColours());
}

} // namespace tapetra
