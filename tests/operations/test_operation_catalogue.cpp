// The operation catalogue: its entries against the menus, dialogs and
// coverage tables of the colour adjustments, the filters, colour depth and
// palettes, and properties that every entry must have, walked over the
// whole catalogue.
#include "operations/color_adjustments.h"
#include "operations/filters.h"
#include "operations/operation_catalogue.h"

#include "support/codec_pictures.h"
#include "support/files.h"
#include "support/picture_copies.h"
#include "support/recording_messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace tapetra;
using namespace tapetra::test;

namespace {

// ---- What the menus, dialogs and coverage tables say ----

struct SpecParam {
    const char* name;
    // For Int parameters lo, hi and dflt are compared as int64 after a cast, and for real ones as
    // doubles against realLo, realHi and the real default. For the other kinds only dflt is
    // compared, against defaultValue.number; lo and hi are ignored.
    double lo, hi, dflt; // whole numbers unless the entry is a real one; a choice's index; a colour value
    // Consulted only while kind is Int: it then makes the expected kind Real and switches the
    // comparison to the real bounds, step and default.
    bool real = false;
    // Compared only for real parameters; the property test later refuses realLo minus step and
    // realHi plus step, so the step sets how far beyond a bound a refused value lies.
    double step = 1;
    ParamKind kind = ParamKind::Int; // Int or Real (see `real`), Choice, File, Colour or Seed
    // Compared element by element with ParamSpec::choices, so order and any "&" in a caption must
    // match exactly.
    std::vector<std::string_view> choices{};
};

// The default is the index of the choice, not its text. ChoiceOf("N", {"4", "8", "24"}, 2) expects
// defaultValue.number to be 2, the choice "24".
SpecParam ChoiceOf(const char* name, std::vector<std::string_view> choices, int dflt)
{
    // lo and hi stay 0 because the catalogue check never compares them for a choice.
    return {name, 0, 0, static_cast<double>(dflt), false, 1, ParamKind::Choice, std::move(choices)};
}
// The COLORREF is carried in the shared double field. The check casts it back to int64 and
// compares it with defaultValue.number, so RGB(255, 255, 255) must come back as the same packed
// value.
SpecParam ColourOf(const char* name, COLORREF dflt)
{
    return {name, 0, 0, static_cast<double>(dflt), false, 1, ParamKind::Colour};
}
// A file parameter has no default: the check expects defaultValue.given to be false.
SpecParam FileOf(const char* name) { return {name, 0, 0, 0, false, 1, ParamKind::File}; }
// Every seed is expected under the name SEED and, like a file, without a given default.
SpecParam SeedOf() { return {"SEED", 0, 0, 0, false, 1, ParamKind::Seed}; }

// One expected catalogue entry. The early entries are written positionally; the later ones use
// designated initialisers so that mask and changes can differ from their defaults.
struct SpecEntry {
    const char* name;
    // Compared in order and one for one with the operation's menu commands. Entries sharing one
    // dialog repeat the same pair, so FindMenuItem finds several operations for it.
    std::vector<std::pair<const char*, const char*>> menu; // item, caption
    // Left empty for DibFilter, which has several forms; the parameter comparison is then skipped
    // and its first form is checked in DibFilterForms instead.
    std::vector<SpecParam> params{};                         // of the first form
    // Checked both ways for 1, 4, 8 and 24 bits: a listed depth must be claimed, and an unlisted
    // one must not be.
    std::vector<int> depths;                                 // the depths whose pictures change
    // Null expects the editor's general text under the application's title; an empty string
    // expects no text at all, and the caption is then not compared.
    const char* noMemoryText = nullptr;                      // with the caption below
    const char* noMemoryCaption = "Fehler";                  // "": the application's title
    MaskUse mask = MaskUse::Honours;
    PictureChange changes = PictureChange::Pixels;
};

// Shared by DibFilter, DibErodeFilter, DibDilateFilter and DelNoise;
// NoWorkingCopyReportsTheTextWithoutShowingIt selects its entries by this text.
const char* const kFilterNoMemory = "Fehler: Nicht genügent Speicher für diese Aktion!";
// One menu pair shared by Helligkeit, Kontrast and Saettigung; MenuItemsFindTheirOperations
// expects exactly these three hits for it.
const std::pair<const char*, const char*> kHkDialog{"HelligkeitundKontrast1", "&Helligkeit, Kontrast und Sättigung..."};
// Expected for AddBorders, NewCanvas and Resize, each with an empty caption, which stands for the
// application's title.
const char* const kSizeFailure = "Fehler beim Ändern der Größe...";
// Expected for CropToMask, Perspektive and Woelben, again under the application's title.
const char* const kNoPictureText = "Fehler: Konnte Bild nicht erstellen! (Zuwenig Speicher?)";
// Shared by RotLeft, RotRight, Rot180 and Rotate, so one rotation dialog item leads to four
// operations.
const std::pair<const char*, const char*> kRotateDialog{"Rotieren1", "&Rotieren..."};

// The expected catalogue as a function-local static: it is built on the first call and returned by
// reference, so every test reads the same vector.
const std::vector<SpecEntry>& Spec()
{
    static const std::vector<SpecEntry> spec = {
        {"DibInvert", {{"Farbenumkehren1", "Farben &umkehren"}}, {}, {1, 4, 8, 24}},
        {"Helligkeit", {kHkDialog}, {{"B", -127, 127, 0}}, {1, 4, 8, 24}},
        {"Kontrast", {kHkDialog}, {{"K", 0, 200, 100}}, {1, 4, 8, 24}},
        {"Saettigung", {kHkDialog}, {{"S", -100, 100, 0}}, {4, 8, 24}},
        {"HighMidShadow",
         {{"GlanzlichtMitteSchatten1", "&Glanzlicht, Mitte, Schatten..."}},
         {{"HIGH", 0, 255, 255}, {"MID", 0, 255, 128}, {"SHADOW", 0, 255, 0}},
         {4, 8, 24}},
        {"RedGreenBlue",
         {{"RotGrnBlau1", "&Rot/Grün/Blau..."}},
         {{"R", -100, 100, 0}, {"G", -100, 100, 0}, {"B", -100, 100, 0}},
         {4, 8, 24}},
        {"Colorize", {{"Colorieren1", "&Colorieren..."}}, {{"HUE", 0, 255, 128}, {"SAT", 0, 255, 128}}, {4, 8, 24}},
        {"Gamma", {{"GammaKorrektion1", "Gamma  &Korrektur..."}}, {{"G", 0.1, 8.9, 1.8, true, 0.1}}, {4, 8, 24}},
        {"DibGrayscale", {{"Graustufen1", "&Graustufen"}}, {}, {4, 8, 24}},
        {"StretchHistogramm", {{"HistogramFunktionen1", "&Farbverteilung optimieren"}}, {}, {4, 8, 24}},
        // Low bits cleared: the dialog's 4 bits per channel at first clear 8 - 4.
        {"DibPoster", {{"Tiefebeschrnken1", "Tiefe &beschränken..."}}, {{"N", 1, 7, 8 - 4}}, {4, 8, 24}},
        {"DibSolar", {{"Solarisieren1", "S&olarisieren..."}}, {{"T", 1, 255, 128}}, {4, 8, 24}},
        {"DibFilter",
         {{"Eckenhervorheben1", "&Ecken hervorheben"},
          {"Eckenfinden1", "Ecken &finden"},
          {"HorizontaleEckenfinden1", "&Horizontale Ecken finden"},
          {"VertikaleEckenfinden1", "&Vertikale Ecken finden"},
          {"Konturenzeichnen1", "&Konturen zeichnen"},
          {"SchwachWeichzeichnen1", "Schwach We&ichzeichnen"},
          {"Soften1", "&Weichzeichnen"},
          {"StarkSoften1", "Stark W&eichzeichnen"},
          {"Sharpen1", "&Schärfen"},
          {"StarkSchrfen1", "Stark Sch&ärfen"},
          {"Emboss1", "Emboss &Horizontal"},
          {"EmbossVertikal1", "Emboss &Vertikal"},
          {"BenutzerdefinierteFilter1", "Benu&tzerdefinierte Filter..."}},
         {},
         {24},
         kFilterNoMemory},
        {"DibErodeFilter", {{"Auswachen1", "&Auswaschen"}}, {}, {24}, kFilterNoMemory},
        {"DibDilateFilter", {{"Erweitern1", "&Erweitern"}}, {}, {24}, kFilterNoMemory},
        // Palettes and colour depth: the whole picture, whatever is selected.
        {.name = "ApplyPalette",
         .menu = {{"PaletteladenBildanpassen1", "&Palette laden + Bild anpassen..."}},
         .params = {FileOf("FILE"), ChoiceOf("METHOD", {"fs", "near"}, 0)},
         .depths = {4, 8, 24},
         .mask = MaskUse::Ignores,
         .changes = PictureChange::Depth},
        {.name = "LoadPalette", .menu = {{"Paletteladen1", "Palette &laden..."}}, .params = {FileOf("FILE")},
         .depths = {4, 8}, .mask = MaskUse::Ignores},
        {.name = "SavePalette", .menu = {{"Palettespeichern1", "Palette &speichern..."}}, .params = {FileOf("FILE")},
         .depths = {4, 8}, .mask = MaskUse::Ignores},
        // The dialog starts with the optimised palette, Floyd-Steinberg and the Windows colours.
        {.name = "DepthDownTo",
         .menu = {{"N2Farbent1Bit1", "&2 Farben (1 Bit)..."},
          {"N16Farbent4Bit1", "&16 Farben (4 Bit)..."},
          {"N256Farbent8Bit1", "2&56 Farben (8 Bit)..."},
          {"XFarben4Bit8Bit1", "&X Farben (4 Bit/8 Bit)..."}},
         .params = {ChoiceOf("N", {"1", "4", "8"}, 0), ChoiceOf("METHOD", {"fs", "near", "dither"}, 0),
                    ChoiceOf("PALETTE", {"opt", "std"}, 0), {"WINCOLS", 0, 1, 1}},
         .depths = {4, 8, 24},
         .noMemoryText = "",
         .mask = MaskUse::Ignores,
         .changes = PictureChange::Depth},
        {.name = "DepthUpTo",
         .menu = {{"N16Farbent4Bit2", "&16 Farben (4 Bit)"},
          {"N256Farbent8Bit2", "2&56 Farben (8 Bit)"},
          {"N16MillionenFarbent24Bit1", "1&6 Millionen Farben (24 Bit)"}},
         .params = {ChoiceOf("N", {"4", "8", "24"}, 2), SeedOf()},
         .depths = {1, 4, 8},
         .noMemoryText = "",
         .mask = MaskUse::Ignores,
         .changes = PictureChange::Depth},
        // Geometry: mirroring and rotation refuse a selection (their floating
        // selection variants are the editor's); the new sizes drop it.
        {.name = "FlipH", .menu = {{"Horizontalspiegeln1", "&Horizontal spiegeln"}}, .depths = {1, 4, 8, 24},
         .mask = MaskUse::Refuses},
        {.name = "FlipV", .menu = {{"Vertikalspiegeln1", "&Vertikal spiegeln"}}, .depths = {1, 4, 8, 24},
         .mask = MaskUse::Refuses},
        {.name = "RotLeft", .menu = {kRotateDialog}, .depths = {1, 4, 8, 24}, .mask = MaskUse::Refuses,
         .changes = PictureChange::Size},
        {.name = "RotRight", .menu = {kRotateDialog}, .depths = {1, 4, 8, 24}, .mask = MaskUse::Refuses,
         .changes = PictureChange::Size},
        {.name = "Rot180", .menu = {kRotateDialog}, .depths = {1, 4, 8, 24}, .mask = MaskUse::Refuses,
         .changes = PictureChange::Size},
        {.name = "Rotate",
         .menu = {kRotateDialog},
         .params = {{"ANGLE", 0.01, 359.99, 45.0, true, 1}, ChoiceOf("DIRECTION", {"left", "right"}, 0)},
         .depths = {1, 4, 8, 24},
         .mask = MaskUse::Refuses,
         .changes = PictureChange::Size},
        {.name = "AddBorders",
         .menu = {{"Randhinzufgen1", "R&and hinzufügen..."}},
         .params = {{"TOP", 0, 16000, 0}, {"BOTTOM", 0, 16000, 0}, {"RIGHT", 0, 16000, 0}, {"LEFT", 0, 16000, 0}},
         .depths = {1, 4, 8, 24},
         .noMemoryText = kSizeFailure,
         .noMemoryCaption = "",
         .mask = MaskUse::Ignores,
         .changes = PictureChange::Size},
        {.name = "NewCanvas",
         .menu = {{"Rahmenvergrern1", "&Leinwandgröße ändern..."}},
         .params = {{"W", 1, 32767, 320}, {"H", 1, 32767, 200}, {"LEFT", -16000, 16000, 0}, {"TOP", -16000, 16000, 0}},
         .depths = {1, 4, 8, 24},
         .noMemoryText = kSizeFailure,
         .noMemoryCaption = "",
         .mask = MaskUse::Ignores,
         .changes = PictureChange::Size},
        {.name = "CropToMask",
         .menu = {{"ZurAuswahlverkleinern1", "Zur Auswahl ver&kleinern"}},
         .depths = {1, 4, 8, 24},
         .noMemoryText = kNoPictureText,
         .noMemoryCaption = "",
         .mask = MaskUse::Needs,
         .changes = PictureChange::Size},
        {.name = "Resize",
         .menu = {{"Grendern1", "&Größe ändern..."}},
         .params = {{"W", 1, 32767, 320}, {"H", 1, 32767, 200}, {"INTERPOLATE", 0, 1, 1}},
         .depths = {1, 4, 8, 24},
         .noMemoryText = kSizeFailure,
         .noMemoryCaption = "",
         .mask = MaskUse::Ignores,
         .changes = PictureChange::Size},
        {.name = "Perspektive",
         .menu = {{"Perspektive1", "&Perspektive/Schrägstellen..."}},
         .params = {{"S", -100, 100, 50}, ChoiceOf("MODE", {"persp", "skew"}, 0), ChoiceOf("DIRECTION", {"h", "v"}, 0)},
         .depths = {24},
         .noMemoryText = kNoPictureText,
         .noMemoryCaption = ""},
        {.name = "Woelben",
         .menu = {{"Wlben1", "&Wölben..."}},
         .params = {{"K", 0.01, 10.0, 1.4, true, 0.1}, ChoiceOf("DIRECTION", {"h", "v", "both"}, 2)},
         .depths = {24},
         .noMemoryText = kNoPictureText,
         .noMemoryCaption = ""},
        // Effects. The colour lists start on the background colour, white
        // for a new picture.
        {.name = "DrawShadow",
         .menu = {{"Schattenhinzufgen1", "&Schatten hinzufügen..."}},
         .params = {{"DX", -100, 100, 5}, {"DY", -100, 100, 5}, {"T", 0, 100, 10}, {"S", 0, 100, 10},
                    ColourOf("COLOUR", RGB(255, 255, 255))},
         .depths = {1, 4, 8, 24},
         .mask = MaskUse::Needs},
        {.name = "Buttonize",
         .menu = {{"Druckknopferstellen1", "Druckknopf erstellen..."}},
         .params = {{"W", 0, 100, 10}, {"T", 0, 100, 10}, ChoiceOf("BORDER", {"solid", "fade"}, 0),
                    ColourOf("COLOUR", RGB(255, 255, 255))},
         .depths = {24},
         .mask = MaskUse::Needs},
        {"MosaikEffekt", {{"MosaikEffekt1", "&Mosaik Effekt..."}}, {{"A", 1, 100, 4}, {"B", 1, 100, 4}}, {1, 4, 8, 24}},
        {"AddNoise", {{"Hinzufgen1", "&Hinzufügen..."}}, {{"S", 1, 256, 96}, {"P", 1, 100, 50}, SeedOf()}, {24}},
        {"DelNoise", {{"Entfernen1", "&Entfernen..."}}, {{"G", 1, 255, 50}}, {24}, kFilterNoMemory},
    };
    // The catalogue test also walks the catalogue in the other direction, so every catalogue entry
    // needs an entry here and the reverse.
    return spec;
}

// Looks an operation up by name for a test. On a miss it records a non-fatal failure and returns
// the first catalogue entry, so the caller still gets a reference; this assumes the catalogue is
// not empty.
const Operation& Op(const char* name)
{
    const Operation* op = FindOperation(name);
    EXPECT_NE(op, nullptr) << name;
    // Falling back keeps the returning test going after the failure has been reported; its later
    // checks then run against the wrong entry.
    return op ? *op : OperationCatalogue().front();
}

// ---- Values written as text ----

std::string RealText(double v)
{
    // std::to_chars with no format writes the shortest text that reads back to the same double, so
    // 1.8 becomes "1.8" and 0.1 becomes "0.1". 32 characters hold any such text.
    char buf[32];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, end);
}

// Which value of each parameter CallOf and Compose write: its lowest, its default or its highest.
enum class Pick { Default, Low, High };

// A valid value of the parameter as the command line writes it; empty for a
// seed, which is then left out.
std::string ValueText(const ParamSpec& p, Pick pick)
{
    const ParamValue& d = p.defaultValue;
    switch (p.kind) {
    case ParamKind::Int:
        // Helligkeit gives "-127" for Low, "127" for High and "0" for Default.
        return std::to_string(pick == Pick::Low ? p.lo : pick == Pick::High ? p.hi : d.number);
    case ParamKind::Real:
        // For Gamma, Low writes "0.1", High "8.9" and Default "1.8", each through RealText.
        return RealText(pick == Pick::Low ? p.realLo : pick == Pick::High ? p.realHi : d.real);
    case ParamKind::Choice:
        // Only the default pick uses the given default's text. Without a given default it falls
        // back to the first choice, as Low does, while High takes the last.
        if (pick == Pick::Default && d.given)
            return d.text;
        return std::string(pick == Pick::High ? p.choices.back() : p.choices.front());
    case ParamKind::File:
        // Only the text is written. The runs skip forms with file parameters, so no file of this
        // name is needed.
        return "filters.dat";
    case ParamKind::Text:
        return "name";
    case ParamKind::Colour:
        // Low and Default both give black and High gives white, written as three components.
        return pick == Pick::High ? "255,255,255" : "0,0,0";
    case ParamKind::Seed:
        return {};
    }
    // Reached only for a kind that none of the cases above handle.
    return {};
}

// "Name=lead v1 sep v2 ...", with parameter `at` written as `value`.
std::string Compose(const Operation& op, const ParamForm& form, std::size_t at, const std::string& value,
                    Pick pick = Pick::Default)
{
    // The form's lead comes straight after the '=' and before the first value.
    std::string text = std::string(op.name) + "=" + std::string(form.lead);
    bool first = true;
    for (std::size_t i = 0; i < form.params.size(); ++i) {
        // The value is chosen before the seed test, so a seed that is the parameter under test
        // keeps its explicit text.
        const std::string v = i == at ? value : ValueText(form.params[i], pick);
        // Untested seeds are dropped, which makes them optional. With a comma separator, AddNoise
        // at its defaults is written "AddNoise=96,50".
        if (form.params[i].kind == ParamKind::Seed && i != at)
            continue;
        // The separator goes only between values that were written, so a skipped seed leaves no
        // empty field.
        text += (first ? "" : std::string(1, form.separator)) + v;
        first = false;
    }
    return text;
}

// Parses parameter `at` written as `value`, the others at their defaults. When
// the operation's check refuses that (a rule between values), the other
// choices are tried until one call is accepted: every value must be usable
// in some call.
bool ParseWithValue(const Operation& op, const ParamForm& form, std::size_t at, const std::string& value, OpCall& call,
                    std::string& error)
{
    // First attempt: the tested value with every other parameter at its default.
    const std::string text = Compose(op, form, at, value);
    if (ParseOperation(text, call, error))
        return true;
    // The text of this first attempt prefixes the error, and that error is what the caller sees if
    // the search below also fails.
    error = text + ": " + error;
    // Without a check, a refusal can only be about the values themselves, so trying other choices
    // cannot help.
    if (!op.check)
        return false;
    std::vector<std::string> values(form.params.size());
    // Depth-first search over every choice parameter except the tested one. The first combination
    // that parses is kept in `call`. DepthDownTo with N under test tries up to 3 × 2 = 6 texts.
    std::function<bool(std::size_t)> tryFrom = [&](std::size_t i) -> bool {
        // All positions are filled, so the values are joined as in Compose, leaving empty seeds
        // out.
        if (i == form.params.size()) {
            std::string t = std::string(op.name) + "=" + std::string(form.lead);
            for (std::size_t k = 0; k < values.size(); ++k)
                if (!(form.params[k].kind == ParamKind::Seed && values[k].empty()))
                    t += (k == 0 ? "" : std::string(1, form.separator)) + values[k];
            // Kept local, so the error from the first attempt survives a failed search.
            std::string e;
            return ParseOperation(t, call, e);
        }
        const ParamSpec& p = form.params[i];
        // The tested parameter and every non-choice parameter are fixed; only choices vary.
        if (i == at || p.kind != ParamKind::Choice) {
            values[i] = i == at ? value : ValueText(p, Pick::Default);
            return tryFrom(i + 1);
        }
        // Choices are tried in their listed order, so the earliest accepted combination wins.
        for (std::string_view c : p.choices) {
            values[i] = std::string(c);
            if (tryFrom(i + 1))
                return true;
        }
        return false;
    };
    return tryFrom(0);
}

// A form that names a file or takes text cannot run in these tests. The same test also decides
// where a seed is allowed.
bool RunsWithoutFiles(const ParamForm& form)
{
    for (const ParamSpec& p : form.params)
        if (p.kind == ParamKind::File || p.kind == ParamKind::Text)
            return false;
    return true;
}

// A call of the first form with all values picked alike.
OpCall CallOf(const Operation& op, Pick pick)
{
    OpCall call;
    std::string error;
    // A form without parameters is written as the bare name, because "Name=" is refused with
    // "takes no parameters", as the parsing test shows.
    const std::string text = op.forms[0].params.empty() ? std::string(op.name) : Compose(op, op.forms[0], SIZE_MAX, "", pick);
    EXPECT_TRUE(ParseOperation(text, call, error)) << text << ": " << error;
    return call;
}

// A 24-bit picture with dark and bright areas and no colour at 0 or 255, so
// that every operation of the catalogue finds something to change.
TDib DarkAndBright()
{
    // Left half (x < 5): red 20..32, green 30..55, blue 10..14. Right half: red 215..220, green
    // 205..209, blue 221..225. No channel reaches 0 or 255, so a brightening or darkening step is
    // never clipped away.
    return MakePicture(10, 6, 24, [](int x, int y) {
        return x < 5 ? RGB(20 + 3 * x, 30 + 5 * y, 10 + x) : RGB(220 - y, 200 + x, 230 - x);
    });
}

std::vector<std::uint8_t> PaletteBytes(const TDib& dib)
{
    // The whole LogPal member is compared as raw bytes, so a change to any palette entry or header
    // field is caught.
    const auto* p = reinterpret_cast<const std::uint8_t*>(&dib.LogPal);
    return std::vector<std::uint8_t>(p, p + sizeof dib.LogPal);
}

} // namespace

// ---- The entries against the menus, dialogs and coverage tables ----

TEST(OperationCatalogue, EntriesAreTheMenusDialogsAndDepthsOfTheirParts)
{
    // Collects the names described here, so that the last loop can find catalogue entries that
    // Spec lacks.
    std::set<std::string> described;
    for (const SpecEntry& s : Spec()) {
        described.insert(s.name);
        const Operation* op = FindOperation(s.name);
        // ASSERT ends the test here, because the checks below dereference op.
        ASSERT_NE(op, nullptr) << s.name;
        // Sizes must agree before the pairs are compared by index.
        ASSERT_EQ(op->menu.size(), s.menu.size()) << s.name;
        for (std::size_t i = 0; i < s.menu.size(); ++i) {
            EXPECT_EQ(op->menu[i].item, s.menu[i].first) << s.name;
            EXPECT_EQ(op->menu[i].caption, s.menu[i].second) << s.name;
        }
        // Only the first form is compared. at(0) throws if an operation has no forms, and
        // NamesAndMenuItemsAreUnique reports that case separately.
        const std::vector<ParamSpec>& params = op->forms.at(0).params;
        // Skipped only when Spec lists no parameters and the operation has several forms, which
        // here is only DibFilter.
        if (!s.params.empty() || op->forms.size() == 1) {
            ASSERT_EQ(params.size(), s.params.size()) << s.name;
            for (std::size_t i = 0; i < s.params.size(); ++i) {
                const SpecParam& want = s.params[i];
                const ParamSpec& p = params[i];
                EXPECT_EQ(p.name, want.name) << s.name;
                // For a non-Int kind, the kind, the choices and the default are compared, while
                // the bounds are not.
                if (want.kind != ParamKind::Int) {
                    ASSERT_EQ(p.kind, want.kind) << s.name << " " << want.name;
                    EXPECT_EQ(p.choices, want.choices) << s.name << " " << want.name;
                    if (want.kind == ParamKind::File || want.kind == ParamKind::Seed)
                        EXPECT_FALSE(p.defaultValue.given) << s.name << " " << want.name;
                    else
                        EXPECT_EQ(p.defaultValue.number, static_cast<std::int64_t>(want.dflt)) << s.name << " " << want.name;
                    continue;
                }
                // An entry written with only a name and numbers has kind Int, and its `real` flag
                // decides between Int and Real.
                ASSERT_EQ(p.kind, want.real ? ParamKind::Real : ParamKind::Int) << s.name << " " << want.name;
                if (want.real) {
                    EXPECT_DOUBLE_EQ(p.realLo, want.lo) << s.name;
                    EXPECT_DOUBLE_EQ(p.realHi, want.hi) << s.name;
                    EXPECT_DOUBLE_EQ(p.step, want.step) << s.name;
                    EXPECT_DOUBLE_EQ(p.defaultValue.real, want.dflt) << s.name;
                } else {
                    EXPECT_EQ(p.lo, static_cast<std::int64_t>(want.lo)) << s.name << " " << want.name;
                    EXPECT_EQ(p.hi, static_cast<std::int64_t>(want.hi)) << s.name << " " << want.name;
                    EXPECT_EQ(p.defaultValue.number, static_cast<std::int64_t>(want.dflt)) << s.name << " " << want.name;
                }
                // Every whole and real parameter must carry a default, which a dialog starts with.
                EXPECT_TRUE(p.defaultValue.given) << s.name << " " << want.name;
            }
        }
        for (int bits : {1, 4, 8, 24}) {
            const bool want = std::find(s.depths.begin(), s.depths.end(), bits) != s.depths.end();
            // Has must match the list exactly; claiming one depth too many fails as well as one
            // too few.
            EXPECT_EQ(op->depths.Has(bits), want) << s.name << " at " << bits << " bits";
        }
        EXPECT_EQ(op->mask, s.mask) << s.name;
        EXPECT_EQ(op->changes, s.changes) << s.name;
        // Every entry must have a NoMemory text; Done must have none (checked below).
        const std::optional<FailureText> noMemory = op->Failure(OpStatus::NoMemory);
        ASSERT_TRUE(noMemory) << s.name;
        // Empty means the picture is kept and nothing is said, so only the empty text is required.
        if (s.noMemoryText && !*s.noMemoryText) { // the picture stays, nothing is said
            EXPECT_EQ(noMemory->text, "") << s.name;
        } else if (s.noMemoryText) {
            EXPECT_EQ(noMemory->text, s.noMemoryText) << s.name;
            // An empty expected caption here stands for the application's title.
            EXPECT_EQ(noMemory->caption, s.noMemoryCaption) << s.name;
        } else { // the editor's own text under the application's title
            EXPECT_EQ(noMemory->text, "Fehler: nicht genug Speicher für diese Operation!") << s.name;
            EXPECT_EQ(noMemory->caption, "") << s.name;
        }
        EXPECT_FALSE(op->Failure(OpStatus::Done)) << s.name;
    }
    // The reverse direction: an operation added to the catalogue fails here until Spec describes
    // it.
    for (const Operation& op : OperationCatalogue())
        EXPECT_TRUE(described.count(std::string(op.name))) << op.name << " is not described here";
}

// DibFilter takes a fixed filter by its caption, or a user filter by name
// from a filter file.
TEST(OperationCatalogue, DibFilterForms)
{
    const Operation& op = Op("DibFilter");
    ASSERT_EQ(op.forms.size(), 2u);
    // The first form takes a caption; the second takes a file and a filter name after the lead.
    EXPECT_EQ(op.forms[0].Syntax(op.name), "DibFilter=CAPTION");
    EXPECT_EQ(op.forms[1].Syntax(op.name), "DibFilter=@FILE:NAME");
    ASSERT_EQ(op.forms[0].params.size(), 1u);
    const std::vector<std::string_view>& captions = op.forms[0].params[0].choices;
    // The twelve fixed filters are the entries of the menu before the user filters.
    ASSERT_EQ(captions.size() + 1, op.menu.size());
    // Captions and menu entries must agree in order, "&" included.
    for (std::size_t i = 0; i < captions.size(); ++i)
        EXPECT_EQ(captions[i], op.menu[i].caption);
}

TEST(OperationCatalogue, NamesAndMenuItemsAreUnique)
{
    // Operation names must be unique, because FindOperation and the parser look operations up by
    // name.
    std::set<std::string_view> names;
    // Keyed by operation, so one dialog item may serve several operations, but not twice within
    // one.
    std::set<std::pair<std::string_view, std::string_view>> items; // several operations may share one dialog
    // Records the first caption seen for each item; every later use of that item must carry the
    // same caption.
    std::map<std::string_view, std::string_view> captionOfItem;
    for (const Operation& op : OperationCatalogue()) {
        EXPECT_TRUE(names.insert(op.name).second) << op.name;
        EXPECT_NE(op.run, nullptr) << op.name;
        EXPECT_FALSE(op.forms.empty()) << op.name;
        EXPECT_FALSE(op.menu.empty()) << op.name;
        for (const MenuCommand& m : op.menu) {
            EXPECT_TRUE(items.insert({op.name, m.item}).second) << op.name << " " << m.item;
            // emplace keeps an existing entry, so `at` points at the first caption whether or not
            // the item is fresh.
            const auto [at, fresh] = captionOfItem.emplace(m.item, m.caption);
            EXPECT_EQ(at->second, m.caption) << m.item << " has two captions";
        }
    }
}

// ---- Properties of every entry ----

// Each parameter: its bounds are accepted, one step beyond each is refused
// with a message that names the parameter and its range; each choice is
// accepted, with or without its "&", and anything else refused.
TEST(OperationCatalogue, EveryParameterAcceptsItsBoundsAndRefusesOneStepBeyond)
{
    for (const Operation& op : OperationCatalogue()) {
        for (std::size_t f = 0; f < op.forms.size(); ++f) {
            const ParamForm& form = op.forms[f];
            for (std::size_t i = 0; i < form.params.size(); ++i) {
                const ParamSpec& p = form.params[i];
                // Matches messages such as "B must be a whole number in -127..127".
                const std::string who = std::string(p.name) + " must";
                // Uses ParseWithValue, so a value that clashes only with a default of another
                // parameter is still accepted. The chosen form must be `f`, which for DibFilter's
                // second form means the parser picked that form.
                auto accept = [&](const std::string& value) {
                    OpCall call;
                    std::string error;
                    EXPECT_TRUE(ParseWithValue(op, form, i, value, call, error)) << error;
                    EXPECT_EQ(call.args.form, f) << op.name << " " << p.name << " " << value;
                    return call.args;
                };
                // Refusals use the defaults only, with no retry, and the error must name both the
                // parameter and its range.
                auto refuse = [&](const std::string& value, const std::string& range) {
                    const std::string text = Compose(op, form, i, value);
                    OpCall call;
                    std::string error;
                    EXPECT_FALSE(ParseOperation(text, call, error)) << text;
                    EXPECT_NE(error.find(who), std::string::npos) << text << ": " << error;
                    EXPECT_NE(error.find(range), std::string::npos) << text << ": " << error;
                };
                switch (p.kind) {
                case ParamKind::Int: {
                    // For Helligkeit the range reads "-127..127"; the refused values are then -128
                    // and 128.
                    const std::string range = std::to_string(p.lo) + ".." + std::to_string(p.hi);
                    EXPECT_EQ(accept(std::to_string(p.lo)).Int(i), p.lo) << op.name;
                    EXPECT_EQ(accept(std::to_string(p.hi)).Int(i), p.hi) << op.name;
                    refuse(std::to_string(p.lo - 1), range);
                    refuse(std::to_string(p.hi + 1), range);
                    EXPECT_TRUE(p.defaultValue.number >= p.lo && p.defaultValue.number <= p.hi) << op.name;
                    break;
                }
                case ParamKind::Real: {
                    // A zero step would refuse the bounds themselves, and a negative one would
                    // move the refused values inside the range.
                    ASSERT_GT(p.step, 0) << op.name;
                    const std::string range = RealText(p.realLo) + ".." + RealText(p.realHi);
                    EXPECT_DOUBLE_EQ(accept(RealText(p.realLo)).Real(i), p.realLo) << op.name;
                    EXPECT_DOUBLE_EQ(accept(RealText(p.realHi)).Real(i), p.realHi) << op.name;
                    // For Gamma, 0.1 - 0.1 is exactly 0, so "0" must be refused with "0.1..8.9" in
                    // the message.
                    refuse(RealText(p.realLo - p.step), range);
                    refuse(RealText(p.realHi + p.step), range);
                    EXPECT_TRUE(p.defaultValue.real >= p.realLo && p.defaultValue.real <= p.realHi) << op.name;
                    break;
                }
                case ParamKind::Choice:
                    ASSERT_FALSE(p.choices.empty()) << op.name;
                    for (std::size_t c = 0; c < p.choices.size(); ++c) {
                        EXPECT_EQ(accept(std::string(p.choices[c])).ChoiceIndex(i), c) << op.name;
                        // A caption written with or without its "&" must select the same index;
                        // both DibFilter captions and menu captions carry one.
                        EXPECT_EQ(accept(StripAccelerator(p.choices[c])).ChoiceIndex(i), c) << op.name;
                    }
                    // An unknown choice must be refused with a message listing the choices.
                    refuse("no such choice", "one of");
                    break;
                case ParamKind::File:
                case ParamKind::Text:
                    // Here an empty value leaves "Name=" with nothing after it, and the parser
                    // reports the syntax instead of an empty value. Every other form must refuse
                    // the empty field itself.
                    if (form.params.size() == 1 && form.lead.empty()) { // "Name=" gives no value at all
                        OpCall call;
                        std::string error;
                        EXPECT_FALSE(ParseOperation(std::string(op.name) + "=", call, error)) << op.name;
                        EXPECT_NE(error.find("expects " + form.Syntax(op.name)), std::string::npos) << error;
                    } else {
                        refuse("", "not be empty");
                    }
                    break;
                case ParamKind::Colour:
                    // A colour is three components, each in 0..255. Both a too-high first
                    // component and a negative last one must be refused.
                    EXPECT_EQ(accept("255,255,255").Colour(i), RGB(255, 255, 255)) << op.name;
                    accept("0,0,0");
                    refuse("256,0,0", "0..255");
                    refuse("0,0,-1", "0..255");
                    break;
                case ParamKind::Seed:
                    // A seed is an unsigned 32-bit value: 4294967295 is its top, and one more must
                    // be refused.
                    EXPECT_EQ(accept("4294967295").Seed(i), 4294967295u) << op.name;
                    refuse("4294967296", "0..4294967295");
                    // A seed must be last, because an omitted seed then shortens the text only at
                    // its end.
                    EXPECT_EQ(i + 1, form.params.size()) << op.name << ": a seed comes last";
                    EXPECT_TRUE(RunsWithoutFiles(form)) << op.name << ": a seed with a file name is ambiguous";
                    break;
                }
            }
        }
    }
}

// Each entry runs on a small picture of every depth it claims and leaves the
// others alone (NotApplicable, not a byte changed); the progress bar reads 0
// at the start and at the end.
TEST(OperationCatalogue, EveryEntryRunsOnTheDepthsItClaims)
{
    for (const Operation& op : OperationCatalogue()) {
        for (int bits : {1, 4, 8, 24}) {
            // Palette pictures are 6 × 5 at 1, 4 and 8 bits; 24 bits uses the dark and bright
            // picture.
            TDib picture = bits == 24 ? DarkAndBright() : PalettePicture(6, 5, bits);
            // Snapshots taken before the run let an unclaimed depth be checked for not a byte
            // changed.
            const auto pixels = PixelBytes(picture);
            const auto palette = PaletteBytes(picture);
            std::vector<int> progress;
            OpContext context;
            context.progress = [&](int p) { progress.push_back(p); };
            // Covers x 1..3 from the second row down; only operations that need a selection get
            // it.
            const TDib mask = MakeMask(DibWidth(picture), DibHeight(picture), [](int x, int y) { return x >= 1 && x <= 3 && y >= 1; });
            if (op.mask == MaskUse::Needs)
                context.mask = &mask;
            // Every entry runs with its default values, even those whose outcome is skipped below.
            const OpOutcome outcome = RunOperation(CallOf(op, Pick::Default), picture, context);
            const std::string what = std::string(op.name) + " at " + std::to_string(bits) + " bits";
            // An unclaimed depth must report NotApplicable and keep both the pixels and the
            // palette.
            if (!op.depths.Has(bits)) {
                EXPECT_EQ(outcome.status, OpStatus::NotApplicable) << what;
                EXPECT_EQ(PixelBytes(picture), pixels) << what;
                EXPECT_EQ(PaletteBytes(picture), palette) << what;
                continue;
            }
            // These ran too, but their outcome is not checked because their file does not exist.
            if (!RunsWithoutFiles(op.forms[0])) // its file is not there: the palette tests run these
                continue;
            EXPECT_EQ(outcome.status, OpStatus::Done) << what << ": " << outcome.detail;
            ASSERT_FALSE(progress.empty()) << what;
            EXPECT_EQ(progress.front(), 0) << what;
            EXPECT_EQ(progress.back(), 0) << what;
            // Every reported value must be a percentage, and the first and last must be 0.
            for (int p : progress)
                ASSERT_TRUE(p >= 0 && p <= 100) << what << ": " << p;
        }
    }
}

// An entry that honours the selection keeps every byte outside it, and with
// its lowest, default or highest values changes something inside it.
TEST(OperationCatalogue, EntriesThatHonourTheSelectionKeepTheRest)
{
    const TDib original = DarkAndBright();
    // Columns 2..7 from the second row down. The selection crosses the dark and bright halves at x
    // = 5, so both halves lie inside it and outside it.
    auto selected = [](int x, int y) { return x >= 2 && x <= 7 && y >= 1; };
    const TDib mask = MakeMask(10, 6, selected);
    for (const Operation& op : OperationCatalogue()) {
        // Only entries that honour a selection and claim 24 bits are tested, because the picture
        // is 24-bit.
        if (op.mask != MaskUse::Honours || !op.depths.Has(24))
            continue;
        // Summed over the three picks, so a pick that changes nothing is allowed as long as
        // another one does.
        int changedInside = 0;
        for (Pick pick : {Pick::Low, Pick::Default, Pick::High}) {
            // A fresh copy for each pick, so changes from one pick do not carry into the next.
            TDib picture = DeepCopy(original);
            OpContext context;
            context.mask = &mask;
            ASSERT_EQ(RunOperation(CallOf(op, pick), picture, context).status, OpStatus::Done) << op.name;
            for (int y = 0; y < 6; ++y)
                for (int x = 0; x < 10; ++x) {
                    const bool changed = getpixel(picture, x, y) != getpixel(original, x, y);
                    if (!selected(x, y)) {
                        // ASSERT stops at the first change outside the selection and names the
                        // pixel.
                        ASSERT_FALSE(changed) << op.name << " changed " << x << "," << y << " outside the selection";
                    }
                    changedInside += changed;
                }
        }
        EXPECT_GT(changedInside, 0) << op.name << " changed nothing: the check above would prove little";
    }
}

// Operations show no message boxes; the failure text comes from the entry.
TEST(OperationCatalogue, NoWorkingCopyReportsTheTextWithoutShowingIt)
{
    TDib wide; // a working copy 4 pixels wider than the widest picture cannot be made
    // One row at kMaxDibSide - 2 still fits, so only the larger working copy the operation needs
    // can fail.
    newdib(wide, kMaxDibSide - 2, 1, 24, nullptr, 0);
    ASSERT_NE(wide.Bits, nullptr);
    const auto bytes = PixelBytes(wide);
    // Of the four entries that use the filter text, the three skipped below leave only DelNoise to
    // run here.
    for (const SpecEntry& s : Spec()) {
        if (!s.noMemoryText || std::string_view(s.noMemoryText) != kFilterNoMemory)
            continue; // the texts of pictures too large for their new size: see the geometry's test
        // The convolution and the luminance filters keep only a few rows, so
        // they filter even this picture (see the filters' test).
        if (s.name == std::string_view("DibFilter") || s.name == std::string_view("DibErodeFilter") ||
            s.name == std::string_view("DibDilateFilter"))
            continue;
        // Created for each entry, so messages.shown holds only what this one run showed.
        RecordingMessages messages;
        const Operation& op = Op(s.name);
        // DelNoise runs with its default G = 50 and no selection.
        const OpOutcome outcome = RunOperation(CallOf(op, Pick::Default), wide, OpContext{});
        EXPECT_EQ(outcome.status, OpStatus::NoMemory) << s.name;
        EXPECT_TRUE(messages.shown.empty()) << s.name << ": " << messages.shown[0].text;
        // The text comes from the entry's Failure for the returned status, not from anything the
        // run showed.
        EXPECT_EQ(op.Failure(outcome.status)->text, s.noMemoryText) << s.name;
        // A run that fails for lack of memory must leave the picture's bytes as they were.
        EXPECT_EQ(PixelBytes(wide), bytes) << s.name;
    }
}

// ---- Parsing as the command line writes operations ----

TEST(OperationCatalogue, ParsingMessages)
{
    struct Case {
        std::string text;
        std::string error;
    };
    // Operation names are case-sensitive. A parameterless operation refuses "=", and a wrong
    // number of values reports the syntax. "Gamma=0,5" shows that the comma separates values, so
    // it gives two values rather than 0.5.
    const std::vector<Case> cases = {
        {"Unbekannt=3", "unknown operation 'Unbekannt'"},
        {"helligkeit=3", "unknown operation 'helligkeit'"},
        {"DibInvert=", "DibInvert takes no parameters"},
        {"Helligkeit", "Helligkeit expects Helligkeit=B"},
        {"Helligkeit=", "Helligkeit expects Helligkeit=B"},
        {"Helligkeit=1,2", "Helligkeit expects Helligkeit=B"},
        {"Helligkeit=x", "Helligkeit=x: B must be a whole number in -127..127"},
        {"Gamma=0,5", "Gamma expects Gamma=G"},
        {"DibFilter", "DibFilter expects DibFilter=CAPTION or DibFilter=@FILE:NAME"},
        {"DibFilter=@nofile", "DibFilter expects DibFilter=@FILE:NAME"},
        {"DibFilter=Weichzeichner", "CAPTION must be one of \"Ecken hervorheben\", \"Ecken finden\""},
    };
    for (const Case& c : cases) {
        OpCall call;
        std::string error;
        // Each expected error needs only to appear somewhere in the message.
        EXPECT_FALSE(ParseOperation(c.text, call, error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << ": " << error;
    }
    OpCall call;
    std::string error;
    // After "@" the file ends at the first ':', and everything after that, further colons, blanks
    // and "Ä" included, is the filter name.
    ASSERT_TRUE(ParseOperation("DibFilter=@my:filters.dat:Kanten: Ä", call, error)) << error;
    EXPECT_EQ(call.args.form, 1u);
    EXPECT_EQ(call.args.Text(0), "my");
    EXPECT_EQ(call.args.Text(1), "filters.dat:Kanten: Ä");
}

TEST(OperationCatalogue, UserFiltersComeFromTheirFile)
{
    TempDir dir;
    TFilterRecord mine;
    // Divisor 3, bias 40 and two weights, so the result differs from any fixed filter.
    SetFilterName(mine, "Kanten");
    mine.Divisor = 3;
    mine.Bias = 40;
    mine.SetWeight(0, 4, 5);
    mine.SetWeight(3, 1, -2);
    TFilterRecord zero;
    SetFilterName(zero, "Null");
    // A zero divisor is accepted when written and refused only when the filter is run.
    zero.Divisor = 0;
    ASSERT_TRUE(WriteUserFilters(dir / "UserFilt.dat", {mine, zero}));
    // An empty file must be reported like a missing one.
    WriteText(dir / "empty.dat", "");

    const TDib original = Noise24(9, 7, 3);
    TDib want = DeepCopy(original);
    // The expected result comes from calling DibFilter directly with the same record, so the
    // operation must match it byte for byte.
    ASSERT_EQ(DibFilter(want, mine), OpStatus::Done);
    OpCall call;
    std::string error;
    ASSERT_TRUE(ParseOperation("DibFilter=@" + (dir / "UserFilt.dat") + ":Kanten", call, error)) << error;
    TDib picture = DeepCopy(original);
    ASSERT_EQ(RunOperation(call, picture, OpContext{}).status, OpStatus::Done);
    EXPECT_EQ(PixelBytes(picture), PixelBytes(want));

    struct Case {
        std::string text;
        std::string detail;
    };
    // Each case parses, because the file is read only when the call runs. The run must then report
    // BadInput with the given detail.
    const std::vector<Case> cases = {
        {"DibFilter=@" + (dir / "UserFilt.dat") + ":Fehlt", "no filter named \"Fehlt\""},
        {"DibFilter=@" + (dir / "UserFilt.dat") + ":Null", "Null: Die Division durch 0 ist nicht definiert!"},
        {"DibFilter=@" + (dir / "empty.dat") + ":Kanten", "no user filters could be read"},
        {"DibFilter=@" + (dir / "missing.dat") + ":Kanten", "no user filters could be read"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(ParseOperation(c.text, call, error)) << error;
        picture = DeepCopy(original);
        const OpOutcome outcome = RunOperation(call, picture, OpContext{});
        EXPECT_EQ(outcome.status, OpStatus::BadInput) << c.text;
        EXPECT_NE(outcome.detail.find(c.detail), std::string::npos) << c.text << ": " << outcome.detail;
        // A refused run must leave every pixel as it was.
        EXPECT_EQ(PixelBytes(picture), PixelBytes(original)) << c.text;
    }
}

// ---- Menus ----

TEST(OperationCatalogue, MenuItemsFindTheirOperations)
{
    // One dialog, three operations, run in this order.
    for (const char* key : {"&Helligkeit, Kontrast und Sättigung...", "Helligkeit, Kontrast und Sättigung...",
                            "HelligkeitundKontrast1"}) {
        // The caption with its "&", the caption without it and the item name all find the same
        // three operations, in the order in which they run.
        const std::vector<MenuHit> hits = FindMenuItem(key);
        ASSERT_EQ(hits.size(), 3u) << key;
        EXPECT_EQ(hits[0].op->name, "Helligkeit");
        EXPECT_EQ(hits[1].op->name, "Kontrast");
        EXPECT_EQ(hits[2].op->name, "Saettigung");
    }
    // An operation's name is not a menu key.
    EXPECT_TRUE(FindMenuItem("Helligkeit").empty());
    // The "&" is dropped but the two blanks are kept, so the caption with one blank finds nothing.
    ASSERT_EQ(FindMenuItem("Gamma Korrektur...").size(), 0u); // the caption has two blanks
    ASSERT_EQ(FindMenuItem("Gamma  Korrektur...").size(), 1u);

    // A fixed filter's item runs DibFilter with its filter, "Konturen
    // zeichnen" with the inversion after it.
    const std::vector<MenuHit> contours = FindMenuItem("Konturenzeichnen1");
    // The fixed filter's item leads only to DibFilter; its filter comes from the command's preset.
    ASSERT_EQ(contours.size(), 1u);
    EXPECT_EQ(contours[0].op->name, "DibFilter");
    OpCall call;
    call.op = contours[0].op;
    std::string error;
    // The preset is parsed like command-line arguments, so the item runs exactly what its preset
    // text says.
    ASSERT_TRUE(ParseArgs(*call.op, contours[0].command->preset, call.args, error)) << error;
    const TDib original = Noise24(8, 6, 2);
    TDib picture = DeepCopy(original);
    ASSERT_EQ(RunOperation(call, picture, OpContext{}).status, OpStatus::Done);
    TDib want = DeepCopy(original);
    TFilterRecord edges; // 3 x 3: centre 8, the eight neighbours -1
    for (int c = 1; c <= 3; ++c)
        for (int r = 1; r <= 3; ++r)
            edges.SetWeight(c, r, c == 2 && r == 2 ? 8 : -1);
    // The expected picture is the edge filter followed by the inversion, in that order.
    ASSERT_EQ(DibFilter(want, edges), OpStatus::Done);
    ASSERT_EQ(DibInvert(want), OpStatus::Done);
    // The menu item must produce the same bytes as the two steps run by hand.
    EXPECT_EQ(PixelBytes(picture), PixelBytes(want));
}

TEST(OperationCatalogue, EveryPresetIsAValidCall)
{
    for (const Operation& op : OperationCatalogue())
        for (const MenuCommand& m : op.menu) {
            // An item without a preset opens its dialog and has nothing to parse.
            if (m.preset.empty())
                continue;
            OpArgs args;
            std::string error;
            EXPECT_TRUE(ParseArgs(op, m.preset, args, error)) << m.item << ": " << error;
        }
    // A dialog starts with the defaults of its operation.
    const OpArgs hms = DefaultArgs(Op("HighMidShadow"));
    ASSERT_EQ(hms.values.size(), 3u);
    EXPECT_EQ(hms.Int(0), 255);
    EXPECT_EQ(hms.Int(1), 128);
    EXPECT_EQ(hms.Int(2), 0);
    EXPECT_DOUBLE_EQ(DefaultArgs(Op("Gamma")).Real(0), 1.8);
}

// ---- Usage text ----

TEST(OperationCatalogue, UsageListsEveryFormWithItsRanges)
{
    // Each line is indented by the two blanks passed in, which the search below adds to every
    // syntax.
    const std::string usage = CatalogueUsage("  ");
    std::vector<std::string> lines;
    std::istringstream in(usage);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    for (const std::string& line : lines)
        EXPECT_LE(line.size(), 100u) << line;
    for (const Operation& op : OperationCatalogue())
        for (const ParamForm& form : op.forms) {
            const std::string start = "  " + form.Syntax(op.name);
            bool found = false;
            for (const std::string& line : lines)
                found = found || line == start || line.rfind(start + " ", 0) == 0;
            EXPECT_TRUE(found) << start;
            for (const ParamSpec& p : form.params) {
                if (p.kind == ParamKind::Int || p.kind == ParamKind::Real) {
                    // Each whole or real parameter's Describe text, which includes its range, must
                    // appear somewhere in the usage.
                    EXPECT_NE(usage.find(p.Describe()), std::string::npos) << op.name << " " << p.name;
                }
            }
        }
    // Parameters sharing one range are listed together: HIGH, MID and SHADOW appear under a single
    // 0..255.
    EXPECT_NE(usage.find("HIGH, MID, SHADOW: 0..255"), std::string::npos) << usage;
    // Choices appear quoted and without their "&", so "Stark W&eichzeichnen" is listed as "Stark
    // Weichzeichnen".
    EXPECT_NE(usage.find("\"Stark Weichzeichnen\""), std::string::npos) << usage;
}
