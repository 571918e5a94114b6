/*
 * Holds the fixed description of every tool button and builds the tool objects. ToolTable has one
 * entry per button in ToolButton order, which lets InfoOf index it by the enum value. FindTool
 * looks a tool up by either of its names, ignoring case. Tool::Cursor picks the idle cursor from
 * the entry. MakeTools creates one object per entry and gives the shared editor controls to the
 * tools that read options from them.
 */
#include "tool.h"

#include "document/document_frame.h"
#include "brush_tool.h"
#include "clone_tool.h"
#include "fill_tool.h"
#include "hand_tool.h"
#include "line_tool.h"
#include "pipette_tool.h"
#include "replace_tool.h"
#include "retouch_tool.h"
#include "selection_tools.h"
#include "shape_tool.h"
#include "text_tool.h"
#include "zoom_tool.h"

#include <algorithm>
#include <cctype>

namespace tapetra {

namespace {

// Compares byte by byte, ignoring case; the cast to unsigned char keeps tolower defined for bytes
// above 127. Names of different lengths never match.
bool SameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

const std::array<ToolInfo, kToolCount>& ToolTable()
{
    using B = ToolButton;
    // Entries must stay in ToolButton order, because InfoOf indexes by the enum value. The columns
    // are button, name, script name, hint, cursor, Shift cursor, Ctrl cursor and the move flag.
    // Only the three selection tools have modifier cursors or the move flag.
    static const std::array<ToolInfo, kToolCount> table{{
        {B::ZoomBtn, "ZoomBtn", "zoom", "Vergrößern und Verkleinern", 2, 0, 0, false},
        {B::HandBtn, "HandBtn", "hand", "Sichtbaren Bereich verschieben", 1, 0, 0, false},
        {B::SelectBtn, "SelectBtn", "select", "Auswählen", 7, 15, 16, true},
        {B::FreeSelBtn, "FreeSelBtn", "freeselect", "Frei auswählen", 8, 17, 18, true},
        {B::MagicBtn, "MagicBtn", "wand", "Zauberstab", 11, 13, 14, true},
        {B::DropBtn, "DropBtn", "pipette", "Pipette", 9, 0, 0, false},
        {B::BrushBtn, "BrushBtn", "brush", "Stift", 3, 0, 0, false},
        {B::CloneBtn, "CloneBtn", "clone", "Clone-Stift: Verdoppelt Billdausschnitte", 3, 0, 0, false},
        {B::ReplaceBtn, "ReplaceBtn", "replace", "Ersetzt eine Farbe durch eine andere", 3, 0, 0, false},
        {B::RetouchBtn, "RetouchBtn", "retouch", "Retouch-Stift: Verändert einen Bildausschnitt durch einen Effekt", 3,
         0, 0, false},
        {B::FillBtn, "FillBtn", "fill", "Farbeimer: füllt einen Bereich aus", 12, 0, 0, false},
        {B::TxtBtn, "TxtBtn", "text", "Fügt einen Text ein", 10, 0, 0, false},
        {B::LineBtn, "LineBtn", "line", "Zeichnet eine Linie", 5, 0, 0, false},
        {B::ShapeBtn, "ShapeBtn", "shape", "Zeichnet eine Geometrisches Gebilde", 6, 0, 0, false},
    }};
    return table;
}

// Correct only while entry i holds button i.
const ToolInfo& InfoOf(ToolButton button) { return ToolTable()[static_cast<std::size_t>(button)]; }

const ToolInfo* FindTool(std::string_view name)
{
    // The first entry whose name or script name matches wins, so "SELECTBTN" and "select" both
    // find SelectBtn.
    for (const ToolInfo& t : ToolTable())
        if (SameName(t.name, name) || SameName(t.script, name))
            return &t;
    return nullptr;
}

int Tool::Cursor(int shift, bool onSelectedPixel) const
{
    const ToolInfo& info = Info();
    // Shift is checked before Ctrl, so with both held the Shift cursor wins. Example: SelectBtn
    // with Shift gives 15, with Ctrl 16.
    if ((shift & kShiftKey) && info.shiftCursor)
        return info.shiftCursor;
    if ((shift & kCtrlKey) && info.ctrlCursor)
        return info.ctrlCursor;
    // Over a selected pixel with no modifier, the selection tools show cursor 1, the move cursor.
    if (info.movesSelection && onSelectedPixel && !(shift & (kShiftKey | kCtrlKey)))
        return 1;
    // With a modifier held but no cursor set for it, this falls through to the tool's normal
    // cursor.
    return info.cursor;
}

std::array<std::unique_ptr<Tool>, kToolCount> MakeTools(const EditorControls& controls)
{
    std::array<std::unique_ptr<Tool>, kToolCount> tools;
    // Each slot is chosen by the entry's button, not by its position. The switch names all
    // fourteen enumerators, so each slot gets an object.
    for (const ToolInfo& t : ToolTable()) {
        auto& slot = tools[static_cast<std::size_t>(t.button)];
        switch (t.button) {
        case ToolButton::ZoomBtn: slot = std::make_unique<ZoomTool>(); break;
        case ToolButton::HandBtn: slot = std::make_unique<HandTool>(); break;
        case ToolButton::SelectBtn: slot = std::make_unique<SelectTool>(controls); break;
        case ToolButton::FreeSelBtn: slot = std::make_unique<FreeSelectTool>(); break;
        case ToolButton::MagicBtn: slot = std::make_unique<MagicWandTool>(controls); break;
        case ToolButton::DropBtn: slot = std::make_unique<PipetteTool>(); break;
        case ToolButton::BrushBtn: slot = std::make_unique<BrushTool>(controls); break;
        case ToolButton::CloneBtn: slot = std::make_unique<CloneTool>(controls); break;
        case ToolButton::ReplaceBtn: slot = std::make_unique<ReplaceTool>(controls); break;
        case ToolButton::RetouchBtn: slot = std::make_unique<RetouchTool>(controls); break;
        case ToolButton::FillBtn: slot = std::make_unique<FillTool>(controls); break;
        case ToolButton::TxtBtn: slot = std::make_unique<TextTool>(); break;
        case ToolButton::LineBtn: slot = std::make_unique<LineTool>(controls); break;
        case ToolButton::ShapeBtn: slot = std::make_unique<ShapeTool>(controls); break;
        }
    }
    return tools;
}

} // namespace tapetra
