/*
 * Builds the operation list once and turns written operations into checked calls. ParseOperation
 * splits "Name=values", and CheckValues picks a form, reads each field through the parameter
 * specs, then runs the entry's own check with depth 0. RunOperation repeats that check against the
 * real picture's depth and applies the selection rule before calling the entry. Menu lookups and
 * the usage text read the same list, so an entry is described, parsed and run from one record.
 */
#include "operation_catalogue.h"

#include "catalogue_families.h"
#include "menu_caption.h"

#include <algorithm>

namespace tapetra {

namespace {

// Values of one form: the message, and whether it is about the number of
// values rather than one of them.
struct ValuesError {
    std::string message;
    // Set when the values had too few or too many fields; the message is then the list of expected
    // forms and is not prefixed with the written text.
    bool wrongCount = false;
};

std::string Expects(const Operation& op, const std::vector<const ParamForm*>& forms)
{
    std::string list;
    for (const ParamForm* f : forms)
        list += (list.empty() ? "" : " or ") + f->Syntax(op.name);
    return std::string(op.name) + " expects " + list;
}

std::vector<const ParamForm*> AllForms(const Operation& op)
{
    std::vector<const ParamForm*> forms;
    for (const ParamForm& f : op.forms)
        forms.push_back(&f);
    return forms;
}

// Chooses the form: the one whose lead starts the values; otherwise, among
// the forms without a lead, the first whose first parameter accepts the first
// field, or the first of them when none does.
std::optional<ValuesError> ParseValues(const Operation& op, std::string_view values, OpArgs& args)
{
    // Holds the forms without a lead, in catalogue order; forms that take no values are skipped
    // because values were given.
    std::vector<std::size_t> plain;
    for (std::size_t i = 0; i < op.forms.size(); ++i) {
        const ParamForm& f = op.forms[i];
        if (f.params.empty())
            continue;
        if (f.lead.empty()) {
            plain.push_back(i);
        } else if (values.substr(0, f.lead.size()) == f.lead) {
            args.form = i;
            if (auto error = ParseFields(f, values.substr(f.lead.size()), args))
                return ValuesError{error->empty() ? Expects(op, {&f}) : *error, error->empty()};
            return std::nullopt;
        }
    }
    if (plain.empty())
        return ValuesError{Expects(op, AllForms(op)), true};

    std::size_t chosen = plain.front();
    for (std::size_t i : plain) {
        const ParamForm& f = op.forms[i];
        ParamValue first;
        // Parse returns an error text, so no error means the first field fits this form; that
        // field runs up to the first separator, or is the whole text when there is none.
        if (!f.params.front().Parse(values.substr(0, values.find(f.separator)), first)) {
            chosen = i;
            break;
        }
    }
    args.form = chosen;
    // A count error after this fallback lists every plain form, since any of them may have been
    // meant.
    if (auto error = ParseFields(op.forms[chosen], values, args)) {
        if (!error->empty())
            return ValuesError{*error, false};
        std::vector<const ParamForm*> forms;
        for (std::size_t i : plain)
            forms.push_back(&op.forms[i]);
        return ValuesError{Expects(op, forms), true};
    }
    return std::nullopt;
}

// Checks the values part of an operation. Messages about one value name
// `written` (the whole text as given) first, when there is one.
bool CheckValues(const Operation& op, std::string_view values, OpArgs& args, std::string& error,
                 std::string_view written)
{
    // Cleared first, so a failed check leaves no values from an earlier call.
    args = OpArgs{};
    if (!op.TakesParameters()) {
        if (values.empty())
            return true;
        error = std::string(op.name) + " takes no parameters";
        return false;
    }
    if (values.empty()) {
        error = Expects(op, AllForms(op));
        return false;
    }
    if (auto e = ParseValues(op, values, args)) {
        error = e->wrongCount || written.empty() ? e->message : std::string(written) + ": " + e->message;
        return false;
    }
    // Depth 0 means the picture is not known yet, so depth rules pass here and RunOperation checks
    // them again.
    if (auto e = op.check ? op.check(args, 0) : std::nullopt) {
        error = written.empty() ? *e : std::string(written) + ": " + *e;
        return false;
    }
    return true;
}

// Breaks a description after ", " or "; " so that no line is longer than
// `width` (a single part longer than that stays whole).
std::vector<std::string> Wrap(const std::string& text, std::size_t width)
{
    std::vector<std::string> lines(1);
    std::size_t start = 0;
    while (start < text.size()) {
        // find gives npos when a separator is missing, so min picks the other one; with neither,
        // the rest of the text is one part.
        std::size_t end = std::min(text.find(", ", start), text.find("; ", start));
        end = end == std::string::npos ? text.size() : end + 2;
        std::string part = text.substr(start, end - start);
        // width + 1 allows for the trailing blank of ", ", which is trimmed below. With width 10,
        // "A: 0..255; B: 1..5" gives "A: 0..255;" and "B: 1..5".
        if (!lines.back().empty() && lines.back().size() + part.size() > width + 1) {
            while (!lines.back().empty() && lines.back().back() == ' ')
                lines.back().pop_back();
            lines.emplace_back();
        }
        lines.back() += part;
        start = end;
    }
    return lines;
}

// "HIGH, MID, SHADOW: 0..255": neighbours with the same range share it.
std::string DescribeParams(const ParamForm& form)
{
    std::string text;
    for (std::size_t i = 0; i < form.params.size();) {
        const std::string what = form.params[i].Describe();
        std::string names(form.params[i].name);
        std::size_t j = i + 1;
        // Only neighbours share a range: "A, B: 0..255; C: 1..5; D: 0..255" keeps D apart from A
        // and B.
        for (; j < form.params.size() && form.params[j].Describe() == what; ++j)
            names += ", " + std::string(form.params[j].name);
        text += (text.empty() ? "" : "; ") + names + ": " + what;
        i = j;
    }
    return text;
}

} // namespace

const std::vector<Operation>& OperationCatalogue()
{
    // A function-local static, so the families are added once on first use and the pointers that
    // FindOperation and FindMenuItem hand out stay valid.
    static const std::vector<Operation> catalogue = [] {
        std::vector<Operation> list;
        AddColourOperations(list);
        AddFilterOperations(list);
        AddDepthOperations(list);
        AddGeometryOperations(list);
        AddEffectOperations(list);
        return list;
    }();
    return catalogue;
}

const Operation* FindOperation(std::string_view name)
{
    for (const Operation& op : OperationCatalogue())
        if (op.name == name)
            return &op;
    return nullptr;
}

bool ParseArgs(const Operation& op, std::string_view values, OpArgs& args, std::string& error)
{
    return CheckValues(op, values, args, error, {});
}

bool ParseOperation(std::string_view text, OpCall& call, std::string& error)
{
    call = OpCall{};
    call.text = std::string(text);
    // With no "=", npos makes the whole text the name.
    const std::size_t eq = text.find('=');
    const std::string_view name = text.substr(0, eq);
    call.op = FindOperation(name);
    if (!call.op) {
        error = "unknown operation '" + std::string(name) + "'";
        return false;
    }
    // Checked before the values, because an empty value after "=" would otherwise pass as no
    // parameters.
    if (eq != std::string_view::npos && !call.op->TakesParameters()) { // "DibInvert=" too
        error = std::string(name) + " takes no parameters";
        return false;
    }
    const std::string_view values = eq == std::string_view::npos ? std::string_view() : text.substr(eq + 1);
    return CheckValues(*call.op, values, call.args, error, text);
}

OpArgs DefaultArgs(const Operation& op, std::size_t form)
{
    OpArgs args;
    args.form = form;
    // A form index outside the list gives no values, while args.form is still set to it.
    if (form < op.forms.size())
        for (const ParamSpec& p : op.forms[form].params)
            args.values.push_back(p.defaultValue);
    return args;
}

std::vector<MenuHit> FindMenuItem(std::string_view itemOrCaption)
{
    std::vector<MenuHit> hits;
    for (const Operation& op : OperationCatalogue())
        for (const MenuCommand& c : op.menu)
            if (c.item == itemOrCaption || SameCaption(c.caption, itemOrCaption))
                hits.push_back({&op, &c});
    return hits;
}

OpOutcome RunOperation(const OpCall& call, TDib& picture, const OpContext& context)
{
    if (!call.op || !call.op->run)
        return OpOutcome(OpStatus::BadInput, "no operation");
    if (auto problem = MaskProblem(*call.op, context.mask != nullptr))
        return OpOutcome(OpStatus::BadInput, *problem);
    // The check runs only when the picture has Info, since the depth is read from it.
    if (auto problem = call.op->check && picture.Info ? call.op->check(call.args, DibBitCount(picture)) : std::nullopt)
        return OpOutcome(OpStatus::BadInput, call.text.empty() ? *problem : call.text + ": " + *problem);
    return call.op->run(picture, call.args, context);
}

std::string CatalogueUsage(std::string_view indent)
{
    constexpr std::size_t kColumn = 32; // where the parameter descriptions start
    constexpr std::size_t kWidth = 100;
    const std::string pad = std::string(indent) + std::string(kColumn, ' ');
    std::string usage;
    for (const Operation& op : OperationCatalogue()) {
        for (const ParamForm& form : op.forms) {
            const std::string syntax = form.Syntax(op.name);
            usage += std::string(indent) + syntax;
            const std::string described = DescribeParams(form);
            if (described.empty()) {
                usage += "\n";
                continue;
            }
            // Syntax that reaches within two columns of the description column moves the
            // description to the next line, indented by pad.
            if (syntax.size() + 2 > kColumn)
                usage += "\n" + pad;
            else
                usage += std::string(kColumn - syntax.size(), ' ');
            // Descriptions are wrapped to the width left after pad, because every later line
            // starts with pad.
            const std::vector<std::string> lines = Wrap(described, kWidth - pad.size());
            for (std::size_t i = 0; i < lines.size(); ++i)
                usage += (i == 0 ? "" : pad) + lines[i] + "\n";
        }
    }
    return usage;
}

} // namespace tapetra
