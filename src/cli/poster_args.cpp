/*
 * Parses the poster commands' geometry arguments and builds a layout from them. ParsePosterArgs
 * walks argv once. Words without a leading "--" become positionals, page options go to a
 * PageOptions whose Finish turns them into printer quantities at the end, and layout options are
 * checked at once and kept as closures in args.steps. SetUpPoster starts the layout, applies any
 * stored settings, loads or creates the picture and takes it over, then runs the steps in
 * command-line order, so each step sees the picture already in place.
 */
#include "poster_args.h"

#include "commands.h"
#include "poster/poster_settings.h"
#include "raster/files/dibfile.h"
#include "raster/picture/rastra.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace tapetra::cli {

namespace {

// "A,B" into two numbers.
bool parsePair(const std::string& text, char sep, double& a, double& b)
{
    // Splits at the first separator, and both halves must read fully as numbers: "3,4" gives 3 and
    // 4, "3" has no separator, and "1,2,3" fails because "2,3" is not a number.
    const auto at = text.find(sep);
    return at != std::string::npos && ParseDouble(text.substr(0, at), a) && ParseDouble(text.substr(at + 1), b);
}

bool parseIntPair(const std::string& text, char sep, int& a, int& b)
{
    double x, y;
    // Reads through doubles and refuses fractions: "600,300" passes, "600.5,300" fails.
    if (!parsePair(text, sep, x, y) || x != static_cast<int>(x) || y != static_cast<int>(y))
        return false;
    a = static_cast<int>(x);
    b = static_cast<int>(y);
    return true;
}

} // namespace

bool ParseDouble(const std::string& text, double& value)
{
    if (text.empty())
        return false;
    const char* first = text.data();
    // from_chars does not take a leading '+', so it is stepped over here. The parse must then
    // reach the end of the text, so "12 " and "12mm" are refused.
    if (*first == '+')
        ++first;
    const auto r = std::from_chars(first, text.data() + text.size(), value);
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

const char* PosterOptionsUsage()
{
    return "  geometry: --picture FILE | --picture-size WxH\n"
           "            --paper A5|A4|A3|Letter|Legal [--landscape] [--dpi N] [--margin-mm M]\n"
           "            | --page-px W,H --phys-px W,H --offset-px X,Y --dpi X[,Y]\n"
           "            [--settings options.dat] [--option CONTROL=0|1]... [--glue-x N] [--glue-y N] [--inc X]\n"
           "            [--width-sheets X] [--height-sheets Y] [--width-mm X] [--height-mm Y]\n"
           "            [--skip C,R]... [--order rows|columns]\n"
           "  (options, glue margins and sizes take effect in the order given)\n";
}

bool PageOptions::Is(const std::string& option)
{
    // Every option listed here except --landscape takes a value, matching TakesValue.
    for (const char* o : {"--paper", "--dpi", "--margin-mm", "--page-px", "--phys-px", "--offset-px", "--landscape"})
        if (option == o)
            return true;
    return false;
}

// Each call overwrites what an earlier call of the same option set, so the last occurrence wins.
// The value is ignored for --landscape.
std::optional<std::string> PageOptions::Take(const std::string& a, const std::string& v)
{
    double x = 0;
    if (a == "--landscape") {
        landscape_ = true;
    } else if (a == "--paper") {
        paper_ = v;
    } else if (a == "--dpi") {
        haveDpi_ = true;
        // "300,600" sets different horizontal and vertical resolutions, while "300" sets both to
        // 300.
        if (v.find(',') != std::string::npos) {
            if (!parseIntPair(v, ',', dpiX_, dpiY_))
                return "--dpi wants N or X,Y";
        } else {
            if (!ParseDouble(v, x) || x != static_cast<int>(x))
                return "--dpi wants a whole number";
            dpiX_ = dpiY_ = static_cast<int>(x);
        }
    } else if (a == "--margin-mm") {
        if (!ParseDouble(v, marginMm_) || marginMm_ < 0)
            return "--margin-mm wants a number of millimetres";
    } else if (a == "--page-px") {
        // Any one of the three pixel options switches to exact mode. A bad value also clears
        // exact_, but the error it returns stops the parse anyway.
        exact_ = havePage_ = parseIntPair(v, ',', exactQ_.PageWidth, exactQ_.PageHeight);
        if (!havePage_)
            return "--page-px wants W,H";
    } else if (a == "--phys-px") {
        exact_ = havePhys_ = parseIntPair(v, ',', exactQ_.PhysW, exactQ_.PhysH);
        if (!havePhys_)
            return "--phys-px wants W,H";
    } else if (a == "--offset-px") {
        exact_ = haveOffset_ = parseIntPair(v, ',', exactQ_.OffX, exactQ_.OffY);
        if (!haveOffset_)
            return "--offset-px wants X,Y";
    } else {
        return "unknown option " + a;
    }
    return std::nullopt;
}

std::optional<std::string> PageOptions::Finish(PrinterQuantities& printer) const
{
    if (exact_) {
        // Exact mode needs all four options together; a page given partly in pixels is refused
        // rather than mixed with the named paper.
        if (!havePage_ || !havePhys_ || !haveOffset_ || !haveDpi_)
            return "--page-px, --phys-px, --offset-px and --dpi go together";
        PrinterQuantities q = exactQ_;
        q.dpiX = dpiX_;
        q.dpiY = dpiY_;
        if (q.PageWidth < 1 || q.PageHeight < 1 || dpiX_ < 1 || dpiY_ < 1)
            return "the page and the resolution must be positive";
        printer = q;
        return std::nullopt;
    }
    // A named paper is built from dpiX_ alone, so unequal resolutions are refused: "--paper A4
    // --dpi 300" passes and "--dpi 300,600" fails here. Without any page option the defaults give
    // A4 at 600 dpi with a 5 mm margin.
    const auto q = NamedPaper(paper_, dpiX_, marginMm_);
    if (!q || dpiX_ != dpiY_)
        return "unknown paper '" + paper_ + "' (A5, A4, A3, Letter, Legal) or unusable resolution or margin";
    printer = *q;
    return std::nullopt;
}

const char* PageOptionsUsage()
{
    return "  page:     --paper A5|A4|A3|Letter|Legal [--landscape] [--dpi N] [--margin-mm M]\n"
           "            | --page-px W,H --phys-px W,H --offset-px X,Y --dpi X[,Y] [--landscape]\n";
}

std::optional<std::string> ParsePosterArgs(int argc, char** argv, const std::vector<std::string>& extraOptions,
                                           PosterArgs& args)
{
    PageOptions page;
    for (int i = 0; i < argc; ++i) {
        const std::string a = argv[i];
        // Anything without a leading "--" is positional, including "-5" or a single-dash word.
        if (a.size() < 2 || a[0] != '-' || a[1] != '-') {
            args.positional.push_back(a);
            continue;
        }
        // Only --landscape has no value. It is passed an empty value, and its result is ignored
        // because Take cannot fail for it.
        if (!PageOptions::TakesValue(a)) {
            page.Take(a, {});
            continue;
        }
        // Every other option, including an unknown one, takes the next argument as its value, so a
        // trailing option is an error.
        if (i + 1 >= argc)
            return "option " + a + " needs a value";
        const std::string v = argv[++i];
        double x = 0;
        if (PageOptions::Is(a)) {
            if (auto error = page.Take(a, v))
                return error;
        } else if (a == "--picture") {
            args.picturePath = v;
        } else if (a == "--picture-size") {
            if (!parseIntPair(v, 'x', args.pictureW, args.pictureH) || args.pictureW < 1 || args.pictureH < 1)
                return "--picture-size wants WxH";
        } else if (a == "--settings") {
            args.settingsPath = v;
        } else if (a == "--option") {
            // Without '=' the whole text is the name and the value is empty, which the 0/1 check
            // then refuses.
            const auto eq = v.find('=');
            const std::string name = v.substr(0, eq);
            const std::string value = eq == std::string::npos ? "" : v.substr(eq + 1);
            const auto& names = PosterLayout::OptionCheckNames();
            if (std::find(names.begin(), names.end(), name) == names.end())
                return "--option: no check box named '" + name + "'";
            if (value != "0" && value != "1")
                return "--option wants CONTROL=0 or CONTROL=1";
            const bool on = value == "1";
            // Steps capture by value because they run after this loop has ended. The name was
            // checked against OptionCheckNames, so CheckByName is expected to find it.
            args.steps.push_back([name, on](PosterLayout& l) { l.CheckByName(name)->SetChecked(on); });
        } else if (a == "--glue-x" || a == "--glue-y") {
            // A whole percentage: "5" passes, while "2.5" and "11" are refused.
            if (!ParseDouble(v, x) || x != static_cast<int>(x) || x < 0 || x > 10)
                return a + " wants a whole percentage 0 ... 10";
            const bool horizontal = a == "--glue-x";
            args.steps.push_back([horizontal, x](PosterLayout& l) {
                (horizontal ? l.KrandxlEd : l.KrandylEd).SetValue(x);
            });
        } else if (a == "--inc") {
            if (!ParseDouble(v, x))
                return "--inc wants a number";
            args.steps.push_back([x](PosterLayout& l) { l.IncEd.SetValue(x); });
        } else if (a == "--width-sheets" || a == "--height-sheets" || a == "--width-mm" || a == "--height-mm") {
            if (!ParseDouble(v, x))
                return a + " wants a number";
            const std::string which = a;
            args.steps.push_back([which, x](PosterLayout& l) {
                // The field is picked when the step runs, from the option text it captured.
                SpinValue& field = which == "--width-sheets"    ? l.BreitEd
                                   : which == "--height-sheets" ? l.HochEd
                                   : which == "--width-mm"      ? l.BreitmmED
                                                                : l.HochmmED;
                field.SetValue(x);
            });
        } else if (a == "--skip") {
            int c = 0, r = 0;
            // Both indices must lie in 0 … kMaxSheets-1.
            if (!parseIntPair(v, ',', c, r) || c < 0 || r < 0 || c >= kMaxSheets || r >= kMaxSheets)
                return "--skip wants COLUMN,ROW counted from 0";
            args.steps.push_back([c, r](PosterLayout& l) {
                // Toggling only an unskipped sheet makes a repeated --skip C,R leave the sheet
                // skipped instead of toggling it back.
                if (!l.IsSkipped(c, r))
                    l.ToggleSkipped(c, r);
            });
        } else if (a == "--order") {
            if (v != "rows" && v != "columns")
                return "--order wants rows or columns";
            // rows selects entry 0 of PrintOrder and columns entry 1.
            const int index = v == "rows" ? 0 : 1;
            args.steps.push_back([index](PosterLayout& l) { l.PrintOrder.SetChecked(index, true); });
        } else if (std::find(extraOptions.begin(), extraOptions.end(), a) != extraOptions.end()) {
            // A command-specific option keeps only its last value.
            args.extra[a] = v;
        } else {
            return "unknown option " + a;
        }
    }

    // Page errors surface only after every argument is read, so an earlier argument error takes
    // precedence.
    args.landscape = page.Landscape();
    return page.Finish(args.printer);
}

std::optional<std::string> SetUpPoster(const PosterArgs& args, PosterLayout& layout)
{
    // Orientation is set before StartUp so that the start-up already works with the rotated page.
    layout.Printer().SetLandscape(args.landscape);
    layout.StartUp();
    // Stored settings come after StartUp and before the picture and the steps, so command-line
    // steps override them.
    if (!args.settingsPath.empty())
        ApplyStoredSettingsAtStart(layout, args.settingsPath);
    TDib picture;
    if (!args.picturePath.empty()) {
        // Bytes already read are decoded from memory, and the path is still passed along and used
        // in the error text.
        if (args.pictureBytes.empty())
            OpenDib(picture, args.picturePath, kFileTypeAuto);
        else
            OpenDibFromMemory(picture, args.pictureBytes, kFileTypeAuto, args.picturePath);
        if (!picture.Bits)
            return args.picturePath + ": " + DibErrorText(picture);
    } else if (args.pictureW > 0) {
        newdib(picture, args.pictureW, args.pictureH, 24, nullptr, 0);
        if (!picture.Bits)
            return "not enough memory for a picture of that size";
    }
    if (picture.Bits)
        layout.TakeOverPicture(picture);
    for (const auto& step : args.steps)
        step(layout);
    return std::nullopt;
}

} // namespace tapetra::cli
