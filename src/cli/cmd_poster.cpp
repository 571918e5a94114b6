// tapetra-cli poster: the print job without a window, to a PDF file (our
// own PDF printer) or a CUPS queue (through Qt's printing).
#include "commands.h"
#include "json.h"
#include "poster_args.h"
#include "progress_line.h"
#include "qt_start.h"

#include "poster/pdf_printer.h"
#include "poster/print_job.h"
#include "raster/files/codecs/jpeg.h"
#include "raster/files/whole_file.h"


#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace tapetra::cli {

namespace {

// Exit status 2 marks wrong arguments; printing failures return 1.
int usage(const std::string& error)
{
    std::fprintf(stderr,
                 "tapetra-cli poster: %s\nUsage: tapetra-cli poster PICTURE [geometry options] "
                 "(--pdf OUT.pdf | --printer QUEUE) [--render driver|own] [--print-skipped 0|1]\n%s",
                 error.c_str(), PosterOptionsUsage());
    return 2;
}

} // namespace

int RunPoster(int argc, char** argv)
{
    PosterArgs args;
    // Naming these options lets ParsePosterArgs collect their values into args.extra.
    if (const auto error = ParsePosterArgs(argc, argv, {"--pdf", "--printer", "--render", "--print-skipped"}, args))
        return usage(*error);
    if (args.positional.size() != 1)
        return usage("one PICTURE is needed");
    const bool toPdf = args.extra.count("--pdf") != 0, toQueue = args.extra.count("--printer") != 0;
    // Both outputs, or neither, is refused.
    if (toPdf == toQueue)
        return usage("give either --pdf OUT.pdf or --printer QUEUE");
    const std::string render = args.extra.count("--render") ? args.extra["--render"] : "driver";
    if (render != "driver" && render != "own")
        return usage("--render wants driver or own");
    // An empty value leaves PrintWhich as the layout set it.
    const std::string skipped = args.extra.count("--print-skipped") ? args.extra["--print-skipped"] : "";
    if (!skipped.empty() && skipped != "0" && skipped != "1")
        return usage("--print-skipped wants 0 or 1");
    args.picturePath = args.positional[0];

    std::unique_ptr<PdfPrinter> pdf;
    PrinterSource* source = nullptr;
    PrintTarget* target = nullptr;
    std::string output;
    std::unique_ptr<PrinterQueue> queue;
    if (toPdf) {
        output = args.extra["--pdf"];
        pdf = std::make_unique<PdfPrinter>(output, args.printer);
        source = pdf.get();
        target = pdf.get();
        // Read once: decoded for the poster, and a JPEG file goes into the
        // PDF as it is.
        // An unreadable file stays empty here; the picture loader then tells why.
        (void)ReadWholeFile(args.picturePath, args.pictureBytes, std::size_t{1} << 32);
    } else {
        output = args.extra["--printer"];
        queue = std::make_unique<PrinterQueue>("poster", output);
        // A queue that fails to open gives status 1 with no message here.
        if (!queue->Opened())
            return 1;
        source = &queue->Source();
        target = &queue->Target();
    }
    // The layout is built on the chosen source, so it uses that device's page quantities.
    PosterLayout layout(*source);
    if (const auto error = SetUpPoster(args, layout)) {
        std::fprintf(stderr, "%s\n", error->c_str());
        return 1;
    }
    // Embedding waits until SetUpPoster has loaded layout.Picture; only JPEG bytes are moved in.
    if (pdf && codecs::SniffJpeg(args.pictureBytes))
        pdf->EmbedOriginalJpeg(layout.Picture, std::move(args.pictureBytes));
    // Swapping with an empty vector releases the file's bytes before printing, whether or not they
    // were moved.
    std::vector<std::uint8_t>().swap(args.pictureBytes);
    // Index 0 of RenderMode is checked for "own" and index 1 for "driver"; "--print-skipped 1"
    // checks index 0 of PrintWhich and "0" index 1.
    layout.RenderMode.SetChecked(render == "own" ? 0 : 1, true);
    if (!skipped.empty())
        layout.PrintWhich.SetChecked(skipped == "1" ? 0 : 1, true);

    ProgressLine progress("Drucke Poster");
    const PrintResult result = PrintPoster(layout, *target, [&](int percent) { progress(percent); });
    // The progress line is finished before any error or result is printed.
    progress.Finish();
    if (!result.ok) {
        std::fprintf(stderr, "%s: %s\n", output.c_str(), result.error.c_str());
        return 1;
    }
    JsonObject json;
    // "sheets" is PagesX times PagesY, while "pages" is what the print reports, so the two can
    // differ.
    json.add("pages", result.pages).add("sheets", layout.PagesX * layout.PagesY).add("output", output);
    std::printf("%s\n", json.str().c_str());
    return 0;
}

} // namespace tapetra::cli
