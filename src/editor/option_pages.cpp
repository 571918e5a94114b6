/*
 * Builds two tab pages whose list and spin boxes mirror EditorControls entries, looked up by name.
 * User edits go back through the EditorShell, and Sync() copies values, visibility and the active
 * page from the controls into the widgets. Each control name is kept in combos_ or spins_ and also
 * in labels_, which Sync() walks. The syncing_ flag and per-widget signal blockers stop Sync()'s
 * own writes from being sent back as edits.
 */
#include "option_pages.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>

namespace tapetra {

OptionPages::OptionPages(EditorShell& shell, QWidget* parent) : QTabWidget(parent), shell_(shell)
{
    setObjectName("PageControl1");
    // Only this page gets the "Muster laden" button. Sync() uses loadPattern_ without a check, so
    // this page must be built with true before Sync() runs.
    QWidget* options = buildPage({"ZoomBox", "TypBox", "StilBox", "BreitEdit", "TolEdit", "CloneBox", "RetouchBox",
                                  "FillStyleBox", "DirectBox"},
                                 true);
    options->setObjectName("TabSheet1");
    addTab(options, "Optionen");
    QWidget* tip = buildPage({"BrushTypBox", "FormBox", "SizeEdit", "HardEdit", "DensEdit", "OpaCityEdit"}, false);
    tip->setObjectName("TabSheet2");
    addTab(tip, "Pinselspitze");
    // A tab switch made by the user is stored as the controls' activePage. Switches caused by
    // Sync()'s setCurrentIndex are ignored while syncing_ is set.
    connect(this, &QTabWidget::currentChanged, this, [this](int index) {
        if (!syncing_)
            shell_.Controls().activePage = index;
    });
    Sync();
}

QWidget* OptionPages::buildPage(const std::vector<std::string>& controls, bool withPatternButton)
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setVerticalSpacing(4);
    int row = 0;
    EditorControls& c = shell_.Controls();
    for (const std::string& name : controls) {
        QWidget* field = nullptr;
        std::string label;
        // A name is tried as a choice first, then as a spin. Either way the field gets the
        // control's name as its object name.
        if (ChoiceControl* choice = c.FindChoice(name)) {
            auto* box = new QComboBox;
            for (const std::string& e : choice->Entries())
                box->addItem(QString::fromStdString(e));
            // activated fires only on user picks, not on setCurrentIndex, so list boxes need no
            // syncing_ check.
            connect(box, &QComboBox::activated, this, [this, name](int index) { shell_.SetChoice(name, index); });
            combos_[name] = box;
            field = box;
            label = choice->Label();
        } else if (SpinControl* spin = c.FindSpin(name)) {
            auto* box = new QSpinBox;
            box->setRange(spin->Min(), spin->Max());
            // valueChanged also fires on setValue and on setRange clamping, hence the syncing_
            // check on top of Sync()'s blocker.
            connect(box, &QSpinBox::valueChanged, this, [this, name](int value) {
                if (!syncing_)
                    shell_.SetSpin(name, value);
            });
            spins_[name] = box;
            field = box;
            label = spin->Label();
        }
        field->setObjectName(QString::fromStdString(name));
        auto* caption = new QLabel(QString::fromStdString(label));
        // The buddy lets a mnemonic in the label move focus to the field.
        caption->setBuddy(field);
        labels_[name] = caption;
        grid->addWidget(caption, row, 0);
        grid->addWidget(field, row, 1);
        ++row;
    }
    if (withPatternButton) {
        loadPattern_ = new QPushButton("Muster &laden");
        loadPattern_->setObjectName("LoadPattBtn");
        connect(loadPattern_, &QPushButton::clicked, this, &OptionPages::loadPatternClicked);
        grid->addWidget(loadPattern_, row++, 0, 1, 2);
    }
    // Stretch on the row after the last field keeps the fields at the top; column 1 takes the
    // spare width.
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(1, 1);
    return page;
}

void OptionPages::Sync()
{
    syncing_ = true;
    EditorControls& c = shell_.Controls();
    // Each box is refreshed with its signals blocked, and its label is shown or hidden together
    // with it.
    for (auto& [name, box] : combos_) {
        const ChoiceControl* choice = c.FindChoice(name);
        const QSignalBlocker block(box);
        box->setCurrentIndex(choice->Index());
        box->setVisible(choice->visible);
        labels_[name]->setVisible(choice->visible);
    }
    for (auto& [name, box] : spins_) {
        const SpinControl* spin = c.FindSpin(name);
        const QSignalBlocker block(box);
        box->setValue(spin->Value());
        box->setVisible(spin->visible);
        labels_[name]->setVisible(spin->visible);
    }
    loadPattern_->setVisible(c.LoadPattBtnVisible);
    setTabVisible(kBrushTipPage, c.brushPageVisible);
    // While the brush-tip page is hidden, the options page is shown instead of activePage. The
    // stored activePage stays unchanged for when the page returns.
    setCurrentIndex(c.brushPageVisible ? c.activePage : kOptionsPage);
    syncing_ = false;
}

} // namespace tapetra
