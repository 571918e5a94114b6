// The geometry options shared by the poster commands (layout, sheet, poster)
// and the set-up they describe, in the order the window would go through it.
#pragma once

#include "poster/poster_layout.h"
#include "poster/printer.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tapetra::cli {

// The page options: a named paper (--paper, --dpi, --margin-mm) or a page
// given in pixels (--page-px, --phys-px, --offset-px, --dpi), and --landscape.
class PageOptions {
public:
    // Whether `option` is a page option; all but --landscape take a value.
    static bool Is(const std::string& option);
    static bool TakesValue(const std::string& option) { return option != "--landscape"; }
    // Takes one page option with its value; an error text for a bad value.
    std::optional<std::string> Take(const std::string& option, const std::string& value);
    // The printer's quantities (portrait) once all options are taken; an
    // error text when they do not make a page.
    std::optional<std::string> Finish(PrinterQuantities& printer) const;
    bool Landscape() const { return landscape_; }

private:
    std::string paper_ = "A4";
    int dpiX_ = 600, dpiY_ = 600;
    double marginMm_ = 5;
    bool exact_ = false, havePage_ = false, havePhys_ = false, haveOffset_ = false, haveDpi_ = false;
    bool landscape_ = false;
    PrinterQuantities exactQ_;
};

// The usage lines of the page options.
const char* PageOptionsUsage();

struct PosterArgs {
    std::string picturePath;           // --picture FILE (or the command's PICTURE)
    std::vector<std::uint8_t> pictureBytes; // the file's content when already read, else empty
    int pictureW = 0, pictureH = 0;    // --picture-size WxH
    PrinterQuantities printer;         // --paper ... or --page-px ...
    bool landscape = false;
    std::string settingsPath;          // --settings FILE
    // Options, glue margins, step, typed sizes, skipped sheets and the print
    // order, applied in command-line order after the picture is taken over.
    std::vector<std::function<void(PosterLayout&)>> steps;
    std::vector<std::string> positional;
    std::map<std::string, std::string> extra; // command-specific options with a value
};

// Parses the arguments. `extraOptions` are further options with one value
// that the command itself reads. Returns an error text for bad arguments.
std::optional<std::string> ParsePosterArgs(int argc, char** argv, const std::vector<std::string>& extraOptions,
                                           PosterArgs& args);

// The usage lines of the geometry options.
const char* PosterOptionsUsage();

// Builds the poster as the window would: start-up with the stored settings,
// the picture taken over, then the steps. Returns an error text when the
// picture cannot be read.
std::optional<std::string> SetUpPoster(const PosterArgs& args, PosterLayout& layout);

// Reads a number; false when the text is not entirely a number.
bool ParseDouble(const std::string& text, double& value);

} // namespace tapetra::cli
