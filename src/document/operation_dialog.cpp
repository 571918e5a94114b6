/*
 * Turns the text typed into an operation dialog into an OpCall for a catalogue operation that the
 * menu item runs. When the item runs a single operation, the text may be bare values; otherwise it
 * must be written as OP=VALUES, naming one of the item's operations.
 */
#include "operation_dialog.h"

#include <string>

namespace tapetra {

bool ItemRunsOperation(std::string_view item, const Operation& op)
{
    for (const MenuCommand& c : op.menu)
        if (c.item == item)
            return true;
    return false;
}

std::optional<OpCall> ParseDialogAnswer(std::string_view item, std::string_view text, std::string& error)
{
    const std::vector<MenuHit> hits = FindMenuItem(item);
    if (hits.empty()) {
        error = "the menu item \"";
        error.append(item).append("\" runs no catalogue operation");
        return std::nullopt;
    }
    OpCall call;
    const std::size_t eq = text.find('=');
    const std::string_view lead = text.substr(0, eq);
    // Without an '=', find returns npos and lead is the whole text, so a bare operation name is
    // also tried. The lead only counts if this item runs that operation.
    if (const Operation* named = FindOperation(lead); named && ItemRunsOperation(item, *named)) {
        if (!ParseOperation(text, call, error))
            return std::nullopt;
        return call;
    }
    if (hits.size() != 1) {
        error = "the dialog of \"";
        error.append(item).append("\" answers with one of:");
        for (const MenuHit& h : hits)
            error.append(" ").append(h.op->name);
        error += "; write OP=VALUES";
        return std::nullopt;
    }
    call.op = hits[0].op;
    if (!ParseArgs(*call.op, text, call.args, error))
        return std::nullopt;
    call.text = std::string(call.op->name);
    if (!text.empty())
        call.text.append("=").append(text);
    return call;
}

} // namespace tapetra
