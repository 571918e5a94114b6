// The editor's main menu and command tool bar as tables: every menu, item,
// shortcut and hint, what each item runs, and the rules that enable and
// disable them (UpdateMenuItems). The window builds its menus from these
// tables; the scripts find items in them.
#pragma once

#include "document/zoom.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tapetra {

enum class MenuAction {
    Submenu,       // a menu or submenu
    FileNew,       // "&Neu..."
    FileOpen,      // "Ö&ffnen..."
    FileSave,      // "S&peichern"
    FileSaveAs,    // "Speichern &unter..."
    Scan,          // "Bild &scannen..."
    SelectScanner, // "Scanner auswä&hlen..."
    PrinterSetup,  // "Drucker &einrichten..."
    Print,         // "&Drucken..."
    Exit,          // "&Zurück zu Tapetra..."
    Undo,          // "&Rückgängig"
    Zoom,          // "&Nicht vergrößert (1:1)", "&2:1" … "1:16"
    Toolbars,      // "Werkzeugleisten..."
    SelectAll,     // "&Alles auswählen"
    SelectNone,    // "&Nicht auswählen"
    SelectInvert,  // "Auswahl &umkehren"
    Detach,        // "Vom Untergrund &lösen"
    Merge,         // "Mit Untergrund &verschmelzen"
    Copy,          // "&Kopieren"
    Cut,           // "&Ausschneiden"
    Delete,        // "&Löschen"
    PasteNew,      // "Als neues &Bild"
    PasteSelection,   // "Als neue &Auswahl"
    PasteTransparent, // "Als &transparente Auswahl"
    ClearClipboard,   // "&Zwischenablage löschen"
    ValueDialog,   // a value dialog of adjust_dialogs.h, then its operations
    Catalogue,     // its operation of the operation catalogue, without a dialog
    OwnHandler,    // a handler of the shell found by the item's name: geometry (with the floating variants), effects
    Later,         // comes with a later part of the editor: says so, changes nothing
};

struct MenuItemSpec {
    std::string_view parent;  // the menu it lies in; empty for the menus of the menu bar
    std::string_view name;    // "FileNewItem"
    std::string_view caption; // with its "&": "&Neu..."
    std::string_view key;     // the shortcut as Qt writes it ("Ctrl+N"); empty for none
    std::string_view hint;    // empty for none
    MenuAction action = MenuAction::Later;
    Zoom zoom{};                  // the zoom of a Zoom item
    bool separatorBefore = false; // a separator line above the item
};

// Every menu and item in menu order; a menu comes before its items.
const std::vector<MenuItemSpec>& MenuTable();
// By name; nullptr when there is none.
const MenuItemSpec* FindMenuSpec(std::string_view name);
// By caption, with or without its "&"s; every match.
std::vector<const MenuItemSpec*> FindMenuSpecsByCaption(std::string_view caption);

// The command tool bar SpeedPanel, left to right.
struct SpeedButtonSpec {
    std::string_view name;     // "ToolButton1"
    std::string_view hint;     // "Neu..."
    std::string_view runs;     // the menu item whose handler it runs
    std::string_view enabled;  // the menu item whose enabling it follows; empty: always enabled
    bool separatorBefore = false;
};
const std::vector<SpeedButtonSpec>& SpeedPanelTable();

// What the enabling rules look at.
struct MenuFacts {
    int undoCount = 0;
    bool clipboardHasPicture = false; // a device-independent bitmap on the clipboard
    bool hasSelection = false;
    bool floating = false;
    Zoom zoom{};
    int bitCount = 0; // 0: the document has no picture
};

// Which items and tool bar buttons are enabled, by name. Rules that do not
// apply leave an item as it was, so the state is kept between updates.
class MenuState {
public:
    MenuState();
    bool Enabled(std::string_view name) const;
    // UpdateMenuItems: applies the enabling rules.
    void Update(const MenuFacts& facts);

private:
    void set(std::string_view name, bool on);
    std::map<std::string, bool, std::less<>> enabled_;
};

} // namespace tapetra
