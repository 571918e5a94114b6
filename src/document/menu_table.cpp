/*
 * Holds the editor's menu tree as one flat list of MenuItemSpec entries, built once on first use.
 * Each entry names its parent menu, and every submenu entry comes before its own items. Lookups
 * scan that list by name or by caption and return pointers into it. Those pointers stay valid for
 * the rest of the program, because the list is never changed after it is built. MenuState keeps an
 * enabled flag per item name and starts with every item enabled. Each Update rewrites only the
 * flags its rules reach, using the current MenuFacts and a per-depth table for the two
 * colour-depth submenus.
 */
#include "menu_table.h"

#include "operations/menu_caption.h"

#include <array>

namespace tapetra {

namespace {

using A = MenuAction;

// Builds an entry for any action but Zoom. Its zoom is value-initialised, and separatorBefore
// defaults to false so that most call sites can leave it out.
MenuItemSpec Item(std::string_view parent, std::string_view name, std::string_view caption, std::string_view key,
                  std::string_view hint, MenuAction action, bool separatorBefore = false)
{
    return {parent, name, caption, key, hint, action, {}, separatorBefore};
}

// Builds an entry with action Zoom that carries the ratio z. Zoom entries never get a separator,
// and key and hint may stay empty, as they do for all of the numbered ratios.
MenuItemSpec ZoomItem(std::string_view parent, std::string_view name, std::string_view caption, Zoom z,
                      std::string_view key = {}, std::string_view hint = {})
{
    return {parent, name, caption, key, hint, A::Zoom, z, false};
}

// Entries are linked only by name: an item's parent field must equal the name of an earlier
// Submenu entry. Top-level menus have an empty parent and are pushed before their items, so
// walking the list front to back meets every parent before its children. Renaming a submenu
// therefore means changing the parent field of each of its children as well.
std::vector<MenuItemSpec> BuildTable()
{
    std::vector<MenuItemSpec> t;
    // "&Datei"
    t.push_back(Item({}, "Datei1", "&Datei", {}, "Dateibefehle", A::Submenu));
    t.push_back(Item("Datei1", "FileNewItem", "&Neu...", "Ctrl+N", "Neue Datei erzeugen", A::FileNew));
    t.push_back(Item("Datei1", "FileOpenItem", "Ö&ffnen...", "Ctrl+O", "Existierende Datei öffnen", A::FileOpen));
    t.push_back(Item("Datei1", "FileSaveItem", "S&peichern", "Ctrl+S", "Aktuelle Datei speichern", A::FileSave));
    t.push_back(Item("Datei1", "FileSaveAsItem", "Speichern &unter...", "F12", "Aktuelle Datei speichern unter...",
                     A::FileSaveAs));
    t.push_back(Item("Datei1", "Bildscannen1", "Bild &scannen...", {}, "Holt ein Bild vom ausgewählen Scanner",
                     A::Scan, true));
    t.push_back(Item("Datei1", "Scannerauswhlne1", "Scanner auswä&hlen...", {}, "Läßt Sie einen Scanner auswählen",
                     A::SelectScanner));
    t.push_back(Item("Datei1", "Druckereinrichten1", "Drucker &einrichten...", {}, "Läßt Sie den Drucker einrichten",
                     A::PrinterSetup, true));
    t.push_back(Item("Datei1", "Drucken1", "&Drucken...", "Ctrl+P", "Druckt das Bild", A::Print));
    t.push_back(Item("Datei1", "FileExitItem", "&Zurück zu Tapetra...", {}, "Zurück zu Tapetra...", A::Exit, true));

    // "&Bearbeiten"
    t.push_back(Item({}, "Bearbeiten1", "&Bearbeiten", {}, {}, A::Submenu));
    // Update enables this entry only while undoCount is positive. The undo tool button follows the
    // same flag.
    t.push_back(Item("Bearbeiten1", "Rckgngig1", "&Rückgängig", "Ctrl+Z", "Macht die letzte Aktion Rückgängig",
                     A::Undo));
    // Step 1 of Update forces Cut, Copy and Delete on whether or not there is a selection.
    t.push_back(Item("Bearbeiten1", "CutItem", "&Ausschneiden", "Ctrl+X", "In die Zwischenablage verschieben",
                     A::Cut, true));
    t.push_back(Item("Bearbeiten1", "CopyItem", "&Kopieren", "Ctrl+C", "In die Zwischenablage kopieren", A::Copy));
    // PasteItem is a submenu, not a command: the three paste variants below name it as their
    // parent. Update enables it only while the clipboard holds a picture.
    t.push_back(Item("Bearbeiten1", "PasteItem", "&Einfügen", {}, "Aus der der Zwischenablage einfügen", A::Submenu));
    t.push_back(Item("PasteItem", "AlsBild1", "Als neues &Bild", "Ctrl+V", {}, A::PasteNew));
    t.push_back(Item("PasteItem", "AlsAuswahl1", "Als neue &Auswahl", "Ctrl+E", {}, A::PasteSelection));
    t.push_back(Item("PasteItem", "AlstransparenteAuswahl1", "Als &transparente Auswahl", "Ctrl+Shift+E", {},
                     A::PasteTransparent));
    t.push_back(Item("Bearbeiten1", "Lschen1", "&Löschen", "Del",
                     "Füllt die aktuelle Auswahl oder das gesamte Bild mit der Hintergrundfarbe", A::Delete, true));
    t.push_back(Item("Bearbeiten1", "Zwischenablagelschen1", "&Zwischenablage löschen", {},
                     "Löscht die Zwischenablage", A::ClearClipboard));

    // "B&etrachten"
    t.push_back(Item({}, "Betrachten1", "B&etrachten", {}, {}, A::Submenu));
    // Update disables the 1:1 entry while the current zoom already equals Zoom {1, 1}.
    t.push_back(ZoomItem("Betrachten1", "Nichtvergrert111", "&Nicht vergrößert (1:1)", {1, 1}, "Ctrl+Alt+N",
                         "Zeigt das Bild in seiner Orginalgröße"));
    t.push_back(Item("Betrachten1", "Vergrert1", "Ver&größert", {}, "Zeigt das Bild vergrößert", A::Submenu));
    // The names array and the captions array are indexed in step with the loop below. Both must
    // keep exactly 15 entries, in the same order as the ratios 2 through 16.
    static constexpr std::array<std::string_view, 15> kInNames{"N211",  "N311",  "N411",  "N511",  "N611",
                                                               "N711",  "N811",  "N911",  "N1011", "N1111",
                                                               "N1211", "N1311", "N1411", "N1511", "N1611"};
    static constexpr std::array<std::string_view, 15> kInCaptions{"&2:1",  "&3:1",  "&4:1",  "&5:1",  "&6:1",
                                                                  "&7:1",  "&8:1",  "&9:1",  "10:1",  "11:1",
                                                                  "12:1",  "13:1",  "14:1",  "15:1",  "16:1"};
    // Index n - 2 maps n = 2 to element 0 and n = 16 to element 14. For example, n = 10 picks
    // "N1011" and "10:1" and passes Zoom {10, 1}. Captions from 10 on carry no "&", so those
    // entries have no accelerator letter.
    for (int n = 2; n <= 16; ++n)
        t.push_back(ZoomItem("Vergrert1", kInNames[static_cast<std::size_t>(n - 2)],
                             kInCaptions[static_cast<std::size_t>(n - 2)], {n, 1}));
    t.push_back(Item("Betrachten1", "Verkleinert1", "Ver&kleinert", {}, "Zeigt das Bild verkleinert", A::Submenu));
    static constexpr std::array<std::string_view, 15> kOutNames{"N121",  "N131",  "N141",  "N151",  "N161",
                                                                "N171",  "N181",  "N191",  "N1101", "N1112",
                                                                "N1121", "N1131", "N1141", "N1151", "N1161"};
    static constexpr std::array<std::string_view, 15> kOutCaptions{"1:&2",  "1:&3",  "1:&4",  "1:&5",  "1:&6",
                                                                   "1:&7",  "1:&8",  "1:&9",  "1:10",  "1:11",
                                                                   "1:12",  "1:13",  "1:14",  "1:15",  "1:16"};
    // Same mapping for reductions, with the ratio in the second place. For example, d = 11 picks
    // element 9, that is "N1112" and "1:11", and passes Zoom {1, 11}.
    for (int d = 2; d <= 16; ++d)
        t.push_back(ZoomItem("Verkleinert1", kOutNames[static_cast<std::size_t>(d - 2)],
                             kOutCaptions[static_cast<std::size_t>(d - 2)], {1, d}));
    t.push_back(Item("Betrachten1", "Toolbars1", "Werkzeugleisten...", {},
                     "Legt die angezeigten Werkzeugleisten fest", A::Toolbars, true));

    // "B&ild"
    t.push_back(Item({}, "Bild1", "B&ild", {}, {}, A::Submenu));
    // OwnHandler entries are dispatched by their name rather than by anything stored in the entry,
    // so these names must match what the shell looks up.
    t.push_back(Item("Bild1", "Horizontalspiegeln1", "&Horizontal spiegeln", "Ctrl+I",
                     "Spiegelt das Bild an einer horizontalen Geraden", A::OwnHandler));
    t.push_back(Item("Bild1", "Vertikalspiegeln1", "&Vertikal spiegeln", "Ctrl+M",
                     "Spiegelt das Bild an einer vertikalen Geraden", A::OwnHandler));
    t.push_back(Item("Bild1", "Rotieren1", "&Rotieren...", "Ctrl+R", "Rotiert das Bild", A::OwnHandler));
    t.push_back(Item("Bild1", "Randhinzufgen1", "R&and hinzufügen...", {}, "Fügt einen Rand hinzu", A::OwnHandler, true));
    t.push_back(Item("Bild1", "Rahmenvergrern1", "&Leinwandgröße ändern...", {}, "Ändert die Größe des Bildes",
                     A::OwnHandler));
    t.push_back(Item("Bild1", "ZurAuswahlverkleinern1", "Zur Auswahl ver&kleinern", "Shift+Alt+S",
                     "Lässt nur die Auswahl übrig", A::OwnHandler));
    t.push_back(Item("Bild1", "Grendern1", "&Größe ändern...", "Shift+Alt+R", "Vergrößert oder verkleinert das Bild",
                     A::OwnHandler));
    t.push_back(Item("Bild1", "Deformationen1", "&Deformationen", {}, "Deformiert das Bild", A::Submenu, true));
    t.push_back(Item("Deformationen1", "Perspektive1", "&Perspektive/Schrägstellen...", {}, {}, A::OwnHandler));
    t.push_back(Item("Deformationen1", "Wlben1", "&Wölben...", {}, {}, A::OwnHandler));
    t.push_back(Item("Bild1", "Effekte1", "E&ffekte", {}, "Wendet spezielle Effekte auf die Auswahl an", A::Submenu));
    t.push_back(Item("Effekte1", "Druckknopferstellen1", "Druckknopf erstellen...", {}, {}, A::OwnHandler));
    t.push_back(Item("Effekte1", "Schattenhinzufgen1", "&Schatten hinzufügen...", {}, {}, A::OwnHandler));
    t.push_back(Item("Bild1", "EckFilter1", "&Eck Filter", {}, "Filter die sich auf Ecken im Bild auswirken",
                     A::Submenu, true));
    t.push_back(Item("EckFilter1", "Eckenhervorheben1", "&Ecken hervorheben", {}, {}, A::Catalogue));
    t.push_back(Item("EckFilter1", "Eckenfinden1", "Ecken &finden", {}, {}, A::Catalogue));
    t.push_back(Item("EckFilter1", "HorizontaleEckenfinden1", "&Horizontale Ecken finden", {}, {}, A::Catalogue));
    t.push_back(Item("EckFilter1", "VertikaleEckenfinden1", "&Vertikale Ecken finden", {}, {}, A::Catalogue));
    t.push_back(Item("EckFilter1", "Konturenzeichnen1", "&Konturen zeichnen", {}, {}, A::Catalogue));
    t.push_back(Item("Bild1", "NormaleFilter1", "Foku&ssierungs Filter", {}, "Filter die die Schärfe regulieren",
                     A::Submenu));
    t.push_back(Item("NormaleFilter1", "SchwachWeichzeichnen1", "Schwach We&ichzeichnen", {}, {}, A::Catalogue));
    t.push_back(Item("NormaleFilter1", "Soften1", "&Weichzeichnen", {}, {}, A::Catalogue));
    t.push_back(Item("NormaleFilter1", "StarkSoften1", "Stark W&eichzeichnen", {}, {}, A::Catalogue));
    t.push_back(Item("NormaleFilter1", "Sharpen1", "&Schärfen", {}, {}, A::Catalogue));
    t.push_back(Item("NormaleFilter1", "StarkSchrfen1", "Stark Sch&ärfen", {}, {}, A::Catalogue));
    t.push_back(Item("Bild1", "Schmutz1", "&Störungen", {}, "Filter die Störungen erzeugen oder entfernen",
                     A::Submenu));
    t.push_back(Item("Schmutz1", "Hinzufgen1", "&Hinzufügen...", {}, {}, A::OwnHandler));
    t.push_back(Item("Schmutz1", "Entfernen1", "&Entfernen...", {}, {}, A::OwnHandler));
    t.push_back(Item("Bild1", "SpezialFilter1", "Spe&zial Filter", {}, "Spezielle Filter", A::Submenu));
    t.push_back(Item("SpezialFilter1", "Erweitern1", "&Erweitern", {}, {}, A::Catalogue));
    t.push_back(Item("SpezialFilter1", "Emboss1", "Emboss &Horizontal", {}, {}, A::Catalogue));
    t.push_back(Item("SpezialFilter1", "EmbossVertikal1", "Emboss &Vertikal", {}, {}, A::Catalogue));
    t.push_back(Item("SpezialFilter1", "Auswachen1", "&Auswaschen", {}, {}, A::Catalogue));
    t.push_back(Item("SpezialFilter1", "MosaikEffekt1", "&Mosaik Effekt...", {}, {}, A::OwnHandler));
    // Later entries stay in the menu and still take part in the enabling rules, even though
    // running them changes nothing. This one, for example, is enabled only at 24 bits.
    t.push_back(Item("Bild1", "BenutzerdefinierteFilter1", "Benu&tzerdefinierte Filter...", {},
                     "Lässt Sie eigene Filter erstellen, bearbeiten und anwenden", A::Later));

    // "F&arben"
    t.push_back(Item({}, "Farben1", "F&arben", {}, {}, A::Submenu));
    // At 1 bit Update disables this submenu but leaves the flags of its four items as they were.
    t.push_back(Item("Farben1", "Anpassen1", "&Anpassen", {}, "Verändert wichtige Eigenschaften der Bildfarbe",
                     A::Submenu));
    t.push_back(Item("Anpassen1", "HelligkeitundKontrast1", "&Helligkeit, Kontrast und Sättigung...", {}, {},
                     A::ValueDialog));
    t.push_back(Item("Anpassen1", "GammaKorrektion1", "Gamma  &Korrektur...", {}, {}, A::ValueDialog));
    t.push_back(Item("Anpassen1", "GlanzlichtMitteSchatten1", "&Glanzlicht, Mitte, Schatten...", {}, {}, A::ValueDialog));
    t.push_back(Item("Anpassen1", "RotGrnBlau1", "&Rot/Grün/Blau...", {}, {}, A::ValueDialog));
    t.push_back(Item("Farben1", "Colorieren1", "&Colorieren...", "Shift+Alt+L", "Macht ein Schwarz-Weiß Bild farbig",
                     A::ValueDialog));
    t.push_back(Item("Farben1", "Graustufen1", "&Graustufen", {}, "Nimmt einem farbiges Bild die Farbe",
                     A::Catalogue));
    t.push_back(Item("Farben1", "HistogramFunktionen1", "&Farbverteilung optimieren", {},
                     "Verteielt die Farben über das gesamte Histogramm", A::Catalogue));
    t.push_back(Item("Farben1", "Farbenumkehren1", "Farben &umkehren", {}, "Aus hell wird dunkel und umgekehrt",
                     A::Catalogue));
    t.push_back(Item("Farben1", "Tiefebeschrnken1", "Tiefe &beschränken...", "Shift+Alt+Z",
                     "Beschränkt die Anzahl der Bits pro Pixel", A::ValueDialog));
    t.push_back(Item("Farben1", "Solarisieren1", "S&olarisieren...", {},
                     "Kehrt die Farben ab einer bestimmten Helligkeit um", A::ValueDialog));
    // This entry is enabled at any depth except 1, while the three palette entries below it are
    // enabled only at 4 or 8 bits.
    t.push_back(Item("Farben1", "PaletteladenBildanpassen1", "&Palette laden + Bild anpassen...", "Shift+Alt+O",
                     "Lädt eine andere Farbpalette", A::Later, true));
    t.push_back(Item("Farben1", "Paletteladen1", "Palette &laden...", {},
                     "Lädt eine andere Farbpalette; läßt die Pixel gleich", A::Later));
    t.push_back(Item("Farben1", "Palettespeichern1", "Palette &speichern...", {}, "Speichert die Farbpalette",
                     A::Later));
    t.push_back(Item("Farben1", "Paletteeditieren1", "Palette &editieren...", "Shift+Alt+P",
                     "Verändert die Farbpalette", A::Later));
    t.push_back(Item("Farben1", "BenutzteFarbenzhlen1", "&Benutzte Farben zählen", {},
                     "Zählt die in der Auswahl benutzen Farben", A::Later));
    // Both depth submenus and their seven items get their flags only from kDepthTable. Any entry
    // added to them needs a row there as well, or it will never be switched by depth.
    t.push_back(Item("Farben1", "Farbtiefeverkleinern1", "Farbtiefe ver&kleinern", {},
                     "Verkleinert die Zahl der benutzen Farben", A::Submenu, true));
    t.push_back(Item("Farbtiefeverkleinern1", "N2Farbent1Bit1", "&2 Farben (1 Bit)...", {}, {}, A::Later));
    t.push_back(Item("Farbtiefeverkleinern1", "N16Farbent4Bit1", "&16 Farben (4 Bit)...", {}, {}, A::Later));
    t.push_back(Item("Farbtiefeverkleinern1", "N256Farbent8Bit1", "2&56 Farben (8 Bit)...", {}, {}, A::Later));
    t.push_back(Item("Farbtiefeverkleinern1", "XFrvqel8Mxz1Qlh7", "&X Farben (4 Bit/8 Bit)...", {}, {}, A::Later));
    t.push_back(Item("Farben1", "Farbtiefevergrern1", "Farbtiefe &vergrößern", {},
                     "Vergrößert die Zahl der benutzten Farben", A::Submenu));
    t.push_back(Item("Farbtiefevergrern1", "N16Farbent4Bit2", "&16 Farben (4 Bit)", {}, {}, A::Later));
    t.push_back(Item("Farbtiefevergrern1", "N256Farbent8Bit2", "2&56 Farben (8 Bit)", {}, {}, A::Later));
    t.push_back(Item("Farbtiefevergrern1", "N16MillionenFarbent24Bit1", "1&6 Millionen Farben (24 Bit)", {}, {},
                     A::Later));

    // "&Auswahl"
    t.push_back(Item({}, "Auswahl1", "&Auswahl", {}, {}, A::Submenu));
    // Update never sets Allesauswhlen1 or Auswahlumkeheren1, so both keep the enabled state that
    // the constructor gives them.
    t.push_back(Item("Auswahl1", "Allesauswhlen1", "&Alles auswählen", "Ctrl+A", "Wählt das gesamte Bild aus",
                     A::SelectAll));
    t.push_back(Item("Auswahl1", "Nichtauswhlen1", "&Nicht auswählen", "Ctrl+D", "Deaktiviert die aktuelle Auswahl",
                     A::SelectNone));
    t.push_back(Item("Auswahl1", "Auswahlumkeheren1", "Auswahl &umkehren", "Ctrl+Shift+I",
                     "Kehrt die aktuelle Auswahl um", A::SelectInvert));
    // Detach and Merge exclude each other: with a selection exactly one of them is enabled, chosen
    // by f.floating, and without a selection neither is.
    t.push_back(Item("Auswahl1", "VomUntergrundlsen1", "Vom Untergrund &lösen", "Ctrl+F",
                     "Lößt die Auswahl vom Hintergrund", A::Detach, true));
    t.push_back(Item("Auswahl1", "MitUntergrundverschmelzen1", "Mit Untergrund &verschmelzen", "Ctrl+Shift+F",
                     "Die Auswahl wird unbeweglich und mit dem Hintergund verbunden", A::Merge));
    return t;
}

// On, off, or left as it is (the blanks of the depth table).
enum class Tri { On, Off, Keep };

// One row of the depth table: the wanted state of one item at 1, 4, 8 and 24 bits per pixel.
// Update picks the column that matches the document's bitCount.
struct DepthRow {
    std::string_view item;
    Tri at1, at4, at8, at24;
};

// The one-letter aliases let each row of kDepthTable read as a grid. O enables the item, X
// disables it, and K leaves the flag as Update found it.
constexpr Tri O = Tri::On, X = Tri::Off, K = Tri::Keep;
// Reading the at4 column: a 4-bit picture enables the reduce submenu with only its 2-colour item,
// and the increase submenu with its 256- and 16-million-colour items. The 16-colour items of both
// submenus are disabled. K cells sit exactly under a submenu that the same column disables: at 1
// bit for the reduce items and at 24 bits for the increase items.
constexpr std::array<DepthRow, 9> kDepthTable{{
    {"Farbtiefeverkleinern1", X, O, O, O},
    {"N2Farbent1Bit1", K, O, O, O},
    {"N16Farbent4Bit1", K, X, O, O},
    {"N256Farbent8Bit1", K, X, X, O},
    {"XFrvqel8Mxz1Qlh7", K, X, O, O},
    {"Farbtiefevergrern1", O, O, O, X},
    {"N16Farbent4Bit2", O, X, X, K},
    {"N256Farbent8Bit2", O, O, X, K},
    {"N16MillionenFarbent24Bit1", O, O, O, K},
}};

} // namespace

// The vector is built on the first call only. C++ guarantees that a function-local static is
// initialised once, even when the first calls come concurrently. Every later call returns the same
// vector, so references and pointers into it never move.
const std::vector<MenuItemSpec>& MenuTable()
{
    static const std::vector<MenuItemSpec> table = BuildTable();
    return table;
}

// Scans the table linearly in menu order and returns the first entry whose name matches exactly.
// The pointer refers into the static table.
const MenuItemSpec* FindMenuSpec(std::string_view name)
{
    for (const MenuItemSpec& m : MenuTable())
        if (m.name == name)
            return &m;
    return nullptr;
}

// Collects, in menu order, every entry whose caption SameCaption accepts. An empty vector means no
// match, so callers must handle zero, one or several hits.
std::vector<const MenuItemSpec*> FindMenuSpecsByCaption(std::string_view caption)
{
    std::vector<const MenuItemSpec*> hits;
    for (const MenuItemSpec& m : MenuTable())
        if (SameCaption(m.caption, caption))
            hits.push_back(&m);
    return hits;
}

// Each button points at up to two menu items: runs gives the handler and enabled gives the flag it
// mirrors. PasteSpeedBtn shows that the two can differ: it pastes as a new selection (AlsAuswahl1)
// but is enabled together with the whole paste submenu (PasteItem). Buttons with an empty enabled
// field (new, open and return) follow no flag.
const std::vector<SpeedButtonSpec>& SpeedPanelTable()
{
    static const std::vector<SpeedButtonSpec> table{
        {"ToolButton1", "Neu...", "FileNewItem", {}, false},
        {"ToolButton2", "Öffnen...", "FileOpenItem", {}, false},
        {"SaveSpeedBtn", "Speichern...", "FileSaveItem", "FileSaveItem", false},
        {"CutSpeedBtn", "Ausschneiden", "CutItem", "CutItem", true},
        {"CopySpeedBtn", "Kopieren", "CopyItem", "CopyItem", false},
        {"PasteSpeedBtn", "Einfügen", "AlsAuswahl1", "PasteItem", false},
        {"UndoItSpeedBtn", "Rückgängig machen...", "Rckgngig1", "Rckgngig1", true},
        {"ToolButton8", "Zurück zu Tapetra", "FileExitItem", {}, true},
    };
    return table;
}

// Seeds every table entry as enabled. Before the first Update, and for any item that no rule
// touches, the item therefore reports enabled.
MenuState::MenuState()
{
    for (const MenuItemSpec& m : MenuTable())
        enabled_[std::string(m.name)] = true;
}

// A name that was never seeded or set reports enabled. find takes the string_view directly,
// because the map's std::less<> comparator allows lookup without building a std::string.
bool MenuState::Enabled(std::string_view name) const
{
    const auto it = enabled_.find(name);
    return it == enabled_.end() || it->second;
}

// operator[] inserts the name when it is missing, so set also records flags for names outside the
// menu table.
void MenuState::set(std::string_view name, bool on) { enabled_[std::string(name)] = on; }

// The rules run in a fixed order, and each one writes only the names it lists. Items that no rule
// reaches keep their previous flag. Because the no-picture return comes before every depth rule,
// the depth-dependent items keep whatever state the last picture left them in.
void MenuState::Update(const MenuFacts& f)
{
    // 1. Always enabled.
    for (std::string_view name : {"Betrachten1", "Bild1", "Farben1", "Auswahl1", "FileSaveItem", "FileSaveAsItem",
                                  "Drucken1", "CutItem", "CopyItem", "Lschen1", "AlsAuswahl1",
                                  "AlstransparenteAuswahl1"})
        set(name, true);
    // 2. Undo.
    set("Rckgngig1", f.undoCount > 0);
    // 3. Paste.
    set("PasteItem", f.clipboardHasPicture);
    set("Zwischenablagelschen1", f.clipboardHasPicture);
    // 4. Selection and zoom.
    set("VomUntergrundlsen1", f.hasSelection && !f.floating);
    set("MitUntergrundverschmelzen1", f.hasSelection && f.floating);
    set("Nichtauswhlen1", f.hasSelection);
    set("Nichtvergrert111", !(f.zoom == Zoom{1, 1}));
    // 5. Without a picture the rest keeps its state.
    if (f.bitCount == 0)
        return;
    // Reached only with a picture. The rules below compare b against the exact values 1, 4, 8 and
    // 24. Any other bitCount, for example 16, disables the 24-bit filters and the palette items,
    // enables the b != 1 list, and leaves the depth submenus untouched.
    const int b = f.bitCount;
    // 6. By depth.
    set("Effekte1", f.hasSelection && !f.floating);
    // Effekte1, set just above, depends on the selection rather than on depth, yet it is only
    // updated while a picture is present. The seven entries in this loop are enabled only at 24
    // bits; b = 8, for example, disables them all.
    for (std::string_view name : {"Deformationen1", "Druckknopferstellen1", "EckFilter1", "NormaleFilter1", "Schmutz1",
                                  "SpezialFilter1", "BenutzerdefinierteFilter1"})
        set(name, b == 24);
    for (std::string_view name : {"Paletteladen1", "Palettespeichern1", "Paletteeditieren1"})
        set(name, b == 4 || b == 8);
    for (std::string_view name : {"PaletteladenBildanpassen1", "Anpassen1", "Colorieren1", "Graustufen1",
                                  "HistogramFunktionen1", "Tiefebeschrnken1", "Solarisieren1"})
        set(name, b != 1);
    // 7. The colour depth submenus.
    for (const DepthRow& row : kDepthTable) {
        // Picks the column for b. With b = 8, a row {K, X, O, O} yields O and enables its item. b
        // = 16 matches no column and yields Keep, so no row is applied.
        const Tri t = b == 1 ? row.at1 : b == 4 ? row.at4 : b == 8 ? row.at8 : b == 24 ? row.at24 : Tri::Keep;
        // Keep skips the write entirely, so the item's earlier flag, which may have been set under
        // a different depth, survives.
        if (t != Tri::Keep)
            set(row.item, t == Tri::On);
    }
}

} // namespace tapetra
