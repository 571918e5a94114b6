// The option controls of the editor window's pages "Optionen" and
// "Pinselspitze" as plain values: each list box with its entries and the
// chosen one, each spin edit with its range, and which of them the tool
// that is down shows. The tools read them when they act; the window shows
// them and writes what the user changes.
#pragma once

#include "document/tools/tool.h"

#include <string>
#include <string_view>
#include <vector>

namespace tapetra {

class ChoiceControl {
public:
    ChoiceControl(std::string_view name, std::string_view label, std::vector<std::string> entries, int start);

    const std::string& Name() const { return name_; }
    const std::string& Label() const { return label_; }
    const std::vector<std::string>& Entries() const { return entries_; }
    int Index() const { return index_; }
    const std::string& Text() const { return entries_.at(static_cast<std::size_t>(index_)); }
    // False when `index` is not an entry.
    bool SetIndex(int index);
    // The entry with this text; -1 when none.
    int Find(std::string_view text) const;
    int Start() const { return start_; }

    bool visible = true;

private:
    std::string name_, label_;
    std::vector<std::string> entries_;
    int index_, start_;
};

class SpinControl {
public:
    SpinControl(std::string_view name, std::string_view label, int min, int max, int start);

    const std::string& Name() const { return name_; }
    const std::string& Label() const { return label_; }
    int Min() const { return min_; }
    int Max() const { return max_; }
    int Value() const { return value_; }
    // False when the value lies outside the range.
    bool SetValue(int value);
    int Start() const { return start_; }

    bool visible = true;

private:
    std::string name_, label_;
    int min_, max_, value_, start_;
};

// The two pages of PageControl1.
inline constexpr int kOptionsPage = 0;   // "Optionen" (TabSheet1)
inline constexpr int kBrushTipPage = 1;  // "Pinselspitze" (TabSheet2)

struct EditorControls {
    EditorControls();

    // Page "Optionen".
    ChoiceControl ZoomBox, TypBox, StilBox;
    SpinControl BreitEdit, TolEdit;
    ChoiceControl CloneBox, RetouchBox, FillStyleBox, DirectBox;
    bool LoadPattBtnVisible = false; // "Muster &laden"
    // Page "Pinselspitze".
    ChoiceControl BrushTypBox, FormBox;
    SpinControl SizeEdit, HardEdit, DensEdit, OpaCityEdit;

    bool brushPageVisible = false;
    int activePage = kOptionsPage;

    // Every control by its name; nullptr when there is none.
    ChoiceControl* FindChoice(std::string_view name);
    SpinControl* FindSpin(std::string_view name);
    std::vector<ChoiceControl*> Choices();
    std::vector<SpinControl*> Spins();
    // The start entries and values (start-up).
    void Reset();

    // ZoomBtnClick's choice of what the tool shows: every control of
    // "Optionen" hidden, then those of `tool` shown; "Pinselspitze" shown for
    // the brush tools. A hidden "Pinselspitze" makes "Optionen" the active page.
    void ShowOptionsOf(ToolButton tool);
    // BrushTypBoxChange: the entry's hardness, density and transparency;
    // "Normal" leaves them.
    void ApplyBrushType();
};

} // namespace tapetra
