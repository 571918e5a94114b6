// The catalogue of picture operations: the one list that the command line
// (`tapetra-cli apply` and its usage text), the editor's menus and dialogs
// and the retouch tab read. An operation is added here, in the file of its
// family, and nowhere else.
//
// Operations are written as "Name" or "Name=v1,v2,...", e.g.
// "Helligkeit=-40", "HighMidShadow=200,90,30", "DibFilter=Stark
// Weichzeichnen", "DibFilter=@UserFilt.dat:Kanten".
#pragma once

#include "operation.h"

#include <string>
#include <string_view>
#include <vector>

namespace tapetra {

// Every operation: the colour adjustments, the filters, colour depth and palettes, the geometry, the effects.
const std::vector<Operation>& OperationCatalogue();

// The operation of this name (exactly as written), or nullptr.
const Operation* FindOperation(std::string_view name);

// An operation with checked values, ready to run.
struct OpCall {
    const Operation* op = nullptr;
    OpArgs args;
    std::string text; // as written
};

// Parses "Name" or "Name=v1,v2,..." and checks every value against the
// operation's parameters. Returns false with a message that names the
// unknown operation, the parameter with its range or choices, or the forms
// the operation expects.
bool ParseOperation(std::string_view text, OpCall& call, std::string& error);

// Checks the values part alone ("v1,v2,..."), as a menu item's preset or a
// script gives it; the form is chosen as ParseOperation chooses it.
bool ParseArgs(const Operation& op, std::string_view values, OpArgs& args, std::string& error);

// The defaults of one form, as a dialog starts with them; a parameter
// without a default is left not given.
OpArgs DefaultArgs(const Operation& op, std::size_t form = 0);

// Every operation a menu item runs, found by the item's name or its caption
// (with or without the "&"); in catalogue order. "&Helligkeit, Kontrast und
// Sättigung..." runs three, one after the other.
struct MenuHit {
    const Operation* op;
    const MenuCommand* command;
};
std::vector<MenuHit> FindMenuItem(std::string_view itemOrCaption);

// Runs a checked call. A selection that the operation cannot work with, or
// values that the operation's check refuses for this picture, give BadInput
// with the reason (see MaskProblem and Operation::check).
OpOutcome RunOperation(const OpCall& call, TDib& picture, const OpContext& context);

// The operations with their forms and parameter ranges, one form per line,
// for the command line's usage text.
std::string CatalogueUsage(std::string_view indent);

} // namespace tapetra
