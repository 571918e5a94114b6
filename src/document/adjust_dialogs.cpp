/*
 * Holds the fixed tables of the value dialogs and converts between their control values, catalogue
 * operation calls, parameter text and the settings store. The tables are built once, on first use,
 * and returned by reference, so pointers from FindValueDialog stay valid for the life of the
 * program. Values travel as doubles in control order; each DialogOperation takes a consecutive run
 * of them, and bitsKept maps a control value v to 8 − v in both directions.
 */
#include "adjust_dialogs.h"

#include "settings_store.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace tapetra {

namespace {

DialogControl Track(std::string_view name, std::string_view label, int min, int max, int dflt)
{
    return {name, label, double(min), double(max), 1, double(dflt), false, true};
}

DialogControl Spin(std::string_view name, std::string_view label, int min, int max, int dflt)
{
    return {name, label, double(min), double(max), 1, double(dflt), false, false};
}

// THKForm's three controls feed three one-value operations, while TLightForm and TRGBForm pass all
// three controls to a single operation; the order listed here is the order in which CallsOfValues
// emits the calls.
std::vector<ValueDialog> BuildDialogs()
{
    std::vector<ValueDialog> t;
    t.push_back({"HelligkeitundKontrast1", "THKForm", "Helligkeit, Kontrast und Sättigung", DialogKind::Adjustment,
                 "&OK",
                 {Track("TrackBar1", "Helligkeit:", -127, 127, 0), Track("TrackBar2", "Kontrast:", 0, 200, 100),
                  Track("TrackBar3", "Sättigung:", -100, 100, 0)},
                 {{"Helligkeit", 0, 1}, {"Kontrast", 1, 1}, {"Saettigung", 2, 1}}});
    t.push_back({"GammaKorrektion1", "TGammaForm", "Gamma Korrektur", DialogKind::Adjustment, "&OK",
                 {{"GammaEdit", "Gamma Korrektur:", 0.1, 8.9, 0.1, 1.8, true, false}},
                 {{"Gamma", 0, 1}}});
    t.push_back({"GlanzlichtMitteSchatten1", "TLightForm", "Glanzlicht, Mitte, Schatten", DialogKind::Adjustment,
                 "&OK",
                 {Track("TrackBar1", "Glanzlicht:", 0, 255, 255), Track("TrackBar2", "Mitte:", 0, 255, 128),
                  Track("TrackBar3", "Schatten:", 0, 255, 0)},
                 {{"HighMidShadow", 0, 3}}});
    t.push_back({"RotGrnBlau1", "TRGBForm", "Rot, Grün, Blau", DialogKind::Adjustment, "&OK",
                 {Track("TrackBar1", "Rot:", -100, 100, 0), Track("TrackBar2", "Grün:", -100, 100, 0),
                  Track("TrackBar3", "Blau:", -100, 100, 0)},
                 {{"RedGreenBlue", 0, 3}}});
    // Built as a named value so that the swatch flag, which the brace list leaves false, can be
    // set.
    ValueDialog colize{"Colorieren1", "TColizeForm", "Colorieren...", DialogKind::Adjustment, "&OK",
                       {Track("TrackBar1", "Farbton:", 0, 255, 128), Track("TrackBar2", "Sättigung:", 0, 255, 128)},
                       {{"Colorize", 0, 2}}};
    colize.swatch = true;
    t.push_back(std::move(colize));
    // The control holds the bits kept per channel, from 1 to 7; a value of 6 makes the call
    // DibPoster=2.
    t.push_back({"Tiefebeschrnken1", "TPosterFaktor", "Tiefe beschränken...", DialogKind::OneValue, "OK",
                 {Spin("PosterEdit", "Farbe auf X Bits pro Kanal beschränken:", 1, 7, 4)},
                 {{"DibPoster", 0, 1, true}}});
    t.push_back({"Solarisieren1", "TSolarfaktor", "Solarisieren...", DialogKind::OneValue, "&Ok",
                 {Spin("SolarEdit", "Grenzwert:", 1, 255, 128)},
                 {{"DibSolar", 0, 1}}});
    return t;
}

// Whole numbers print without decimals; reals use the shortest to_chars form, so 1.8 prints as
// "1.8", with to_string as a fallback if the buffer is too small.
std::string NumberText(double v, bool real)
{
    if (!real)
        return std::to_string(static_cast<long long>(v));
    char buf[32];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::to_string(v);
}

// A float spin edit of one decimal keeps tenths.
double Tenths(double v) { return std::round(v * 10.0) / 10.0; }

} // namespace

const std::vector<ValueDialog>& ValueDialogs()
{
    // A function-local static, so the table is built once, on the first call, and C++ makes that
    // first initialisation thread-safe.
    static const std::vector<ValueDialog> table = BuildDialogs();
    return table;
}

const ValueDialog* FindValueDialog(std::string_view item)
{
    for (const ValueDialog& d : ValueDialogs())
        if (d.item == item)
            return &d;
    return nullptr;
}

DialogValues DefaultValues(const ValueDialog& d)
{
    DialogValues v;
    for (const DialogControl& c : d.controls)
        v.push_back(c.dflt);
    return v;
}

// Starts from the defaults, so missing trailing values and NaN or infinite ones keep the default;
// for example, Gamma 2.34 becomes 2.3 and Kontrast 250.7 becomes 200.
DialogValues ClampedValues(const ValueDialog& d, const DialogValues& v)
{
    DialogValues out = DefaultValues(d);
    for (std::size_t i = 0; i < out.size() && i < v.size(); ++i) {
        const DialogControl& c = d.controls[i];
        if (!std::isfinite(v[i]))
            continue;
        const double x = c.real ? Tenths(v[i]) : std::trunc(v[i]);
        out[i] = std::clamp(x, c.min, c.max);
    }
    return out;
}

// Joins each operation's values into "op=v1,v2" text and runs it through ParseOperation, so the
// catalogue checks every parameter; THKForm with -40,120,30 yields Helligkeit=-40, Kontrast=120
// and Saettigung=30. The first failing operation stops the loop with the parser's error, and the
// calls made before it remain in calls.
bool CallsOfValues(const ValueDialog& d, const DialogValues& v, std::vector<OpCall>& calls, std::string& error)
{
    calls.clear();
    if (v.size() != d.controls.size()) {
        error = std::string(d.form) + " has " + std::to_string(d.controls.size()) + " values";
        return false;
    }
    for (const DialogOperation& o : d.operations) {
        std::string text;
        for (int i = 0; i < o.count; ++i) {
            const std::size_t k = static_cast<std::size_t>(o.firstControl + i);
            const double value = o.bitsKept ? 8.0 - v[k] : v[k];
            if (i > 0)
                text += ',';
            text += NumberText(value, d.controls[k].real);
        }
        OpCall call;
        if (!ParseOperation(std::string(o.op) + "=" + text, call, error))
            return false;
        calls.push_back(std::move(call));
    }
    return true;
}

bool ValuesOfParams(const ValueDialog& d, std::string_view op, std::string_view params, DialogValues& v,
                    std::string& error)
{
    v = DefaultValues(d);
    // Without an operation's name the fields stand one for each control.
    std::vector<std::string_view> fields;
    // Splits at every comma and keeps empty fields, so "a,,b" gives three fields and an empty
    // string gives one.
    for (std::size_t start = 0;;) {
        const std::size_t comma = params.find(',', start);
        fields.push_back(params.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
    if (op.empty() && fields.size() != d.controls.size()) {
        error = std::string(d.form) + " takes " + std::to_string(d.controls.size()) + " values";
        return false;
    }
    bool any = false;
    for (const DialogOperation& o : d.operations) {
        if (!op.empty() && o.op != op)
            continue;
        any = true;
        // With a named operation, the whole params text goes to that operation's parser; otherwise
        // its slice of the fields is joined again.
        std::string mine(params);
        if (op.empty()) {
            mine.clear();
            for (int i = 0; i < o.count; ++i) {
                if (i)
                    mine += ',';
                mine += fields[static_cast<std::size_t>(o.firstControl + i)];
            }
        }
        const Operation* operation = FindOperation(o.op);
        OpArgs args;
        if (!operation || !ParseArgs(*operation, mine, args, error))
            return false;
        for (int i = 0; i < o.count; ++i) {
            const std::size_t k = static_cast<std::size_t>(o.firstControl + i);
            const double value = d.controls[k].real ? args.Real(static_cast<std::size_t>(i))
                                                    : double(args.Int(static_cast<std::size_t>(i)));
            v[k] = o.bitsKept ? 8.0 - value : value;
        }
    }
    // Reached when op names no operation of this dialog.
    if (!any) {
        error = std::string(d.form) + " does not run " + std::string(op);
        return false;
    }
    // The range check runs after all operations and covers both parsed values and defaults;
    // Kontrast 250 fails with "Kontrast: runs from 0 to 200".
    for (std::size_t i = 0; i < v.size(); ++i)
        if (v[i] < d.controls[i].min || v[i] > d.controls[i].max) {
            error = std::string(d.controls[i].label) + " runs from " + NumberText(d.controls[i].min, d.controls[i].real) +
                    " to " + NumberText(d.controls[i].max, d.controls[i].real);
            return false;
        }
    return true;
}

DialogValues RememberedValues(const ValueDialog& d, const SettingsStore& settings)
{
    DialogValues v = DefaultValues(d);
    for (std::size_t i = 0; i < v.size(); ++i) {
        const DialogControl& c = d.controls[i];
        const std::optional<std::string> text = settings.Read(SettingsKey(d.form, c.name));
        if (!text)
            continue;
        double x = 0;
        // The whole stored text must parse as a number within range; text such as "12abc", or a
        // value out of range, keeps the default.
        const auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), x);
        if (ec == std::errc() && end == text->data() + text->size() && x >= c.min && x <= c.max)
            v[i] = c.real ? Tenths(x) : std::trunc(x);
    }
    return v;
}

// Writes each control as text under its form and control name, the keys that RememberedValues
// reads back.
void RememberValues(const ValueDialog& d, const DialogValues& v, SettingsStore& settings)
{
    for (std::size_t i = 0; i < v.size() && i < d.controls.size(); ++i)
        settings.Write(SettingsKey(d.form, d.controls[i].name), NumberText(v[i], d.controls[i].real));
}

} // namespace tapetra
