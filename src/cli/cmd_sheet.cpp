// tapetra-cli sheet: one sheet of the poster as a page image, as the page
// view and the sheet export of the print tab make it.
#include "commands.h"
#include "json.h"
#include "poster_args.h"

#include "poster/sheet_export.h"
#include "raster/files/dibfile.h"
#include "raster/picture/rastra.h"

#include <cstdio>
#include <cstring>

namespace tapetra::cli {

int RunSheet(int argc, char** argv)
{
    PosterArgs args;
    // --quality and -o are named so their values land in args.extra.
    auto error = ParsePosterArgs(argc, argv, {"--quality", "-o"}, args);
    // "-o" is a short option; ParsePosterArgs takes only long ones, so fetch it here.
    if (!error) {
        std::vector<std::string> rest;
        // Each "-o" and the argument after it are moved from the positionals into extra. A
        // trailing "-o" with nothing after it stays positional, and the count check below then
        // fails.
        for (std::size_t i = 0; i < args.positional.size(); ++i) {
            if (args.positional[i] == "-o" && i + 1 < args.positional.size())
                args.extra["-o"] = args.positional[++i];
            else
                rest.push_back(args.positional[i]);
        }
        args.positional = rest;
    }
    double number = 0, quality = 0;
    // The second positional is the 1-based sheet number and must be whole: "2.5" and "0" are
    // refused.
    if (!error && (args.positional.size() != 2 || !ParseDouble(args.positional[1], number) || number < 1 ||
                   number != static_cast<int>(number)))
        error = "PICTURE and a sheet number (1, 2, ... in print order) are needed";
    // The DPI may be fractional and is passed on as a double, e.g. 150.5.
    if (!error && (!args.extra.count("--quality") || !ParseDouble(args.extra["--quality"], quality) || quality < 1 ||
                   quality > 10000))
        error = "--quality wants the resolution of the page image in DPI (1 ... 10000)";
    if (!error && !args.extra.count("-o"))
        error = "-o OUT.bmp is needed";
    if (error) {
        std::fprintf(stderr,
                     "tapetra-cli sheet: %s\nUsage: tapetra-cli sheet PICTURE N --quality Q -o OUT.bmp [geometry options]\n%s",
                     error->c_str(), PosterOptionsUsage());
        return 2;
    }
    args.picturePath = args.positional[0];

    FixedPrinter printer(args.printer);
    PosterLayout layout(printer);
    if (const auto failed = SetUpPoster(args, layout)) {
        std::fprintf(stderr, "%s\n", failed->c_str());
        return 1;
    }
    const int sheets = layout.PagesX * layout.PagesY;
    // A 3 x 2 poster has 6 sheets, so 7 is refused here with status 2.
    if (number > sheets) {
        std::fprintf(stderr, "tapetra-cli sheet: the poster has %d sheet%s\n", sheets, sheets == 1 ? "" : "s");
        return 2;
    }
    // The plan is taken from the layout after set-up, and the page is rendered at the given DPI
    // for that sheet.
    const TDib page = RenderPageImage(UpdatedPosterPlan(layout), quality, static_cast<int>(number));
    if (!page.Bits) {
        std::fprintf(stderr, "Konnte Bitmap nicht erstellen. Sie müssen eine niedrigere Qualität auswählen!\n");
        return 1;
    }
    // Width and height are read before saving so the JSON can report the image size.
    const int w = DibWidth(page), h = DibHeight(page);
    const std::string out = args.extra["-o"];
    std::string saveError;
    // Saved as BMP whatever the extension of -o is.
    if (SaveDib(page, out, kFileTypeBmp, {}, &saveError) != 1) {
        std::fprintf(stderr, "%s: %s\n", out.c_str(), saveError.c_str());
        return 1;
    }
    JsonObject json;
    json.add("sheet", static_cast<int>(number))
        .add("sheets", layout.PagesX * layout.PagesY)
        .add("width", w)
        .add("height", h)
        .add("output", out);
    std::printf("%s\n", json.str().c_str());
    return 0;
}

} // namespace tapetra::cli
