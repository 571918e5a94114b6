// tapetra-cli poster: the print job without a window, to a PDF file or a
// CUPS queue.
#include "commands.h"
#include "json.h"
#include "poster_args.h"

#include "platform/qt_printer.h"
#include "poster/print_job.h"

#include <QGuiApplication>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace tapetra::cli {

namespace {

// Qt's printing needs an application object; without a display it works offscreen.
std::unique_ptr<QGuiApplication> startQt()
{
    if (QGuiApplication::instance())
        return nullptr;
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        // Qt wants a private runtime folder; make one instead of letting it complain.
        const QByteArray dir = "/tmp/tapetra-runtime-" + QByteArray::number(getuid());
        mkdir(dir.constData(), 0700);
        qputenv("XDG_RUNTIME_DIR", dir);
    }
    static int argc = 1;
    static char name[] = "tapetra-cli";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}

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
    if (const auto error = ParsePosterArgs(argc, argv, {"--pdf", "--printer", "--render", "--print-skipped"}, args))
        return usage(*error);
    if (args.positional.size() != 1)
        return usage("one PICTURE is needed");
    const bool toPdf = args.extra.count("--pdf") != 0, toQueue = args.extra.count("--printer") != 0;
    if (toPdf == toQueue)
        return usage("give either --pdf OUT.pdf or --printer QUEUE");
    const std::string render = args.extra.count("--render") ? args.extra["--render"] : "driver";
    if (render != "driver" && render != "own")
        return usage("--render wants driver or own");
    const std::string skipped = args.extra.count("--print-skipped") ? args.extra["--print-skipped"] : "";
    if (!skipped.empty() && skipped != "0" && skipped != "1")
        return usage("--print-skipped wants 0 or 1");
    args.picturePath = args.positional[0];

    const auto app = startQt();
    std::unique_ptr<QtPrinter> printer;
    std::string output;
    if (toPdf) {
        output = args.extra["--pdf"];
        printer = QtPrinter::ForPdf(output, args.printer);
    } else {
        output = args.extra["--printer"];
        printer = QtPrinter::ForQueue(output);
        if (!printer) {
            std::fprintf(stderr, "tapetra-cli poster: there is no printer queue named '%s'\n", output.c_str());
            return 1;
        }
    }
    PosterLayout layout(*printer);
    if (const auto error = SetUpPoster(args, layout)) {
        std::fprintf(stderr, "%s\n", error->c_str());
        return 1;
    }
    layout.RenderMode.SetChecked(render == "own" ? 0 : 1, true);
    if (!skipped.empty())
        layout.PrintWhich.SetChecked(skipped == "1" ? 0 : 1, true);

    int last = -1;
    const PrintResult result = PrintPoster(layout, *printer, [&](int percent) {
        if (percent != last && percent > 0)
            std::fprintf(stderr, "\rDrucke Poster: %3d %%", percent);
        last = percent;
    });
    std::fprintf(stderr, "\n");
    if (!result.ok) {
        std::fprintf(stderr, "%s: %s\n", output.c_str(), result.error.c_str());
        return 1;
    }
    JsonObject json;
    json.add("pages", result.pages).add("sheets", layout.PagesX * layout.PagesY).add("output", output);
    std::printf("%s\n", json.str().c_str());
    return 0;
}

} // namespace tapetra::cli
