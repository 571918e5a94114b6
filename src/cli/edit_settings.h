// The short names `set NAME=VALUE` takes beside the option controls' own
// names: the line, shape and fill tools' options, and the text dialog's
// font, size and alignment (kept where the dialog keeps them, in the
// user's settings, so the next run of the dialog starts with them).
#pragma once

#include "document/editor_shell.h"

#include <string>
#include <string_view>

namespace tapetra::cli {

// False when `name` is none of the short names (`why` untouched); else
// whether the value was taken, with the reason in `why` when not.
bool IsScriptSetting(std::string_view name);
bool SetScriptSetting(EditorShell& shell, std::string_view name, std::string_view value, std::string& why);

// The lines of the usage text that name them.
const char* ScriptSettingsUsage();

} // namespace tapetra::cli
