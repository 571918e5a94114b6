// A dialog whose answer is one catalogue operation with its values: the
// shell names the menu item whose dialog the window shows, tells it about
// the picture and, for dialogs with "&Vorschau", how to show a trial on the
// document; the window answers with the call the user chose. Scripts answer
// the same question from the values they were given.
#pragma once

#include "operations/operation_catalogue.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tapetra {

struct OperationDialog {
    std::string_view item; // the menu item that opens the dialog: "Rotieren1"
    int width = 0, height = 0, bitCount = 0; // the document's picture
    // Shows the call's result on the document, computed from the picture as
    // it was when the dialog opened; empty for dialogs without a preview.
    std::function<void(const OpCall&)> preview;
    // The document's foreground and background colours as shown (red,
    // green, blue), for the dialogs that offer them.
    COLORREF foreground = 0, background = 0;
};

// Whether the menu item runs the operation (one of the operations a dialog
// may answer with).
bool ItemRunsOperation(std::string_view item, const Operation& op);

// A script's answer to the item's dialog: "Op=values" naming one of the
// operations the item runs, or just the values when the item runs only one.
// nullopt with the reason in `error`.
std::optional<OpCall> ParseDialogAnswer(std::string_view item, std::string_view text, std::string& error);

} // namespace tapetra
