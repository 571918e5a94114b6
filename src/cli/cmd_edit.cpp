// tapetra-cli edit IN OUT [--script FILE|-]: the picture editor driven by a
// script of editor commands; see EditCommandsUsage.
#include "commands.h"
#include "edit_script.h"

#include "raster/files/dibfile.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace tapetra::cli {

namespace {

// Shared by Usage, which adds the list of editor commands after it.
constexpr const char* kUsageLine = "Usage: tapetra-cli edit IN OUT [--script FILE|-]\n";

int Usage()
{
    std::fputs(kUsageLine, stderr);
    std::fputs(EditCommandsUsage(), stderr);
    return 2;
}

} // namespace

// The same command list as Usage prints, without the usage line.
const char* EditUsage() { return EditCommandsUsage(); }

int RunEdit(int argc, char** argv)
{
    std::vector<std::string> positional;
    std::string scriptFile;
    bool haveScript = false;
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i];
        // --script given twice, or given last without a value, is refused.
        if (arg == "--script") {
            if (i + 1 >= argc || haveScript)
                return Usage();
            scriptFile = argv[++i];
            haveScript = true;
        } else if (arg.rfind("--script=", 0) == 0 && !haveScript) {
            scriptFile = arg.substr(9);
            haveScript = true;
        } else if (arg.rfind("--", 0) == 0) {
            return Usage();
        } else {
            positional.push_back(arg);
        }
    }
    // Exactly IN and OUT are needed; "--script=" with an empty name is refused.
    if (positional.size() != 2 || (haveScript && scriptFile.empty()))
        return Usage();

    std::vector<std::string> lines;
    // Without a script there are no lines, so the picture is loaded and saved through the editor
    // unchanged.
    if (haveScript) {
        std::ifstream file;
        // "-" reads the script from standard input, and the ifstream then stays unopened.
        if (scriptFile != "-") {
            file.open(scriptFile);
            if (!file) {
                std::fprintf(stderr, "tapetra-cli edit: cannot read the script %s\n", scriptFile.c_str());
                return 1;
            }
        }
        std::istream& in = scriptFile == "-" ? std::cin : file;
        // The whole script is read before the picture is loaded.
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
    }

    EditScript editor;
    std::string why;
    if (!editor.Load(positional[0], why)) {
        std::fprintf(stderr, "%s\n", why.c_str());
        return 1;
    }
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (!editor.RunLine(lines[i], why)) {
            std::fprintf(stderr, "tapetra-cli edit: line %zu: %s\n", i + 1, why.c_str());
            return 2;
        }
    // The state is printed and flushed before saving, so it appears even when the save fails
    // afterwards.
    std::printf("%s\n", editor.StateJson().c_str());
    std::fflush(stdout);

    std::string error;
    if (SaveDib(editor.Picture(), positional[1], kFileTypeAuto, {}, &error) != 1) {
        std::fprintf(stderr, "%s: %s\n", positional[1].c_str(), error.c_str());
        return 1;
    }
    return 0;
}

} // namespace tapetra::cli
