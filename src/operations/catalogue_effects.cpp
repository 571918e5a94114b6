// The effects in the catalogue: shadow and button (both need a selection),
// mosaic, and adding and removing noise. Colours are written R,G,B; palette
// pictures take the nearest entry of their palette, as the effect dialogs'
// colour lists do.
#include "catalogue_families.h"
#include "effects.h"
#include "palette_match.h"

namespace tapetra {

namespace {

constexpr DepthSet kTrueColour{24};

const FailureText kNoWorkingCopy{OpStatus::NoMemory, "Fehler: Nicht genügent Speicher für diese Aktion!", "Fehler"};

ParamForm Form(std::vector<ParamSpec> params)
{
    ParamForm f;
    f.params = std::move(params);
    return f;
}

} // namespace

void AddEffectOperations(std::vector<Operation>& catalogue)
{
    // The dialogs' colour lists start on "Hintergrundfarbe", the editor's
    // background colour, which is white for a new picture.
    catalogue.push_back({
        .name = "DrawShadow",
        .menu = {{"Schattenhinzufgen1", "&Schatten hinzufügen...", {}}},
        .forms = {Form({IntParam("DX", -100, 100, 5), IntParam("DY", -100, 100, 5), IntParam("T", 0, 100, 10),
                        IntParam("S", 0, 100, 10), ColourParam("COLOUR", RGB(255, 255, 255))})},
        .depths = kAllDepths,
        .mask = MaskUse::Needs,
        .run = [](TDib& d, const OpArgs& a, const OpContext& c) -> OpOutcome {
            return DrawShadow(d, *c.mask, a.Int(0), a.Int(1), a.Int(2), a.Int(3), ColourValueFor(d, a.Colour(4)),
                              c.progress);
        },
    });
    catalogue.push_back({
        .name = "Buttonize",
        .menu = {{"Druckknopferstellen1", "Druckknopf erstellen...", {}}},
        .forms = {Form({IntParam("W", 0, 100, 10), IntParam("T", 0, 100, 10), ChoiceParam("BORDER", {"solid", "fade"}, "solid"),
                        ColourParam("COLOUR", RGB(255, 255, 255))})},
        .depths = kTrueColour,
        .mask = MaskUse::Needs,
        .run = [](TDib& d, const OpArgs& a, const OpContext& c) -> OpOutcome {
            return Buttonize(d, *c.mask, a.Int(0), a.Int(1), a.ChoiceIndex(2) == 0, a.Colour(3), c.progress);
        },
    });
    catalogue.push_back({
        .name = "MosaikEffekt",
        .menu = {{"MosaikEffekt1", "&Mosaik Effekt...", {}}},
        .forms = {Form({IntParam("A", 1, 100, 4), IntParam("B", 1, 100, 4)})},
        .depths = kAllDepths,
        .run = [](TDib& d, const OpArgs& a, const OpContext& c) -> OpOutcome {
            return MosaikEffekt(d, a.Int(0), a.Int(1), c.mask, c.progress);
        },
    });
    catalogue.push_back({
        .name = "AddNoise",
        .menu = {{"Hinzufgen1", "&Hinzufügen...", {}}},
        .forms = {Form({IntParam("S", 1, 256, 96), IntParam("P", 1, 100, 50), SeedParam()})},
        .depths = kTrueColour,
        .run = [](TDib& d, const OpArgs& a, const OpContext& c) -> OpOutcome {
            return AddNoise(d, a.Int(0), a.Int(1), ChooseSeed(a.Seed(2), c), c.mask, c.progress);
        },
    });
    catalogue.push_back({
        .name = "DelNoise",
        .menu = {{"Entfernen1", "&Entfernen...", {}}},
        .forms = {Form({IntParam("G", 1, 255, 50)})},
        .depths = kTrueColour,
        .failures = {kNoWorkingCopy},
        .run = [](TDib& d, const OpArgs& a, const OpContext& c) -> OpOutcome {
            return DelNoise(d, a.Int(0), c.mask, c.progress);
        },
    });
}

} // namespace tapetra
