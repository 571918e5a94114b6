/*
 * Lists the regular files in a folder whose extension has a browser type, sorted by name byte by
 * byte, and joins folder and file names into paths.
 */
#include "folder_listing.h"

#include "file_types.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

namespace tapetra {

std::string PathIn(const std::string& folder, const std::string& name)
{
    if (folder.empty() || folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

bool ListPictureFiles(const std::string& folder, std::vector<PictureFile>& files, std::string& error)
{
    files.clear();
    struct Closer {
        void operator()(DIR* d) const { closedir(d); }
    };
    // An empty folder string lists the current directory.
    std::unique_ptr<DIR, Closer> dir(opendir(folder.empty() ? "." : folder.c_str()));
    if (!dir) {
        error = std::strerror(errno);
        return false;
    }
    while (const dirent* e = readdir(dir.get())) {
        const std::string name = e->d_name;
        const int type = BrowserFileType(name);
        if (type == 0)
            continue;
        // d_type avoids a stat for most entries. Links, and entries whose type the file system
        // does not report, go through stat, which follows links: a link to a picture file is
        // listed and a dangling one is not.
        bool isFile = e->d_type == DT_REG;
        if (e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) {
            struct stat st {};
            isFile = stat(PathIn(folder, name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
        }
        if (isFile)
            files.push_back({name, type});
    }
    // Sorting compares raw bytes, so upper-case names come first: "Z.png" before "a.png".
    std::sort(files.begin(), files.end(), [](const PictureFile& a, const PictureFile& b) { return a.name < b.name; });
    return true;
}

} // namespace tapetra
