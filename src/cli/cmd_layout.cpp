// tapetra-cli layout: the poster geometry as the window would show it.
#include "commands.h"
#include "json.h"
#include "poster_args.h"

#include <cstdio>

namespace tapetra::cli {

// Only geometry options are accepted, and nothing is printed or saved. A fixed printer supplies
// the page quantities that a real device would.
int RunLayout(int argc, char** argv)
{
    PosterArgs args;
    // No extra option names are passed, and any positional argument is refused with its own
    // message.
    if (const auto error = ParsePosterArgs(argc, argv, {}, args); error || !args.positional.empty()) {
        std::fprintf(stderr, "tapetra-cli layout: %s\nUsage: tapetra-cli layout [geometry options]\n%s",
                     error ? error->c_str() : "no positional arguments expected", PosterOptionsUsage());
        return 2;
    }
    FixedPrinter printer(args.printer);
    PosterLayout layout(printer);
    // SetUpPoster applies the options to the layout, and its error gives status 1.
    if (const auto error = SetUpPoster(args, layout)) {
        std::fprintf(stderr, "%s\n", error->c_str());
        return 1;
    }
    // The quantities are read after SetUpPoster, so they reflect the options applied.
    const PrinterQuantities q = layout.Quantities();
    // The controls whose enabling follows the options.
    JsonObject enabled;
    // Nested under the "enabled" key of the printed object.
    enabled.add("KlPrintCheck", layout.KlPrintCheck.Enabled())
        .add("NoKlRCheck", layout.NoKlRCheck.Enabled())
        .add("KlebeCheck", layout.KlebeCheck.Enabled())
        .add("CutHintsCheck", layout.CutHintsCheck.Enabled())
        .add("KrandxlEd", layout.KrandxlEd.Enabled())
        .add("KrandylEd", layout.KrandylEd.Enabled())
        .add("Edit1", layout.Edit1.Enabled())
        .add("Edit2", layout.Edit2.Enabled())
        .add("IncEd", layout.IncEd.Enabled());
    JsonObject json;
    // The keys are the layout's control names, and the edit fields are reported by their text as
    // shown.
    json.add("PagesX", layout.PagesX)
        .add("PagesY", layout.PagesY)
        .add("SheetsW", layout.SheetsW)
        .add("SheetsH", layout.SheetsH)
        .add("BreitEd", layout.BreitEd.Text())
        .add("HochEd", layout.HochEd.Text())
        .add("BreitmmED", layout.BreitmmED.Text())
        .add("HochmmED", layout.HochmmED.Text())
        .add("IncEd", layout.IncEd.Text())
        .add("MMBar", layout.MMBar.Text())
        .add("Edit6", layout.Edit6.Text())
        .add("Edit7", layout.Edit7.Text())
        .add("Edit8", layout.Edit8.Text())
        .add("Edit9", layout.Edit9.Text())
        .add("Edit10", layout.Edit10.Text())
        .add("Edit1", layout.Edit1.Text())
        .add("Edit2", layout.Edit2.Text())
        .add("sheetW", layout.SheetW())
        .add("sheetH", layout.SheetH())
        .add("PageWidth", q.PageWidth)
        .add("PageHeight", q.PageHeight)
        .add("dpiX", q.dpiX)
        .add("dpiY", q.dpiY)
        .add("enabled", enabled)
        .add("WertungMemo", layout.WertungMemo());
    // The whole result is a single JSON line on stdout.
    std::printf("%s\n", json.str().c_str());
    return 0;
}

} // namespace tapetra::cli
