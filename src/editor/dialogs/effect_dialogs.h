// The window's side of the effect dialogs: which dialog an item opens and
// the call it answers with. The button dialog keeps its border choice in
// the user settings.
#pragma once

#include "document/operation_dialog.h"
#include "document/settings_store.h"

#include <optional>
#include <string_view>

class QWidget;

namespace tapetra {

// "Feste Umrandung" (1) or "Transparente Umrandung" (0) of TButtonForm.
inline constexpr std::string_view kButtonSolidKey = "Pinselwerk/TButtonForm/SolidCheck";

bool IsEffectDialog(std::string_view item);

std::optional<OpCall> AskEffectDialog(QWidget* parent, const OperationDialog& dialog, SettingsStore& settings);

} // namespace tapetra
