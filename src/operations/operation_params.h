// The parameters of a picture operation: what each one accepts, and the
// checking of their values written as text, "v1,v2,...".
//
// One operation may be written in more than one form (DibFilter=CAPTION and
// DibFilter=@FILE:NAME); each form is its own list of parameters. The same
// parameter lists drive the command line, its usage text and the editor's
// dialogs, which read the ranges, steps, choices and defaults from them.
#pragma once

#include "raster/picture/dib_types.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tapetra {

enum class ParamKind {
    Int,    // a whole number in lo..hi
    Real,   // a number in lo..hi; `step` is the step of the dialog's spin edit
    Choice, // one of `choices`; a caption matches with or without its "&"
    File,   // a file name; not opened while the text is checked
    Text,   // any text that is not empty, e.g. the name of a user filter
    Colour, // three fields R,G,B, each 0..255: the colour value R + 256 G + 65536 B
    Seed,   // an optional last field 0..4294967295 seeding the random numbers
};

// A value of one parameter.
struct ParamValue {
    bool given = false;      // false: an optional seed left out, or no default
    std::int64_t number = 0; // Int and Seed; Colour: the colour value; Choice: the index of the choice
    double real = 0;         // Real
    std::string text;        // Choice: the choice as listed; File and Text: as written
};

struct ParamSpec {
    std::string_view name; // as the usage text and the messages name it: "B", "HIGH", "CAPTION"
    ParamKind kind = ParamKind::Int;
    std::int64_t lo = 0, hi = 0;         // Int
    double realLo = 0, realHi = 0, step = 0; // Real
    std::vector<std::string_view> choices;    // Choice, in the order the menus and dialogs show them
    std::string_view note;  // File and Text: what is meant, for the usage text
    ParamValue defaultValue; // what a dialog starts with; `given` is false when there is none

    // Checks one value written as text; on success `out` holds it. On failure
    // returns the message, which names the parameter and its range or choices.
    std::optional<std::string> Parse(std::string_view text, ParamValue& out) const;
    // The range or the choices, as the usage text and the messages show them.
    std::string Describe() const;
    // How many fields of "v1,v2,..." the parameter takes (3 for a colour).
    std::size_t Fields() const { return kind == ParamKind::Colour ? 3 : 1; }
};

ParamSpec IntParam(std::string_view name, std::int64_t lo, std::int64_t hi, std::int64_t dflt);
ParamSpec RealParam(std::string_view name, double lo, double hi, double step, double dflt);
// `dflt` is one of the choices, or empty for none.
ParamSpec ChoiceParam(std::string_view name, std::vector<std::string_view> choices, std::string_view dflt = {});
ParamSpec FileParam(std::string_view name, std::string_view note);
ParamSpec TextParam(std::string_view name, std::string_view note);
ParamSpec ColourParam(std::string_view name, COLORREF dflt);
ParamSpec SeedParam();

// One way of writing an operation's parameters: an optional lead that the
// text starts with ("@"), the separator between the fields, and the
// parameters in order. A seed may only come last. The last File or Text
// parameter takes any surplus fields with their separators, so a file or
// filter name may contain the separator.
struct ParamForm {
    std::vector<ParamSpec> params;
    std::string_view lead;
    char separator = ',';

    // "Helligkeit=B", "DibFilter=@FILE:NAME", "AddNoise=S,P[,SEED]"; the
    // bare name for a form without parameters.
    std::string Syntax(std::string_view operation) const;
};

// The checked values of one form, one per parameter in order.
struct OpArgs {
    std::size_t form = 0; // which of the operation's forms they were written in
    std::vector<ParamValue> values;

    int Int(std::size_t i) const { return static_cast<int>(values.at(i).number); }
    double Real(std::size_t i) const { return values.at(i).real; }
    const std::string& Text(std::size_t i) const { return values.at(i).text; }
    std::size_t ChoiceIndex(std::size_t i) const { return static_cast<std::size_t>(values.at(i).number); }
    COLORREF Colour(std::size_t i) const { return static_cast<COLORREF>(values.at(i).number); }
    std::optional<std::uint32_t> Seed(std::size_t i) const
    {
        const ParamValue& v = values.at(i);
        return v.given ? std::optional<std::uint32_t>(static_cast<std::uint32_t>(v.number)) : std::nullopt;
    }
};

// Splits `text` (the part after the lead) into the form's fields and checks
// each. Returns nullopt with the values in `args`, or a message; a wrong
// number of fields gives an empty message, for the caller to name the
// forms the operation expects.
std::optional<std::string> ParseFields(const ParamForm& form, std::string_view text, OpArgs& args);

} // namespace tapetra
