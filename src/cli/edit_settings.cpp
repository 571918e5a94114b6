/*
 * Maps the script's short setting names onto the editor. Six names are aliases of option controls
 * and go to the shell's SetControl under the control's own name. The names font, size and align
 * change the text dialog's choice instead: it is loaded from the shell's settings, one field is
 * changed and the whole choice is stored back. Callers ask IsScriptSetting first, because
 * SetScriptSetting sends every name that is not an alias to the text branch.
 */
#include "edit_settings.h"

#include "document/text_choice.h"

#include <charconv>

namespace tapetra::cli {

namespace {

// A short name for an option control.
struct Alias {
    std::string_view name, control;
};
constexpr Alias kAliases[] = {
    {"width", "BreitEdit"},    {"type", "TypBox"},          {"style", "StilBox"},
    {"tolerance", "TolEdit"},  {"fillstyle", "FillStyleBox"}, {"direction", "DirectBox"},
};

// Only the named field changes; the other stored fields are written back as they were loaded, and
// nothing is stored when the value is refused. Any name other than font or size is read as align.
bool SetText(EditorShell& shell, std::string_view name, std::string_view value, std::string& why)
{
    TextChoice c = LoadTextChoice(shell.Settings());
    if (name == "font") {
        if (value.empty()) {
            why = "font takes a font family";
            return false;
        }
        c.font.family = std::string(value);
    } else if (name == "size") {
        int v = 0;
        // The whole value must be digits that from_chars consumes: "24" gives 24, while "24px", ""
        // and "0" are refused.
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
        if (ec != std::errc() || end != value.data() + value.size() || v < 1 || v > 1000) {
            why = "size takes the font's height in pixels, 1 … 1000";
            return false;
        }
        c.font.pixelHeight = v;
    } else {
        if (value == "left")
            c.align = TextAlign::Left;
        else if (value == "center")
            c.align = TextAlign::Center;
        else if (value == "right")
            c.align = TextAlign::Right;
        else {
            why = "align takes left, center or right";
            return false;
        }
    }
    StoreTextChoice(shell.Settings(), c);
    return true;
}

} // namespace

// Checked before SetScriptSetting, because SetText reads any unknown name as align.
bool IsScriptSetting(std::string_view name)
{
    for (const Alias& a : kAliases)
        if (a.name == name)
            return true;
    return name == "font" || name == "size" || name == "align";
}

bool SetScriptSetting(EditorShell& shell, std::string_view name, std::string_view value, std::string& why)
{
    // Aliases are tried first, so a control alias never reaches SetText.
    for (const Alias& a : kAliases)
        if (a.name == name)
            return shell.SetControl(a.control, value, &why);
    return SetText(shell, name, value, why);
}

const char* ScriptSettingsUsage()
{
    return "                            Short names: width (BreitEdit), type (TypBox), style (StilBox),\n"
           "                            tolerance (TolEdit), fillstyle (FillStyleBox), direction (DirectBox);\n"
           "                            the text dialog's font=FAMILY, size=PIXELS, align=left|center|right\n";
}

} // namespace tapetra::cli
