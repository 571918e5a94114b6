// The 5 x 5 filters in the catalogue: DibFilter with one of the twelve fixed
// filters (by its menu caption) or a user filter from a filter file, and the
// two luminance filters. All of them change 24-bit pictures only.
#include "catalogue_families.h"
#include "filters.h"
#include "menu_caption.h"

namespace tapetra {

namespace {

constexpr DepthSet kTrueColour{24};

// The working copy of the picture could not be made.
const FailureText kNoWorkingCopy{OpStatus::NoMemory, "Fehler: Nicht genügent Speicher für diese Aktion!", "Fehler"};

// The user filter NAME from the filter file FILE.
OpOutcome RunUserFilter(TDib& picture, const std::string& file, const std::string& name, const OpContext& c)
{
    const std::vector<TFilterRecord> filters = ReadUserFilters(file);
    if (filters.empty())
        return OpOutcome(OpStatus::BadInput, file + ": no user filters could be read from this file");
    for (const TFilterRecord& f : filters) {
        if (FilterName(f) != name)
            continue;
        if (f.Divisor == 0)
            return OpOutcome(OpStatus::BadInput, file + ": " + name + ": Die Division durch 0 ist nicht definiert!");
        return DibFilter(picture, f, c.mask, c.progress);
    }
    return OpOutcome(OpStatus::BadInput, file + ": no filter named \"" + name + "\"");
}

ParamForm FixedFilterForm()
{
    std::vector<std::string_view> captions;
    for (const FixedFilter& f : FixedFilters())
        captions.emplace_back(f.caption);
    ParamForm form;
    form.params = {ChoiceParam("CAPTION", std::move(captions))};
    return form;
}

ParamForm UserFilterForm()
{
    ParamForm form;
    form.lead = "@";
    form.separator = ':';
    form.params = {FileParam("FILE", "a user filter file (UserFilt.dat)"),
                   TextParam("NAME", "the name of a filter in it")};
    return form;
}

std::vector<MenuCommand> FilterMenu()
{
    std::vector<MenuCommand> menu;
    for (const FixedFilter& f : FixedFilters())
        menu.push_back({f.menuItem, f.caption, StripAccelerator(f.caption)});
    // Its dialog chooses the filter from UserFilt.dat.
    menu.push_back({"BenutzerdefinierteFilter1", "Benu&tzerdefinierte Filter...", {}});
    return menu;
}

} // namespace

void AddFilterOperations(std::vector<Operation>& catalogue)
{
    catalogue.push_back({
        .name = "DibFilter",
        .menu = FilterMenu(),
        .forms = {FixedFilterForm(), UserFilterForm()},
        .depths = kTrueColour,
        .failures = {kNoWorkingCopy},
        .run = [](TDib& d, const OpArgs& a, const OpContext& c) -> OpOutcome {
            if (a.form == 1)
                return RunUserFilter(d, a.Text(0), a.Text(1), c);
            const FixedFilter* fixed = FindFixedFilter(a.Text(0));
            if (!fixed)
                return OpOutcome(OpStatus::BadInput, "no fixed filter \"" + StripAccelerator(a.Text(0)) + "\"");
            return ApplyFixedFilter(d, *fixed, c.mask, c.progress);
        },
    });
    catalogue.push_back({
        .name = "DibErodeFilter",
        .menu = {{"Auswachen1", "&Auswaschen", {}}},
        .forms = {ParamForm{}},
        .depths = kTrueColour,
        .failures = {kNoWorkingCopy},
        .run = [](TDib& d, const OpArgs&, const OpContext& c) -> OpOutcome {
            return DibErodeFilter(d, c.mask, c.progress);
        },
    });
    catalogue.push_back({
        .name = "DibDilateFilter",
        .menu = {{"Erweitern1", "&Erweitern", {}}},
        .forms = {ParamForm{}},
        .depths = kTrueColour,
        .failures = {kNoWorkingCopy},
        .run = [](TDib& d, const OpArgs&, const OpContext& c) -> OpOutcome {
            return DibDilateFilter(d, c.mask, c.progress);
        },
    });
}

} // namespace tapetra
