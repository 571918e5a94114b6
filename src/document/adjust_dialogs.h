// The editor's value dialogs of the "F&arben" menu as plain tables: the five
// adjustment dialogs with "&Vorschau" and "&Zurücksetzen" and the two
// one-value dialogs. Each lists its controls (label, range, step, default),
// the catalogue operations its values run, and how control values map onto
// their parameters. The Qt window builds its dialogs from these tables; the
// scripts answer them from catalogue parameters.
#pragma once

#include "operations/operation_catalogue.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tapetra {

class SettingsStore;

// One track bar or spin edit.
struct DialogControl {
    std::string_view name;  // "TrackBar1", "GammaEdit"
    std::string_view label; // "Helligkeit:"
    double min = 0, max = 0, step = 1, dflt = 0;
    bool real = false;      // a float spin edit (one decimal)
    bool trackBar = true;   // a track bar; else a spin edit
};

// One catalogue operation a dialog runs, with the controls that give its
// values (consecutive, starting at `firstControl`).
struct DialogOperation {
    std::string_view op;
    int firstControl = 0;
    int count = 0;
    // The control holds the bits kept per channel; the operation takes the
    // bits cleared, 8 minus that.
    bool bitsKept = false;
};

enum class DialogKind {
    Adjustment, // "&OK", "A&bbrechen", "&Zurücksetzen", "&Vorschau"; works on a backup
    OneValue,   // OK and "A&bbrechen" only
};

struct ValueDialog {
    std::string_view item;      // the menu item: "HelligkeitundKontrast1"
    std::string_view form;      // the dialog class: "THKForm"
    std::string_view caption;   // the window title
    DialogKind kind = DialogKind::Adjustment;
    std::string_view okText;    // "&OK"; the one-value dialogs differ
    std::vector<DialogControl> controls;
    std::vector<DialogOperation> operations;
    bool swatch = false;        // TColizeForm's "Farbe:" swatch
};

// Control values in the order of ValueDialog::controls.
using DialogValues = std::vector<double>;

const std::vector<ValueDialog>& ValueDialogs();
// By menu item; nullptr for none.
const ValueDialog* FindValueDialog(std::string_view item);

DialogValues DefaultValues(const ValueDialog& d);
// The values limited to each control's range; whole-number controls rounded
// toward zero, as the controls take them.
DialogValues ClampedValues(const ValueDialog& d, const DialogValues& v);

// The checked catalogue calls the values run, in order. False with the
// reason when a value does not fit its parameter.
bool CallsOfValues(const ValueDialog& d, const DialogValues& v, std::vector<OpCall>& calls, std::string& error);

// The control values that `params` stands for. With `op` empty, `params`
// holds the values of all the dialog's operations in order
// ("-40,120,30" for THKForm); with an operation's name, only that one's
// values, the other controls keep their defaults. False with the reason
// when the values do not fit.
bool ValuesOfParams(const ValueDialog& d, std::string_view op, std::string_view params, DialogValues& v,
                    std::string& error);

// The remembered values ("Pinselwerk/FORM/CONTROL"); the defaults for what
// was never stored or is out of range.
DialogValues RememberedValues(const ValueDialog& d, const SettingsStore& settings);
void RememberValues(const ValueDialog& d, const DialogValues& v, SettingsStore& settings);
// TColizeForm's swatch colour, remembered with its positions.
inline constexpr std::string_view kColizeSwatchControl = "Shape1";

} // namespace tapetra
