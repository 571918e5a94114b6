/*
 * Reads and describes single parameter values. Each ParamSpec parses its text by kind into a
 * ParamValue and states its range for messages and usage. ParseFields splits a form's text on its
 * separator, fits the field count to the parameters, then hands each field to its spec. Numbers
 * are read with from_chars, so the locale plays no part. Every failure returns a message naming
 * the parameter, except a wrong field count, which returns an empty string for the caller to
 * replace.
 */
#include "operation_params.h"

#include "menu_caption.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace tapetra {

namespace {

// Seeds span the whole unsigned 32-bit range, 0..4294967295, held in a signed 64-bit value like
// the other numbers.
constexpr std::int64_t kSeedMax = std::numeric_limits<std::uint32_t>::max();

enum class Number { Ok, NotANumber, TooLarge };

// Drops a leading "+" (from_chars takes only "-"); false when nothing but a
// sign, or two signs, are left.
bool SignAllowed(std::string_view& text)
{
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        // "+5" becomes "5"; "+-5", "++5", "+" and "" are refused; "-5" is left for from_chars.
        if (!text.empty() && text.front() == '-')
            return false;
    }
    return !text.empty() && text.front() != '+';
}

// A whole decimal number with an optional sign and nothing else around it.
Number ReadInt(std::string_view text, std::int64_t& value)
{
    if (!SignAllowed(text))
        return Number::NotANumber;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Tested before the error code. An out-of-range number still consumes all its digits, so it
    // reaches TooLarge, while trailing text such as "12x" is NotANumber.
    if (ptr != end)
        return Number::NotANumber;
    if (ec == std::errc::result_out_of_range)
        return Number::TooLarge;
    return ec == std::errc() ? Number::Ok : Number::NotANumber;
}

// A finite decimal number such as 1.8, -2 or 1e-1, read the same whatever
// the locale says.
bool ReadReal(std::string_view text, double& value)
{
    if (!SignAllowed(text))
        return false;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::general);
    // from_chars also reads "inf" and "nan", which isfinite refuses; an out-of-range value fails
    // through ec.
    return ec == std::errc() && ptr == end && std::isfinite(value);
}

std::string RealText(double v)
{
    char buf[32];
    const auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, v);
    // to_chars without a precision writes the shortest text that reads back to v, so 0.5 shows as
    // "0.5"; on failure the text is empty.
    return ec == std::errc() ? std::string(buf, ptr) : std::string();
}

// The choices without their "&"; all in quotes when one of them holds a blank.
std::string ChoiceList(const std::vector<std::string_view>& choices)
{
    bool quote = false;
    // Quoting is decided for the whole list, so either every choice is quoted or none is.
    for (std::string_view c : choices)
        quote = quote || c.find(' ') != std::string_view::npos;
    std::string list;
    for (std::string_view c : choices) {
        if (!list.empty())
            list += ", ";
        if (quote)
            list += '"';
        list += StripAccelerator(c);
        if (quote)
            list += '"';
    }
    return list;
}

std::string Named(const ParamSpec& p, std::string_view what) { return std::string(p.name) + " " + std::string(what); }

std::vector<std::string_view> Split(std::string_view text, char sep)
{
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t at = text.find(sep);
        // Empty parts are kept: "a,,b" gives three parts, and empty text gives one empty part, so
        // a field count is never zero.
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos)
            return parts;
        text.remove_prefix(at + 1);
    }
}

} // namespace

std::string ParamSpec::Describe() const
{
    switch (kind) {
    case ParamKind::Int:
        return std::to_string(lo) + ".." + std::to_string(hi);
    case ParamKind::Real:
        return RealText(realLo) + ".." + RealText(realHi);
    case ParamKind::Choice:
        return "one of " + ChoiceList(choices);
    case ParamKind::File:
    case ParamKind::Text:
        return std::string(note);
    case ParamKind::Colour:
        return "R,G,B, each 0..255";
    case ParamKind::Seed:
        return "0.." + std::to_string(kSeedMax) + ", may be left out";
    }
    return {};
}

std::optional<std::string> ParamSpec::Parse(std::string_view text, ParamValue& out) const
{
    // Reset first, so a failed parse leaves given false and no stale number, real or text.
    out = ParamValue{};
    switch (kind) {
    case ParamKind::Int:
    case ParamKind::Seed: {
        const std::int64_t min = kind == ParamKind::Seed ? 0 : lo;
        const std::int64_t max = kind == ParamKind::Seed ? kSeedMax : hi;
        const std::string range = std::to_string(min) + ".." + std::to_string(max);
        std::int64_t v = 0;
        // TooLarge means the digits did not fit 64 bits, so only the range is named, not the need
        // for a whole number.
        switch (ReadInt(text, v)) {
        case Number::NotANumber:
            return Named(*this, "must be a whole number in " + range);
        case Number::TooLarge:
            return Named(*this, "must lie in " + range);
        case Number::Ok:
            break;
        }
        if (v < min || v > max)
            return Named(*this, "must lie in " + range);
        out.number = v;
        break;
    }
    case ParamKind::Real: {
        double v = 0;
        if (!ReadReal(text, v))
            return Named(*this, "must be a number in " + Describe());
        if (v < realLo || v > realHi)
            return Named(*this, "must lie in " + Describe());
        out.real = v;
        break;
    }
    case ParamKind::Choice: {
        std::size_t i = 0;
        // Matching uses SameCaption, so "umkehren" and "&umkehren" pick the same choice. number
        // becomes the index, and text the choice as listed, with its "&".
        while (i < choices.size() && !SameCaption(choices[i], text))
            ++i;
        if (i == choices.size())
            return Named(*this, "must be " + Describe());
        out.number = static_cast<std::int64_t>(i);
        out.text = std::string(choices[i]);
        break;
    }
    case ParamKind::File:
    case ParamKind::Text:
        if (text.empty())
            return Named(*this, "must not be empty");
        out.text = std::string(text);
        break;
    case ParamKind::Colour: {
        // Needs exactly three comma parts, each a whole number in 0..255; "255,0" or "1,2,3,4"
        // fails as a whole with the same message.
        const std::vector<std::string_view> parts = Split(text, ',');
        std::int64_t rgb[3] = {};
        bool ok = parts.size() == 3;
        for (std::size_t i = 0; ok && i < 3; ++i)
            ok = ReadInt(parts[i], rgb[i]) == Number::Ok && rgb[i] >= 0 && rgb[i] <= 255;
        if (!ok)
            return Named(*this, "must be " + Describe());
        out.number = RGB(static_cast<int>(rgb[0]), static_cast<int>(rgb[1]), static_cast<int>(rgb[2]));
        break;
    }
    }
    // given is set only here, after the value has passed every check of its kind.
    out.given = true;
    return std::nullopt;
}

ParamSpec IntParam(std::string_view name, std::int64_t lo, std::int64_t hi, std::int64_t dflt)
{
    ParamSpec p;
    p.name = name;
    p.kind = ParamKind::Int;
    p.lo = lo;
    p.hi = hi;
    p.defaultValue.given = true;
    p.defaultValue.number = dflt;
    return p;
}

ParamSpec RealParam(std::string_view name, double lo, double hi, double step, double dflt)
{
    ParamSpec p;
    p.name = name;
    p.kind = ParamKind::Real;
    p.realLo = lo;
    p.realHi = hi;
    p.step = step;
    p.defaultValue.given = true;
    p.defaultValue.real = dflt;
    return p;
}

ParamSpec ChoiceParam(std::string_view name, std::vector<std::string_view> choices, std::string_view dflt)
{
    ParamSpec p;
    p.name = name;
    p.kind = ParamKind::Choice;
    p.choices = std::move(choices);
    if (!dflt.empty())
        p.Parse(dflt, p.defaultValue); // leaves `given` false when dflt is no choice
    return p;
}

// A File parameter has no default, so DefaultArgs leaves it not given; its note also serves as its
// description.
ParamSpec FileParam(std::string_view name, std::string_view note)
{
    ParamSpec p;
    p.name = name;
    p.kind = ParamKind::File;
    p.note = note;
    return p;
}

ParamSpec TextParam(std::string_view name, std::string_view note)
{
    // Same fields as a File parameter with only the kind changed, and ParseFields and Describe
    // treat both kinds alike.
    ParamSpec p = FileParam(name, note);
    p.kind = ParamKind::Text;
    return p;
}

ParamSpec ColourParam(std::string_view name, COLORREF dflt)
{
    ParamSpec p;
    p.name = name;
    p.kind = ParamKind::Colour;
    p.defaultValue.given = true;
    p.defaultValue.number = dflt;
    return p;
}

ParamSpec SeedParam()
{
    ParamSpec p;
    // A seed has no range fields or default; Parse bounds it to 0..kSeedMax.
    p.name = "SEED";
    p.kind = ParamKind::Seed;
    return p;
}

std::string ParamForm::Syntax(std::string_view operation) const
{
    std::string s(operation);
    if (params.empty())
        return s;
    s += "=";
    s += lead;
    for (std::size_t i = 0; i < params.size(); ++i) {
        const ParamSpec& p = params[i];
        // For HighMidShadow with parameters HIGH, MID and SHADOW and separator ',', this gives
        // "HighMidShadow=HIGH,MID,SHADOW"; a seed adds "[,SEED]" and a colour adds "R,G,B".
        const std::string sep = i == 0 ? "" : std::string(1, separator);
        if (p.kind == ParamKind::Seed)
            s += "[" + sep + std::string(p.name) + "]";
        else if (p.kind == ParamKind::Colour)
            s += sep + "R,G,B";
        else
            s += sep + std::string(p.name);
    }
    return s;
}

std::optional<std::string> ParseFields(const ParamForm& form, std::string_view text, OpArgs& args)
{
    std::vector<std::string_view> fields = Split(text, form.separator);
    std::size_t needed = 0;
    bool seed = false;
    // Only the last File or Text parameter absorbs, because each later one overwrites absorber.
    std::size_t absorber = form.params.size(); // the parameter that takes surplus fields
    for (std::size_t i = 0; i < form.params.size(); ++i) {
        const ParamSpec& p = form.params[i];
        if (p.kind == ParamKind::Seed)
            seed = true;
        else
            needed += p.Fields();
        if (p.kind == ParamKind::File || p.kind == ParamKind::Text)
            absorber = i;
    }

    bool seedGiven = false;
    if (absorber < form.params.size()) {
        // Too few fields is a count error, reported as an empty string so the caller lists the
        // expected forms.
        if (fields.size() < needed)
            return std::string();
        // Join the surplus back into the absorbing parameter's field.
        std::size_t at = 0;
        for (std::size_t i = 0; i < absorber; ++i)
            at += form.params[i].Fields();
        const std::size_t surplus = fields.size() - needed;
        if (surplus > 0) {
            // The fields are views into one text, so the span from the absorber's field to its
            // last surplus field keeps the separators between them. For example, a lone FILE
            // parameter on "a,b" gets the one field "a,b".
            const char* first = fields[at].data();
            const char* last = fields[at + surplus].data() + fields[at + surplus].size();
            fields[at] = std::string_view(first, static_cast<std::size_t>(last - first));
            fields.erase(fields.begin() + static_cast<std::ptrdiff_t>(at) + 1,
                         fields.begin() + static_cast<std::ptrdiff_t>(at + surplus) + 1);
        }
    } else if (seed && fields.size() == needed + 1) {
        // One field more than the non-seed parameters need is taken as the seed.
        seedGiven = true;
    } else if (fields.size() != needed) {
        return std::string();
    }

    // A seed that was not given keeps a default value, with given false.
    args.values.assign(form.params.size(), ParamValue{});
    std::size_t next = 0;
    for (std::size_t i = 0; i < form.params.size(); ++i) {
        const ParamSpec& p = form.params[i];
        if (p.kind == ParamKind::Seed && !seedGiven)
            continue;
        std::string field(fields[next]);
        if (p.kind == ParamKind::Colour) // three fields, read as "R,G,B"
            for (std::size_t k = 1; k < 3; ++k)
                field.append(1, ',').append(fields[next + k]);
        next += p.Fields();
        // Stops at the first failing parameter; the values before it stay filled.
        if (auto error = p.Parse(field, args.values[i]))
            return error;
    }
    return std::nullopt;
}

} // namespace tapetra
