// Colour depth and palettes in the catalogue: the palette files ("&Palette
// laden + Bild anpassen...", "Palette &laden...", "Palette &speichern...")
// and the two depth submenus. They work on the whole picture whatever is
// selected; a depth change that the menus do not offer for the picture's
// depth leaves it alone (NotApplicable).
//
// DepthDownTo takes the settings of its dialog, all four always given:
// N (1, 4 or 8), METHOD, PALETTE and WINCOLS; a value the dialog disables
// for the others (PALETTE and WINCOLS for N = 1, WINCOLS with the standard
// palette) is accepted and plays no part. N = 0 is "&X Farben (4 Bit/8
// Bit)...", whose dialog asks for the number of colours K instead of the
// palette.
#include "catalogue_families.h"
#include "colour_depth.h"
#include "palette_file.h"

namespace tapetra {

namespace {

// Without memory for the new picture the editor keeps the old one and says
// nothing.
const FailureText kQuietNoMemory{OpStatus::NoMemory, {}, {}};

// "&Palette laden + Bild anpassen..." is offered for every depth but 1 bit.
constexpr DepthSet kNotOneBit{4, 8, 24};

ParamForm Form(std::vector<ParamSpec> params)
{
    ParamForm f;
    f.params = std::move(params);
    return f;
}

ParamSpec PaletteFileParam() { return FileParam("FILE", "a palette file (.PAL) of 16 or 256 colours"); }

ParamSpec WindowsColoursParam() { return IntParam("WINCOLS", 0, 1, 1); }

// "DepthDownTo=0,METHOD,K,WINCOLS": N = 0 leads the values.
ParamForm FreeColoursForm()
{
    ParamForm f = Form({ChoiceParam("METHOD", {"fs", "near"}, "fs"), IntParam("K", 2, 256, 64), WindowsColoursParam()});
    f.lead = "0,";
    return f;
}

// The forms of DepthDownTo; the second is the free number of colours.
enum DepthDownForm { kFixedDepth = 0, kFreeColours = 1 };

DepthMethod MethodOf(const std::string& text)
{
    return text == "dither" ? DepthMethod::Ordered : text == "near" ? DepthMethod::Nearest : DepthMethod::FloydSteinberg;
}

DepthDownSettings SettingsOf(const OpArgs& a)
{
    DepthDownSettings s;
    if (a.form == kFreeColours) { // 0,METHOD,K,WINCOLS
        s.depth = 0;
        s.method = MethodOf(a.Text(0));
        s.colours = a.Int(1);
        s.windowsColours = a.Int(2) == 1;
    } else { // N,METHOD,PALETTE,WINCOLS
        s.depth = std::stoi(a.Text(0));
        s.method = MethodOf(a.Text(1));
        s.optimized = a.Text(2) == "opt";
        s.windowsColours = a.Int(3) == 1;
    }
    return s;
}

std::optional<std::string> CheckDepthDown(const OpArgs& a, int bitCount)
{
    if (a.form == kFixedDepth) {
        if (a.Text(1) == "dither" && (a.Text(0) != "8" || a.Text(2) != "std"))
            return "METHOD dither only with N 8 and PALETTE std";
        return std::nullopt;
    }
    if (bitCount != 8 && bitCount != 24)
        return std::nullopt;
    const bool windowsColours = a.Int(2) == 1;
    const auto [lo, hi] = FreeColoursRange(bitCount, windowsColours);
    const int k = a.Int(1);
    if (k >= lo && k <= hi)
        return std::nullopt;
    const std::string range = std::to_string(lo) + ".." + std::to_string(hi);
    if (bitCount == 8)
        return "K must lie in " + range + " for a picture of 8 bits per pixel";
    return "K must lie in " + range + (windowsColours ? " with WINCOLS 1" : "");
}

OpOutcome FromPalette(const PaletteOutcome& o, const std::string& file)
{
    if (o.message.empty())
        return OpOutcome(o.status);
    return OpOutcome(o.status, file + ": " + std::string(o.message));
}

} // namespace

void AddDepthOperations(std::vector<Operation>& catalogue)
{
    catalogue.push_back({
        .name = "ApplyPalette",
        // Its question asks whether to use Floyd-Steinberg ("fs") or not ("near").
        .menu = {{"PaletteladenBildanpassen1", "&Palette laden + Bild anpassen...", {}}},
        .forms = {Form({PaletteFileParam(), ChoiceParam("METHOD", {"fs", "near"}, "fs")})},
        .depths = kNotOneBit,
        .mask = MaskUse::Ignores,
        .changes = PictureChange::Depth,
        .run = [](TDib& d, const OpArgs& a, const OpContext& c) -> OpOutcome {
            if (d.Info && !kNotOneBit.Has(DibBitCount(d)))
                return OpStatus::NotApplicable;
            return FromPalette(ApplyPalette(d, a.Text(0), a.Text(1) == "fs", c.progress), a.Text(0));
        },
    });
    catalogue.push_back({
        .name = "LoadPalette",
        .menu = {{"Paletteladen1", "Palette &laden...", {}}},
        .forms = {Form({PaletteFileParam()})},
        .depths = {4, 8},
        .mask = MaskUse::Ignores,
        .run = [](TDib& d, const OpArgs& a, const OpContext&) -> OpOutcome {
            return FromPalette(LoadPalette(d, a.Text(0)), a.Text(0));
        },
    });
    catalogue.push_back({
        .name = "SavePalette",
        .menu = {{"Palettespeichern1", "Palette &speichern...", {}}},
        .forms = {Form({FileParam("FILE", "the palette file (.PAL) to write")})},
        .depths = {4, 8},
        .mask = MaskUse::Ignores,
        .run = [](TDib& d, const OpArgs& a, const OpContext&) -> OpOutcome {
            return FromPalette(SavePalette(d, a.Text(0)), a.Text(0));
        },
    });
    catalogue.push_back({
        .name = "DepthDownTo",
        // The items fix N; their dialogs ask for the rest.
        .menu = {{"N2Farbent1Bit1", "&2 Farben (1 Bit)...", {}},
                 {"N16Farbent4Bit1", "&16 Farben (4 Bit)...", {}},
                 {"N256Farbent8Bit1", "2&56 Farben (8 Bit)...", {}},
                 {"XFarben4Bit8Bit1", "&X Farben (4 Bit/8 Bit)...", {}}},
        .forms = {Form({ChoiceParam("N", {"1", "4", "8"}, "1"), ChoiceParam("METHOD", {"fs", "near", "dither"}, "fs"),
                        ChoiceParam("PALETTE", {"opt", "std"}, "opt"), WindowsColoursParam()}),
                  FreeColoursForm()},
        .depths = {4, 8, 24},
        .mask = MaskUse::Ignores,
        .changes = PictureChange::Depth,
        .failures = {kQuietNoMemory},
        .run = [](TDib& d, const OpArgs& a, const OpContext& c) -> OpOutcome {
            const OpStatus status = DepthDownTo(d, SettingsOf(a), c.progress);
            if (status == OpStatus::BadInput)
                return OpOutcome(status, CheckDepthDown(a, DibBitCount(d)).value_or("values the dialog does not allow"));
            return status;
        },
        .check = CheckDepthDown,
    });
    catalogue.push_back({
        .name = "DepthUpTo",
        .menu = {{"N16Farbent4Bit2", "&16 Farben (4 Bit)", "4"},
                 {"N256Farbent8Bit2", "2&56 Farben (8 Bit)", "8"},
                 {"N16MillionenFarbent24Bit1", "1&6 Millionen Farben (24 Bit)", "24"}},
        // SEED: the random colours of the new palette entries.
        .forms = {Form({ChoiceParam("N", {"4", "8", "24"}, "24"), SeedParam()})},
        .depths = {1, 4, 8},
        .mask = MaskUse::Ignores,
        .changes = PictureChange::Depth,
        .failures = {kQuietNoMemory},
        .run = [](TDib& d, const OpArgs& a, const OpContext& c) -> OpOutcome {
            return DepthUpTo(d, std::stoi(a.Text(0)), ChooseSeed(a.Seed(1), c), c.progress);
        },
    });
}

} // namespace tapetra
