// tapetra-cli: the poster engine and the picture operations without a window.
#include "commands.h"
#include "poster_args.h"

#include "raster/files/dibfile.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// One row of the command table: name is compared with argv[1], usage and summary feed the help
// texts, and run gets the arguments that follow the name.
struct Command {
    const char* name;
    const char* usage;
    const char* summary;
    int (*run)(int argc, char** argv);
    // The command's options in detail, shown by `COMMAND --help`; may be null.
    const char* (*details)() = nullptr;
};

// Commands arrive here as the engine grows; each one is a function that
// receives the arguments after its name.
const std::vector<Command>& commands()
{
    // Built once, on the first call. The order here is the order of the help text, and lookup
    // takes the first entry whose name matches.
    static const std::vector<Command> list{
        {"info", "info FILE", "size and depth of a picture file as JSON", tapetra::cli::RunInfo},
        {"convert", "convert IN OUT [--type CODE] [--jpeg-quality Q] [--jp2-quality Q] [--tiff-compression lzw|none]",
         "read a picture file and write it in another format", tapetra::cli::RunConvert},
        {"layout", "layout [geometry options]", "the poster geometry as the window shows it, as JSON",
         tapetra::cli::RunLayout, tapetra::cli::PosterOptionsUsage},
        {"sheet", "sheet PICTURE N --quality Q -o OUT.bmp [geometry options]",
         "sheet N of the poster (print order) as a page image", tapetra::cli::RunSheet,
         tapetra::cli::PosterOptionsUsage},
        {"poster", "poster PICTURE [geometry options] (--pdf OUT.pdf | --printer QUEUE) [--render driver|own]",
         "print the poster to a PDF file or a printer queue", tapetra::cli::RunPoster,
         tapetra::cli::PosterOptionsUsage},
        {"passport", tapetra::cli::kPassportUsage, "a page of passport photos to a PDF file, a printer or a BMP picture",
         tapetra::cli::RunPassport, tapetra::cli::PassportUsage},
        {"apply", "apply IN OUT [--mask MASK] [--background R,G,B] OP...  (apply --help lists the operations)",
         "run colour adjustments, filters, geometry and effects on a picture file", tapetra::cli::RunApply,
         tapetra::cli::ApplyUsage},
        {"edit", "edit IN OUT [--script FILE|-]  (edit --help lists the commands and tools)",
         "the picture editor driven by a script of editor commands", tapetra::cli::RunEdit, tapetra::cli::EditUsage},
        {"thumbs", "thumbs FOLDER [--json]",
         "thumbnails of a folder's pictures into its cache file kolbrwse.tcf; --json: one line per picture",
         tapetra::cli::RunThumbs},
        {"count", "count FILE [--mask MASK]", "the number of colours a picture uses, as JSON", tapetra::cli::RunCount,
         tapetra::cli::CountUsage},
    };
    return list;
}

void printHelp(std::FILE* out)
{
    std::fprintf(out, "Usage: tapetra-cli COMMAND [ARGS]\n\nCommands:\n");
    if (commands().empty())
        std::fprintf(out, "  (none yet)\n");
    for (const Command& c : commands())
        std::fprintf(out, "  %-10s %s\n  %-10s   %s\n", c.name, c.summary, "", c.usage);
    std::fprintf(out, "\nOptions:\n  --help     show this text\n");
}

// `tapetra-cli COMMAND --help`: the command's usage and options on stdout.
void printCommandHelp(const Command& c)
{
    std::printf("Usage: tapetra-cli %s\n  %s\n", c.usage, c.summary);
    // A command without details shows only its usage and summary.
    if (c.details)
        std::fputs(c.details(), stdout);
}

// Every argument after the command name is scanned, so --help or -h anywhere shows help instead of
// running the command, even when it stands where an option's value would go.
bool asksForHelp(int argc, char** argv)
{
    for (int i = 0; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0)
            return true;
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    // No command gives the help on stderr and exit code 2, as an unknown command does; an explicit
    // help request writes to stdout and returns 0.
    if (argc < 2) {
        printHelp(stderr);
        return 2;
    }
    // Pictures written by scripts are replaced by a rename alone, as other
    // batch tools do; the windows flush theirs to the disk.
    tapetra::SetSaveDurability(tapetra::Durability::Plain);
    const std::string name = argv[1];
    if (name == "--help" || name == "-h" || name == "help") {
        printHelp(stdout);
        return 0;
    }
    for (const Command& c : commands())
        if (name == c.name) {
            // Skipping two entries drops the program and command names: "tapetra-cli info a.bmp"
            // gives run argc 1 and argv[0] "a.bmp".
            if (asksForHelp(argc - 2, argv + 2)) {
                printCommandHelp(c);
                return 0;
            }
            // The command's return value becomes the process exit status.
            return c.run(argc - 2, argv + 2);
        }
    std::fprintf(stderr, "tapetra-cli: unknown command '%s'\n\n", name.c_str());
    printHelp(stderr);
    return 2;
}
