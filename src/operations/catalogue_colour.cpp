// The colour adjustments in the catalogue: their menu items, the ranges and
// defaults of their dialogs, and the depths they change (palette pictures
// through their 16 or 256 entries, 24-bit ones pixel by pixel).
#include "catalogue_families.h"
#include "color_adjustments.h"

namespace tapetra {

namespace {

// Only DibInvert, Helligkeit and Kontrast also handle 1-bit pictures, so they use kAllDepths, and
// every other adjustment here is limited to palette and 24-bit pictures.
constexpr DepthSet kNotOneBit{4, 8, 24};

// The three operations of "Helligkeit, Kontrast und Sättigung...": its dialog
// runs them one after the other.
const MenuCommand kBrightnessDialog{"HelligkeitundKontrast1", "&Helligkeit, Kontrast und Sättigung...", {}};

// Sets only the parameter list and leaves every other field of the form at its default, so these
// forms have no lead text or separator of their own.
ParamForm Form(std::vector<ParamSpec> params)
{
    ParamForm f;
    f.params = std::move(params);
    return f;
}

} // namespace

// Each run lambda reads its arguments by position, so a.Int(i) or a.Real(i) must stay in the same
// order as the ParamSpecs of its form; reordering the specs silently swaps the values.
void AddColourOperations(std::vector<Operation>& catalogue)
{
    catalogue.push_back({
        .name = "DibInvert",
        .menu = {{"Farbenumkehren1", "Farben &umkehren", {}}},
        .forms = {ParamForm{}},
        .depths = kAllDepths,
        .run = [](TDib& d, const OpArgs&, const OpContext& c) -> OpOutcome {
            // c.mask may be null; the adjustment then works on the whole 24-bit picture, and
            // palette pictures ignore it anyway.
            return DibInvert(d, c.mask, c.progress);
        },
    });
    // Helligkeit, Kontrast and Saettigung share one MenuCommand, so the one dialog item maps to
    // all three operations.
    catalogue.push_back({
        .name = "Helligkeit",
        .menu = {kBrightnessDialog},
        .forms = {Form({IntParam("B", -127, 127, 0)})},
        .depths = kAllDepths,
        .run = [](TDib& d, const OpArgs& a, const OpContext& c) -> OpOutcome {
            // The default B = 0 leaves every channel unchanged, since c' = c + 0.
            return Helligkeit(d, a.Int(0), c.mask, c.progress);
        },
    });
    catalogue.push_back({
        .name = "Kontrast",
        .menu = {kBrightnessDialog},
        .forms = {Form({IntParam("K", 0, 200, 100)})},
        .depths = kAllDepths,
        .run = [](TDib& d, const OpArgs& a, const OpContext& c) -> OpOutcome {
            // K = 100 is the neutral default: smaller values pull channels toward 127, larger ones
            // push them away.
            return Kontrast(d, a.Int(0), c.mask, c.progress);
        },
    });
    catalogue.push_back({
        .name = "Saettigung",
        .menu = {kBrightnessDialog},
        .forms = {Form({IntParam("S", -100, 100, 0)})},
        .depths = kNotOneBit,
        .run = [](TDib& d, const OpArgs& a, const OpContext& c) -> OpOutcome {
            // The factor is (S + 100) / 100, so S = -100 gives 0 and every channel becomes 128
            // (grey), while S = 100 doubles each distance from 128.
            return Saettigung(d, a.Int(0), c.mask, c.progress);
        },
    });
    catalogue.push_back({
        .name = "HighMidShadow",
        .menu = {{"GlanzlichtMitteSchatten1", "&Glanzlicht, Mitte, Schatten...", {}}},
        .forms = {Form({IntParam("HIGH", 0, 255, 255), IntParam("MID", 0, 255, 128), IntParam("SHADOW", 0, 255, 0)})},
        .depths = kNotOneBit,
        .run = [](TDib& d, const OpArgs& a, const OpContext& c) -> OpOutcome {
            // With the defaults 255, 128, 0 no luminance is cut off and mid adds 128 - 128 = 0.
            return HighMidShadow(d, a.Int(0), a.Int(1), a.Int(2), c.mask, c.progress);
        },
    });
    catalogue.push_back({
        .name = "RedGreenBlue",
        .menu = {{"RotGrnBlau1", "&Rot/Grün/Blau...", {}}},
        .forms = {Form({IntParam("R", -100, 100, 0), IntParam("G", -100, 100, 0), IntParam("B", -100, 100, 0)})},
        .depths = kNotOneBit,
        .run = [](TDib& d, const OpArgs& a, const OpContext& c) -> OpOutcome {
            // Each channel is scaled by (p + 100) / 100; for example R = 100 turns 200 into 400,
            // which is limited to 255, and -100 turns it into 0.
            return RedGreenBlue(d, a.Int(0), a.Int(1), a.Int(2), c.mask, c.progress);
        },
    });
    catalogue.push_back({
        .name = "Colorize",
        .menu = {{"Colorieren1", "&Colorieren...", {}}},
        .forms = {Form({IntParam("HUE", 0, 255, 128), IntParam("SAT", 0, 255, 128)})},
        .depths = kNotOneBit,
        .run = [](TDib& d, const OpArgs& a, const OpContext& c) -> OpOutcome {
            return Colorize(d, a.Int(0), a.Int(1), c.mask, c.progress);
        },
    });
    catalogue.push_back({
        .name = "Gamma",
        .menu = {{"GammaKorrektion1", "Gamma  &Korrektur...", {}}}, // two blanks, as the menu has them
        .forms = {Form({RealParam("G", 0.1, 8.9, 0.1, 1.8)})},
        .depths = kNotOneBit,
        .run = [](TDib& d, const OpArgs& a, const OpContext& c) -> OpOutcome {
            // With gamma 1 a channel of 128 stays 2*128 - 256*0.5 = 128; with gamma 2 it becomes
            // 256 - 256*0.25 = 192.
            return Gamma(d, a.Real(0), c.mask, c.progress);
        },
    });
    catalogue.push_back({
        .name = "DibGrayscale",
        .menu = {{"Graustufen1", "&Graustufen", {}}},
        .forms = {ParamForm{}},
        .depths = kNotOneBit,
        .run = [](TDib& d, const OpArgs&, const OpContext& c) -> OpOutcome {
            return DibGrayscale(d, c.mask, c.progress);
        },
    });
    catalogue.push_back({
        .name = "StretchHistogramm",
        .menu = {{"HistogramFunktionen1", "&Farbverteilung optimieren", {}}},
        .forms = {ParamForm{}},
        .depths = kNotOneBit,
        .run = [](TDib& d, const OpArgs&, const OpContext& c) -> OpOutcome {
            return StretchHistogramm(d, c.mask, c.progress);
        },
    });
    // N is the number of low bits cleared; the dialog asks for the bits kept
    // per channel (1..7, 4 at first) and passes 8 minus that.
    catalogue.push_back({
        .name = "DibPoster",
        .menu = {{"Tiefebeschrnken1", "Tiefe &beschränken...", {}}},
        .forms = {Form({IntParam("N", 1, 7, 4)})},
        .depths = kNotOneBit,
        .run = [](TDib& d, const OpArgs& a, const OpContext& c) -> OpOutcome {
            // The cast cannot lose bits because N is limited to 1..7; keeping 4 bits gives N = 4,
            // and a channel of 183 (10110111) becomes 176 (10110000).
            return DibPoster(d, static_cast<std::uint8_t>(a.Int(0)), c.mask, c.progress);
        },
    });
    catalogue.push_back({
        .name = "DibSolar",
        .menu = {{"Solarisieren1", "S&olarisieren...", {}}},
        .forms = {Form({IntParam("T", 1, 255, 128)})},
        .depths = kNotOneBit,
        .run = [](TDib& d, const OpArgs& a, const OpContext& c) -> OpOutcome {
            // The default T = 128 inverts colours whose R + G + B is at least 3 * 127 = 381.
            return DibSolar(d, a.Int(0), c.mask, c.progress);
        },
    });
}

} // namespace tapetra
