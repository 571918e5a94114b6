// tapetra-cli thumbs FOLDER [--json]: the thumbnail browser's scan without a
// window. Builds the thumbnails of every picture of the folder (from the
// cache file where it can), writes the cache file and prints the log; with
// --json the log goes to stderr and stdout gets one JSON line per thumbnail.
#include "commands.h"
#include "json.h"

#include "browser/browser_model.h"
#include "raster/base/thread_pool.h"

#include <dirent.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace tapetra::cli {

namespace {

int Usage()
{
    std::fprintf(stderr, "Usage: tapetra-cli thumbs FOLDER [--json]\n");
    return 2;
}

std::string EntryJson(const BrowserEntry& e)
{
    const ThumbInfo& i = e.info;
    return JsonObject()
        .add("name", e.name)
        .add("bits", i.bits)
        .add("thumb", {i.thumbWidth, i.thumbHeight})
        .add("size", {i.width, i.height})
        .add("colors", i.colors)
        .add("kb", i.kbytes)
        .add("check", static_cast<std::int64_t>(i.check))
        .add("cached", e.cached)
        .str();
}

} // namespace

int RunThumbs(int argc, char** argv)
{
    std::string folder;
    bool json = false;
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--json")
            json = true;
        else if (arg.rfind("--", 0) == 0 || !folder.empty())
            return Usage();
        else
            folder = arg;
    }
    if (folder.empty())
        return Usage();
    if (DIR* dir = opendir(folder.c_str())) {
        closedir(dir);
    } else {
        std::fprintf(stderr, "tapetra-cli thumbs: %s: Ordner kann nicht gelesen werden (%s)\n", folder.c_str(),
                     std::strerror(errno));
        return 1;
    }

    std::FILE* log = json ? stderr : stdout;
    BrowserModel model([log](const std::string& line) { std::fprintf(log, "%s\n", line.c_str()); });
    model.StartScan(folder, SharedThreadPool(), {});
    for (;;) {
        const BrowserModel::Step step = model.WaitNext();
        if (step == BrowserModel::Step::Appended && json)
            std::printf("%s\n", EntryJson(model.Entries().back()).c_str());
        if (step == BrowserModel::Step::Finished || step == BrowserModel::Step::Nothing)
            break;
    }
    model.ScanDone();
    return std::fflush(stdout) == 0 ? 0 : 1;
}

} // namespace tapetra::cli
