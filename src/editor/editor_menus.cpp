// The editor window's menus and tool bars, built from the editor's tables,
// and their enabling after every UpdateMenuItems.
#include "editor_glyphs.h"
#include "main_form.h"

#include <QAction>
#include <QButtonGroup>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

namespace tapetra {

namespace {

// The explicit length is needed because a string_view need not end in a null.
QString Text(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

Glyph GlyphOfTool(ToolButton b)
{
    switch (b) {
    case ToolButton::ZoomBtn: return Glyph::Magnifier;
    case ToolButton::HandBtn: return Glyph::Hand;
    case ToolButton::SelectBtn: return Glyph::SelectRect;
    case ToolButton::FreeSelBtn: return Glyph::FreeSelect;
    case ToolButton::MagicBtn: return Glyph::MagicWand;
    case ToolButton::DropBtn: return Glyph::Dropper;
    case ToolButton::BrushBtn: return Glyph::Brush;
    case ToolButton::CloneBtn: return Glyph::Clone;
    case ToolButton::ReplaceBtn: return Glyph::Replace;
    case ToolButton::RetouchBtn: return Glyph::Retouch;
    case ToolButton::FillBtn: return Glyph::Bucket;
    case ToolButton::TxtBtn: return Glyph::Text;
    case ToolButton::LineBtn: return Glyph::Line;
    case ToolButton::ShapeBtn: return Glyph::Shape;
    }
    // Reached only by a value outside the listed enumerators.
    return Glyph::Magnifier;
}

Glyph GlyphOfCommand(std::string_view name)
{
    if (name == "ToolButton1")
        return Glyph::New;
    if (name == "ToolButton2")
        return Glyph::Open;
    if (name == "SaveSpeedBtn")
        return Glyph::Save;
    if (name == "CutSpeedBtn")
        return Glyph::Cut;
    if (name == "CopySpeedBtn")
        return Glyph::Copy;
    if (name == "PasteSpeedBtn")
        return Glyph::Paste;
    if (name == "UndoItSpeedBtn")
        return Glyph::Undo;
    // Any name not listed above gets the back arrow.
    return Glyph::Back;
}

} // namespace

void TDIBMainForm::buildMenus()
{
    for (const MenuItemSpec& m : MenuTable()) {
        const std::string name(m.name);
        // at throws for a parent not built yet, so the table must list each submenu before
        // anything inside it.
        QMenu* parent = m.parent.empty() ? nullptr : menus_.at(std::string(m.parent));
        if (m.action == MenuAction::Submenu) {
            QMenu* menu = parent ? parent->addMenu(Text(m.caption)) : menuBar()->addMenu(Text(m.caption));
            // Only nested submenus take a separator; the menu bar gets none.
            if (parent && m.separatorBefore)
                parent->insertSeparator(menu->menuAction());
            menu->setObjectName(Text(m.name));
            menu->menuAction()->setStatusTip(Text(m.hint));
            menu->setToolTipsVisible(false);
            menus_[name] = menu;
            continue;
        }
        // Plain items must name a parent in the table, since parent is dereferenced from here on.
        if (m.separatorBefore)
            parent->addSeparator();
        QAction* action = parent->addAction(Text(m.caption));
        action->setObjectName(Text(m.name));
        action->setStatusTip(Text(m.hint));
        if (!m.key.empty())
            action->setShortcut(QKeySequence::fromString(Text(m.key), QKeySequence::PortableText));
        // The name is captured by value and every item is routed to the shell by that name.
        connect(action, &QAction::triggered, this, [this, name] { shell_->MenuItemClick(name); });
        actions_[name] = action;
    }
}

void TDIBMainForm::buildSpeedPanel()
{
    speedPanel_ = addToolBar("SpeedPanel");
    speedPanel_->setObjectName("SpeedPanel");
    speedPanel_->setMovable(false);
    speedPanel_->setIconSize(QSize(22, 22));
    for (const SpeedButtonSpec& b : SpeedPanelTable()) {
        if (b.separatorBefore)
            speedPanel_->addSeparator();
        const std::string name(b.name);
        // The icon is picked by the button's name, and the hint serves as the action text.
        QAction* action = speedPanel_->addAction(GlyphIcon(GlyphOfCommand(b.name)), Text(b.hint));
        action->setStatusTip(Text(b.hint));
        QWidget* button = speedPanel_->widgetForAction(action);
        button->setObjectName(Text(b.name));
        // qobject_cast yields null when the widget is not a button; MenusChanged checks what
        // SpeedButton returns before using it.
        speedButtons_[name] = qobject_cast<QAbstractButton*>(button);
        connect(action, &QAction::triggered, this, [this, name] { shell_->SpeedButtonClick(name); });
    }
}

void TDIBMainForm::buildSpeedBar()
{
    speedBar_ = new QToolBar("SpeedBar1");
    speedBar_->setObjectName("SpeedBar1");
    speedBar_->setMovable(false);
    speedBar_->setOrientation(Qt::Vertical);
    speedBar_->setIconSize(QSize(22, 22));
    addToolBar(Qt::LeftToolBarArea, speedBar_);
    auto* group = new QButtonGroup(speedBar_);
    // An exclusive group keeps one tool checked at a time; parented to the bar, it lives as long
    // as the buttons.
    group->setExclusive(true);
    for (const ToolInfo& t : ToolTable()) {
        auto* button = new QToolButton;
        button->setObjectName(Text(t.name));
        button->setCheckable(true);
        button->setAutoRaise(true);
        button->setIcon(GlyphIcon(GlyphOfTool(t.button)));
        button->setToolTip(Text(t.hint));
        button->setStatusTip(Text(t.hint));
        group->addButton(button);
        speedBar_->addWidget(button);
        toolButtons_[static_cast<std::size_t>(t.button)] = button;
        const ToolButton which = t.button;
        // Every tool button reports its click to the shell's ZoomBtnClick with its own ToolButton
        // value.
        connect(button, &QToolButton::clicked, this, [this, which] { shell_->ZoomBtnClick(which); });
    }
}

void TDIBMainForm::MenusChanged()
{
    // Does nothing until ready_ is set.
    if (!ready_)
        return;
    const MenuState& state = shell_->Menus();
    // An item works when it and every menu above it are enabled.
    auto usable = [&](std::string_view name) {
        // Walks up through each parent until one with an empty parent; e.g. an item whose
        // enclosing submenu is disabled is disabled even when its own state is enabled.
        for (const MenuItemSpec* m = FindMenuSpec(name); m; m = m->parent.empty() ? nullptr : FindMenuSpec(m->parent))
            if (!state.Enabled(m->name))
                return false;
        return true;
    };
    for (auto& [name, menu] : menus_)
        menu->menuAction()->setEnabled(state.Enabled(name));
    for (auto& [name, action] : actions_)
        action->setEnabled(usable(name));
    for (const SpeedButtonSpec& b : SpeedPanelTable())
        if (QAbstractButton* button = SpeedButton(b.name))
            button->setEnabled(b.enabled.empty() || state.Enabled(b.enabled));
}

} // namespace tapetra
