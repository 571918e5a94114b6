/*
 * Builds the values behind the editor's option controls: list boxes with fixed entries and a start
 * choice, and spin edits with an inclusive range. Two tables say which controls each tool shows
 * and which hardness, density and transparency each brush type sets. ShowOptionsOf and
 * ApplyBrushType reach controls by the name strings in those tables through FindChoice and
 * FindSpin. Those search only the lists that Choices and Spins return, so a misspelt name, or a
 * control missing from those lists, is skipped without notice.
 */
#include "editor_controls.h"

#include "document/zoom.h"

#include <array>

namespace tapetra {

namespace {

// Entry i is the text of ZoomFromIndex(i), so a ZoomBox index and a zoom level convert through the
// same index, which ZoomBoxChange relies on.
std::vector<std::string> ZoomEntries()
{
    std::vector<std::string> entries;
    for (int i = 0; i < kZoomBoxCount; ++i)
        entries.push_back(ZoomText(ZoomFromIndex(i)));
    return entries;
}

// There is one preset per BrushTypBox entry except "Normal". "Normal" matches none, so it leaves
// the three values as they are.
struct BrushPreset {
    std::string_view entry;
    int hard, dens, opacity;
};

// Every value lies inside its spin edit's range (Härte 0 to 100, Dichte 1 to 100, Transparenz 0 to
// 100), so each SetValue in ApplyBrushType takes effect.
constexpr std::array<BrushPreset, 8> kBrushPresets{{
    {"Pinsel", 50, 100, 0},
    {"Feder", 0, 100, 0},
    {"Bleistift", 90, 50, 0},
    {"Markierer", 100, 95, 0},
    {"Buntstift", 100, 11, 50},
    {"Kreide", 90, 33, 20},
    {"Holzkohle", 90, 33, 0},
    {"Spreedose", 0, 90, 87},
}};

// What each tool shows on "Optionen", and whether it shows "Pinselspitze".
struct ToolOptions {
    ToolButton tool;
    // These are control names exactly as FindChoice and FindSpin match them; a name that matches
    // no control is ignored.
    std::vector<std::string_view> shown;
    bool loadPattern;
    // True only for the clone, retouch, brush and replace tools.
    bool brushPage;
};

const std::vector<ToolOptions>& OptionsTable()
{
    using B = ToolButton;
    static const std::vector<ToolOptions> table{
        {B::SelectBtn, {"TypBox"}, false, false},
        {B::MagicBtn, {"TolEdit"}, false, false},
        {B::CloneBtn, {"CloneBox"}, false, true},
        {B::RetouchBtn, {"RetouchBox"}, false, true},
        {B::FillBtn, {"TolEdit", "FillStyleBox", "DirectBox"}, true, false},
        {B::LineBtn, {"BreitEdit"}, false, false},
        {B::ShapeBtn, {"BreitEdit", "TypBox", "StilBox"}, false, false},
        {B::BrushBtn, {"ZoomBox"}, false, true},
        {B::ReplaceBtn, {"ZoomBox"}, false, true},
        {B::ZoomBtn, {"ZoomBox"}, false, false},
        {B::HandBtn, {"ZoomBox"}, false, false},
        {B::FreeSelBtn, {"ZoomBox"}, false, false},
        {B::DropBtn, {"ZoomBox"}, false, false},
        {B::TxtBtn, {"ZoomBox"}, false, false},
    };
    return table;
}

} // namespace

ChoiceControl::ChoiceControl(std::string_view name, std::string_view label, std::vector<std::string> entries,
                             int start)
    : name_(name), label_(label), entries_(std::move(entries)), index_(start), start_(start)
{
}

// An index outside the entries returns false and keeps the current choice; for example, with four
// entries both 4 and -1 are refused.
bool ChoiceControl::SetIndex(int index)
{
    if (index < 0 || index >= static_cast<int>(entries_.size()))
        return false;
    index_ = index;
    return true;
}

// A linear search that returns the first entry matching exactly, so "kreis" gives -1 where "Kreis"
// matches.
int ChoiceControl::Find(std::string_view text) const
{
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i] == text)
            return static_cast<int>(i);
    return -1;
}

SpinControl::SpinControl(std::string_view name, std::string_view label, int min, int max, int start)
    : name_(name), label_(label), min_(min), max_(max), value_(start), start_(start)
{
}

// Both bounds are inclusive: for TolEdit (0 to 200), 200 is taken, while 201 returns false and the
// value stays.
bool SpinControl::SetValue(int value)
{
    if (value < min_ || value > max_)
        return false;
    value_ = value;
    return true;
}

// For each control, the second argument is its caption and the last is the start entry or value
// that Reset restores.
EditorControls::EditorControls()
    : ZoomBox("ZoomBox", "Zoom:", ZoomEntries(), 15),
      TypBox("TypBox", "Typ:", {"Rechteck", "Quadrat", "Ellipse", "Kreis"}, 0),
      StilBox("StilBox", "Stil:", {"Umrissen", "Gefüllt"}, 0),
      BreitEdit("BreitEdit", "Breite:", 1, 100, 1),
      TolEdit("TolEdit", "Toleranz:", 0, 200, 25),
      CloneBox("CloneBox", "Clone- Modus:", {"Ausgerichtet", "Nicht ausgerichtet"}, 0),
      RetouchBox("RetouchBox", "Retouch- Modus:", {"Aufhellen", "Abdunkeln", "Verschmieren", "Mixen"}, 0),
      FillStyleBox("FillStyleBox", "Füllstil:",
                   {"Einheitliche Farbe", "Muster", "Lineares Gefälle", "Rechteckiges Gefälle", "Sonnenrad Gefälle",
                    "Strahliges Gefälle"},
                   0),
      DirectBox("DirectBox", "Richtung:", {"NW-SO", "N-S", "NO-SW", "O-W", "SO-NW", "S-N", "SW-NO", "W-O"}, 0),
      BrushTypBox("BrushTypBox", "Typ:",
                  {"Normal", "Pinsel", "Feder", "Bleistift", "Markierer", "Buntstift", "Kreide", "Holzkohle",
                   "Spreedose"},
                  0),
      FormBox("FormBox", "Form:", {"Quadrat", "Kreis", "Quer1", "Quer2", "Horizontal", "Vertikal"}, 1),
      SizeEdit("SizeEdit", "Größe:", 1, 200, 7),
      HardEdit("HardEdit", "Härte:", 0, 100, 50),
      DensEdit("DensEdit", "Dichte:", 1, 100, 100),
      OpaCityEdit("OpaCityEdit", "Transparenz:", 0, 100, 0)
{
}

std::vector<ChoiceControl*> EditorControls::Choices()
{
    // Together with Spins, this list fixes which controls lookup by name and Reset can reach; the
    // pointers are valid as long as this object lives.
    return {&ZoomBox, &TypBox, &StilBox, &CloneBox, &RetouchBox, &FillStyleBox, &DirectBox, &BrushTypBox, &FormBox};
}

std::vector<SpinControl*> EditorControls::Spins()
{
    return {&BreitEdit, &TolEdit, &SizeEdit, &HardEdit, &DensEdit, &OpaCityEdit};
}

ChoiceControl* EditorControls::FindChoice(std::string_view name)
{
    for (ChoiceControl* c : Choices())
        if (c->Name() == name)
            return c;
    return nullptr;
}

SpinControl* EditorControls::FindSpin(std::string_view name)
{
    for (SpinControl* s : Spins())
        if (s->Name() == name)
            return s;
    return nullptr;
}

// Reset goes through SetIndex and SetValue, so a start is applied only when it passes their range
// check.
void EditorControls::Reset()
{
    for (ChoiceControl* c : Choices())
        c->SetIndex(c->Start());
    for (SpinControl* s : Spins())
        s->SetValue(s->Start());
}

void EditorControls::ShowOptionsOf(ToolButton tool)
{
    // The controls of "Optionen"; those of "Pinselspitze" show with their page.
    for (ChoiceControl* c : {&ZoomBox, &TypBox, &StilBox, &CloneBox, &RetouchBox, &FillStyleBox, &DirectBox})
        c->visible = false;
    // Only the controls of "Optionen" are hidden here; the visible flags of the "Pinselspitze"
    // controls are left alone.
    for (SpinControl* s : {&BreitEdit, &TolEdit})
        s->visible = false;
    LoadPattBtnVisible = false;
    // Each tool has one row, so the matching row alone sets the shown names, the pattern button
    // and the brush page.
    for (const ToolOptions& o : OptionsTable()) {
        if (o.tool != tool)
            continue;
        for (std::string_view name : o.shown) {
            if (ChoiceControl* c = FindChoice(name))
                c->visible = true;
            if (SpinControl* s = FindSpin(name))
                s->visible = true;
        }
        LoadPattBtnVisible = o.loadPattern;
        brushPageVisible = o.brushPage;
    }
    // Stops the window from staying on a page that is now hidden, for example after switching from
    // the brush tool to the line tool.
    if (!brushPageVisible)
        activePage = kOptionsPage;
}

void EditorControls::ApplyBrushType()
{
    // Compares the chosen entry's text with each preset name.
    for (const BrushPreset& p : kBrushPresets)
        if (p.entry == BrushTypBox.Text()) {
            HardEdit.SetValue(p.hard);
            DensEdit.SetValue(p.dens);
            OpaCityEdit.SetValue(p.opacity);
        }
}

} // namespace tapetra
