/*
 * Maps a menu item to its effect dialog, runs the dialog modally and turns an accepted dialog into
 * an OpCall. A cancel or an unknown item gives nullopt. IsEffectDialog and AskEffectDialog match
 * the same five item strings, so an item added to one needs adding to the other. Only the button
 * dialog touches the settings store; the others open with their defaults.
 */
#include "effect_dialogs.h"

#include "button_form.h"
#include "shadow_form.h"
#include "small_effect_forms.h"

namespace tapetra {

bool IsEffectDialog(std::string_view item)
{
    return item == "Schattenhinzufgen1" || item == "Druckknopferstellen1" || item == "MosaikEffekt1" ||
           item == "Hinzufgen1" || item == "Entfernen1";
}

std::optional<OpCall> AskEffectDialog(QWidget* parent, const OperationDialog& d, SettingsStore& settings)
{
    if (d.item == "Schattenhinzufgen1") {
        TShadowForm form(d.bitCount, parent);
        if (form.exec() != QDialog::Accepted)
            return std::nullopt;
        return ShadowCall(form.Choice(), d.foreground, d.background);
    }
    if (d.item == "Druckknopferstellen1") {
        // A missing setting counts as 1, so the first run opens with a solid border; any nonzero
        // stored value also counts as solid.
        TButtonForm form(settings.ReadInt(kButtonSolidKey).value_or(1) != 0, parent);
        if (form.exec() != QDialog::Accepted)
            return std::nullopt;
        const ButtonChoice choice = form.Choice();
        // The setting is written only after OK, so a cancel keeps the stored choice.
        settings.WriteInt(kButtonSolidKey, choice.solid ? 1 : 0);
        return ButtonCall(choice, d.foreground, d.background);
    }
    if (d.item == "MosaikEffekt1") {
        TMosaikForm form(parent);
        return form.exec() == QDialog::Accepted ? std::optional<OpCall>(form.Call()) : std::nullopt;
    }
    if (d.item == "Hinzufgen1") {
        TNoiseForm form(parent);
        return form.exec() == QDialog::Accepted ? std::optional<OpCall>(form.Call()) : std::nullopt;
    }
    if (d.item == "Entfernen1") {
        TDelNoiseForm form(parent);
        return form.exec() == QDialog::Accepted ? std::optional<OpCall>(form.Call()) : std::nullopt;
    }
    return std::nullopt;
}

} // namespace tapetra
