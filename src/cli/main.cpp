// tapetra-cli: the poster engine and the picture operations without a window.
#include "commands.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Command {
    const char* name;
    const char* usage;
    const char* summary;
    int (*run)(int argc, char** argv);
};

// Commands arrive here as the engine grows; each one is a function that
// receives the arguments after its name.
const std::vector<Command>& commands()
{
    static const std::vector<Command> list{
        {"info", "info FILE", "size and depth of a picture file as JSON", tapetra::cli::RunInfo},
        {"convert", "convert IN OUT [--type CODE] [--jpeg-quality Q] [--jp2-quality Q] [--tiff-compression lzw|none]",
         "read a picture file and write it in another format", tapetra::cli::RunConvert},
        {"layout", "layout [geometry options]", "the poster geometry as the window shows it, as JSON",
         tapetra::cli::RunLayout},
        {"sheet", "sheet PICTURE N --quality Q -o OUT.bmp [geometry options]",
         "sheet N of the poster (print order) as a page image", tapetra::cli::RunSheet},
        {"poster", "poster PICTURE [geometry options] (--pdf OUT.pdf | --printer QUEUE) [--render driver|own]",
         "print the poster to a PDF file or a printer queue", tapetra::cli::RunPoster},
        {"apply", "apply IN OUT [--mask MASK] OP...  (apply --help lists the operations)",
         "run colour adjustments and filters on a picture file", tapetra::cli::RunApply},
        {"thumbs", "thumbs FOLDER [--json]",
         "thumbnails of a folder's pictures into its cache file kolbrwse.tcf; --json: one line per picture",
         tapetra::cli::RunThumbs},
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

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        printHelp(stderr);
        return 2;
    }
    const std::string name = argv[1];
    if (name == "--help" || name == "-h" || name == "help") {
        printHelp(stdout);
        return 0;
    }
    for (const Command& c : commands())
        if (name == c.name)
            return c.run(argc - 2, argv + 2);
    std::fprintf(stderr, "tapetra-cli: unknown command '%s'\n\n", name.c_str());
    printHelp(stderr);
    return 2;
}
