#include "safe_file.h"

#include "codecs/errors.h"
#include "codecs/lib_support.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace tapetra {

namespace {

// The file that a name finally refers to, following symbolic links; the name
// itself when it is no link or the link dangles.
std::string ResolveLinks(const std::string& name)
{
    struct stat st {};
    if (lstat(name.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
        return name;
    char buf[PATH_MAX];
    if (realpath(name.c_str(), buf))
        return buf;
    return name;
}

std::string FolderOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::string BaseName(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The process's file creation mask, read without changing it (umask() can
// only be read by setting it, which would race with other threads).
mode_t CurrentUmask()
{
    if (std::FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        unsigned mask = 022;
        while (std::fgets(line, sizeof line, f))
            if (std::sscanf(line, "Umask: %o", &mask) == 1)
                break;
        std::fclose(f);
        return static_cast<mode_t>(mask);
    }
    return 022;
}

} // namespace

std::string WriteFileSafely(const std::string& targetName, const std::function<std::string(const std::string&)>& write)
{
    using codecs::lib::WriteErrorText;
    if (targetName.empty() || targetName.back() == '/')
        return codecs::kErrCannotWrite;
    const std::string target = ResolveLinks(targetName);

    // The new file gets the permissions of the file it replaces, else the
    // usual ones for a new file.
    mode_t mode = 0666 & ~CurrentUmask();
    struct stat st {};
    if (stat(target.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return codecs::kErrIsFolder;
        if (!S_ISREG(st.st_mode))
            return codecs::kErrCannotWrite;
        mode = st.st_mode & 07777;
    }

    // A hidden temporary name beside the target, so that the final rename
    // stays within one file system.
    std::string pattern = FolderOf(target) + "/." + BaseName(target) + ".XXXXXX";
    std::vector<char> temp(pattern.begin(), pattern.end());
    temp.push_back('\0');
    const int fd = mkstemp(temp.data());
    if (fd < 0)
        return WriteErrorText(errno);
    const std::string tempPath(temp.data());
    fchmod(fd, mode);
    close(fd);

    std::string error;
    try {
        error = write(tempPath);
    } catch (const std::bad_alloc&) {
        error = codecs::kErrNoMemory;
    } catch (...) {
        error = codecs::kErrCannotWrite;
    }
    if (error.empty() && rename(tempPath.c_str(), target.c_str()) != 0)
        error = WriteErrorText(errno);
    if (!error.empty())
        unlink(tempPath.c_str());
    return error;
}

} // namespace tapetra
