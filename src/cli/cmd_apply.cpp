// tapetra-cli apply IN OUT [--mask MASK] OP...: runs the picture operations
// of the editor's colour and image menus on a picture file, left to right,
// and writes the result in the format of OUT's extension.
#include "commands.h"

#include "operations/color_adjustments.h"
#include "operations/filters.h"
#include "operations/selection.h"
#include "raster/dibfile.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace tapetra::cli {

namespace {

constexpr const char* kUsageLine = "Usage: tapetra-cli apply IN OUT [--mask MASK] OP...\n";
constexpr const char* kUsage =
    "  Runs the operations left to right and writes OUT in the format of its extension.\n"
    "  MASK: a picture of IN's size; its pixels that are not black are selected.\n"
    "  OP:   DibInvert | DibGrayscale | StretchHistogramm | DibErodeFilter | DibDilateFilter\n"
    "        Helligkeit=B (-127..127) | Kontrast=K (0..200) | Saettigung=S (-100..100)\n"
    "        HighMidShadow=HIGH,MID,SHADOW (0..255) | RedGreenBlue=R,G,B (-100..100)\n"
    "        Colorize=HUE,SAT (0..255) | Gamma=G (0.1..8.9) | DibPoster=N (1..7) | DibSolar=T (1..255)\n"
    "        DibFilter=CAPTION   a fixed filter by its menu caption, e.g. \"DibFilter=Stark Weichzeichnen\"\n"
    "        DibFilter=@FILE:NAME   the user filter NAME from the filter file FILE (UserFilt.dat)\n";

int Usage()
{
    std::fputs(kUsageLine, stderr);
    std::fputs(kUsage, stderr);
    return 2;
}

int Refuse(const std::string& message)
{
    std::fprintf(stderr, "tapetra-cli apply: %s\n", message.c_str());
    return 2;
}

int Fail(const std::string& message)
{
    std::fprintf(stderr, "%s\n", message.c_str());
    return 1;
}

using Run = std::function<OpStatus(TDib&, const TDib*)>;

// One operation of the command line, ready to run once its files are read.
struct Step {
    std::string text;                 // as given
    Run run;                          // set for everything but user filters
    std::string filterFile, filterName; // DibFilter=@FILE:NAME
};

std::vector<std::string> Split(const std::string& s, char sep)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = s.find(sep, start);
        parts.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos)
            return parts;
        start = at + 1;
    }
}

struct IntOp {
    const char* params; // names for messages, comma-separated
    IntRange range;
    std::function<OpStatus(TDib&, const TDib*, const std::vector<int>&)> run;
};

const std::map<std::string, IntOp>& IntOps()
{
    static const std::map<std::string, IntOp> ops = {
        {"Helligkeit", {"B", kHelligkeitRange, [](TDib& d, const TDib* m, const std::vector<int>& p) {
                            return Helligkeit(d, p[0], m);
                        }}},
        {"Kontrast", {"K", kKontrastRange, [](TDib& d, const TDib* m, const std::vector<int>& p) {
                          return Kontrast(d, p[0], m);
                      }}},
        {"Saettigung", {"S", kSaettigungRange, [](TDib& d, const TDib* m, const std::vector<int>& p) {
                            return Saettigung(d, p[0], m);
                        }}},
        {"HighMidShadow", {"HIGH,MID,SHADOW", kHighMidShadowRange,
                           [](TDib& d, const TDib* m, const std::vector<int>& p) {
                               return HighMidShadow(d, p[0], p[1], p[2], m);
                           }}},
        {"RedGreenBlue", {"R,G,B", kRedGreenBlueRange, [](TDib& d, const TDib* m, const std::vector<int>& p) {
                              return RedGreenBlue(d, p[0], p[1], p[2], m);
                          }}},
        {"Colorize", {"HUE,SAT", kColorizeRange, [](TDib& d, const TDib* m, const std::vector<int>& p) {
                          return Colorize(d, p[0], p[1], m);
                      }}},
        {"DibPoster", {"N", kPosterRange, [](TDib& d, const TDib* m, const std::vector<int>& p) {
                           return DibPoster(d, static_cast<std::uint8_t>(p[0]), m);
                       }}},
        {"DibSolar", {"T", kSolarRange, [](TDib& d, const TDib* m, const std::vector<int>& p) {
                          return DibSolar(d, p[0], m);
                      }}},
    };
    return ops;
}

const std::map<std::string, Run>& PlainOps()
{
    static const std::map<std::string, Run> ops = {
        {"DibInvert", [](TDib& d, const TDib* m) { return DibInvert(d, m); }},
        {"DibGrayscale", [](TDib& d, const TDib* m) { return DibGrayscale(d, m); }},
        {"StretchHistogramm", [](TDib& d, const TDib* m) { return StretchHistogramm(d, m); }},
        {"DibErodeFilter", [](TDib& d, const TDib* m) { return DibErodeFilter(d, m); }},
        {"DibDilateFilter", [](TDib& d, const TDib* m) { return DibDilateFilter(d, m); }},
    };
    return ops;
}

std::string FixedFilterList()
{
    std::string list;
    for (const FixedFilter& f : FixedFilters())
        list += (list.empty() ? "\"" : ", \"") + StripAccelerator(f.caption) + "\"";
    return list;
}

// Parses one OP; on a bad one returns false with the message in `error`.
bool ParseStep(const std::string& text, Step& step, std::string& error)
{
    step = Step{};
    step.text = text;
    const std::size_t eq = text.find('=');
    const std::string name = text.substr(0, eq);
    const bool hasValue = eq != std::string::npos;
    const std::string value = hasValue ? text.substr(eq + 1) : std::string();

    if (const auto plain = PlainOps().find(name); plain != PlainOps().end()) {
        if (hasValue) {
            error = name + " takes no parameters";
            return false;
        }
        step.run = plain->second;
        return true;
    }
    if (const auto op = IntOps().find(name); op != IntOps().end()) {
        const std::vector<std::string> names = Split(op->second.params, ',');
        const std::vector<std::string> parts = hasValue ? Split(value, ',') : std::vector<std::string>();
        if (parts.size() != names.size()) {
            error = name + " expects " + name + "=" + op->second.params;
            return false;
        }
        std::vector<int> values(parts.size());
        for (std::size_t i = 0; i < parts.size(); ++i) {
            if (!ParseInt(parts[i].c_str(), values[i])) {
                error = text + ": " + names[i] + " must be a whole number";
                return false;
            }
            if (!op->second.range.contains(values[i])) {
                error = text + ": " + names[i] + " must lie in " + std::to_string(op->second.range.lo) + ".." +
                        std::to_string(op->second.range.hi);
                return false;
            }
        }
        const auto run = op->second.run;
        step.run = [run, values](TDib& d, const TDib* m) { return run(d, m, values); };
        return true;
    }
    if (name == "Gamma") {
        errno = 0;
        char* end = nullptr;
        const double g = hasValue ? std::strtod(value.c_str(), &end) : 0.0;
        if (!hasValue || value.empty() || *end != '\0' || errno != 0 || !std::isfinite(g)) {
            error = "Gamma expects Gamma=G, a number such as 1.8";
            return false;
        }
        if (g < kGammaMin || g > kGammaMax) {
            error = text + ": G must lie in 0.1..8.9";
            return false;
        }
        step.run = [g](TDib& d, const TDib* m) { return Gamma(d, g, m); };
        return true;
    }
    if (name == "DibFilter") {
        if (!hasValue || value.empty()) {
            error = "DibFilter expects DibFilter=CAPTION or DibFilter=@FILE:NAME";
            return false;
        }
        if (value[0] == '@') {
            const std::size_t colon = value.find(':');
            if (colon == std::string::npos || colon == 1 || colon + 1 == value.size()) {
                error = text + ": expects DibFilter=@FILE:NAME";
                return false;
            }
            step.filterFile = value.substr(1, colon - 1);
            step.filterName = value.substr(colon + 1);
            return true;
        }
        const FixedFilter* fixed = FindFixedFilter(value);
        if (!fixed) {
            error = text + ": no such filter; the fixed filters are " + FixedFilterList();
            return false;
        }
        step.run = [fixed](TDib& d, const TDib* m) { return ApplyFixedFilter(d, *fixed, m); };
        return true;
    }
    error = "unknown operation '" + name + "'";
    return false;
}

// Finds a user filter by name in its file; false with the message in `error`.
bool LoadUserFilter(Step& step, std::string& error)
{
    const std::vector<TFilterRecord> filters = ReadUserFilters(step.filterFile);
    if (filters.empty()) {
        error = step.filterFile + ": no user filters could be read from this file";
        return false;
    }
    for (const TFilterRecord& f : filters) {
        if (FilterName(f) != step.filterName)
            continue;
        if (f.Divisor == 0) {
            error = step.filterFile + ": " + step.filterName + ": Die Division durch 0 ist nicht definiert!";
            return false;
        }
        step.run = [f](TDib& d, const TDib* m) { return DibFilter(d, f, m); };
        return true;
    }
    error = step.filterFile + ": no filter named \"" + step.filterName + "\"";
    return false;
}

} // namespace

const char* ApplyUsage() { return kUsage; }

int RunApply(int argc, char** argv)
{
    std::vector<std::string> positional;
    std::string maskFile;
    bool haveMask = false;
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--mask") {
            if (i + 1 >= argc || haveMask)
                return Usage();
            maskFile = argv[++i];
            haveMask = true;
        } else if (arg.rfind("--mask=", 0) == 0) {
            if (haveMask)
                return Usage();
            maskFile = arg.substr(7);
            haveMask = true;
        } else if (arg.rfind("--", 0) == 0) {
            return Usage();
        } else {
            positional.push_back(arg);
        }
    }
    if (positional.size() < 3 || (haveMask && maskFile.empty()))
        return Usage();

    // Every operation is checked before any file is touched.
    std::vector<Step> steps(positional.size() - 2);
    for (std::size_t i = 2; i < positional.size(); ++i) {
        std::string error;
        if (!ParseStep(positional[i], steps[i - 2], error)) {
            Refuse(error);
            return Usage();
        }
    }

    const std::string& inFile = positional[0];
    const std::string& outFile = positional[1];
    TDib dib;
    OpenDib(dib, inFile, kFileTypeAuto);
    if (!dib.Bits)
        return Fail(inFile + ": " + DibErrorText(dib));

    TDib mask;
    if (haveMask) {
        TDib maskPicture;
        OpenDib(maskPicture, maskFile, kFileTypeAuto);
        if (!maskPicture.Bits)
            return Fail(maskFile + ": " + DibErrorText(maskPicture));
        if (DibWidth(maskPicture) != DibWidth(dib) || DibHeight(maskPicture) != DibHeight(dib))
            return Fail(maskFile + ": the mask is " + std::to_string(DibWidth(maskPicture)) + " x " +
                        std::to_string(DibHeight(maskPicture)) + " pixels, the picture " +
                        std::to_string(DibWidth(dib)) + " x " + std::to_string(DibHeight(dib)));
        if (!MaskFromPicture(maskPicture, mask))
            return Fail(maskFile + ": Fehler: nicht genug Speicher für diese Operation!");
    }
    for (Step& step : steps) {
        std::string error;
        if (!step.run && !LoadUserFilter(step, error))
            return Fail(error);
    }

    const TDib* selection = haveMask ? &mask : nullptr;
    for (const Step& step : steps) {
        switch (step.run(dib, selection)) {
        case OpStatus::Done:
            break;
        case OpStatus::NotApplicable:
            std::fprintf(stderr, "tapetra-cli apply: %s leaves pictures of %d bits per pixel unchanged\n",
                         step.text.c_str(), DibBitCount(dib));
            break;
        case OpStatus::NoMemory: // the operation has shown its message
            return 1;
        case OpStatus::BadInput:
            return Fail(step.text + ": the operation could not be applied to this picture");
        }
    }

    std::string error;
    if (SaveDib(dib, outFile, kFileTypeAuto, {}, &error) != 1)
        return Fail(outFile + ": " + error);
    return 0;
}

} // namespace tapetra::cli
