#include "safe_file.h"

#include "codecs/errors.h"
#include "codecs/lib_support.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <new>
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

// fsync of a file or folder by its name.
bool SyncPath(const std::string& path, int flags)
{
    const int fd = open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = fsync(fd) == 0;
    return close(fd) == 0 && ok;
}

} // namespace

std::string SafeReplacement::Begin(const std::string& targetName)
{
    using codecs::lib::WriteErrorText;
    Abandon();
    if (targetName.empty() || targetName.back() == '/')
        return codecs::kErrCannotWrite;
    const std::string target = ResolveLinks(targetName);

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
    fchmod(fd, mode);
    close(fd);
    target_ = target;
    tempPath_ = temp.data();
    return {};
}

std::string SafeReplacement::Commit(Durability durability)
{
    if (tempPath_.empty())
        return codecs::kErrCannotWrite;
    const bool flushed = durability == Durability::Flushed;
    if (flushed && !SyncPath(tempPath_, O_RDONLY)) {
        const std::string error = codecs::lib::WriteErrorText(errno);
        Abandon();
        return error;
    }
    if (rename(tempPath_.c_str(), target_.c_str()) != 0) {
        const std::string error = codecs::lib::WriteErrorText(errno);
        Abandon();
        return error;
    }
    // The rename is durable only once the folder is flushed. The new file is
    // complete either way, so a folder that cannot be flushed (some network
    // file systems refuse it) is no failure.
    if (flushed)
        (void)SyncPath(FolderOf(target_), O_RDONLY | O_DIRECTORY);
    tempPath_.clear();
    target_.clear();
    return {};
}

void SafeReplacement::Abandon()
{
    if (!tempPath_.empty())
        unlink(tempPath_.c_str());
    tempPath_.clear();
    target_.clear();
}

std::string WriteFileSafely(const std::string& targetName, const std::function<std::string(const std::string&)>& write,
                            Durability durability)
{
    SafeReplacement file;
    if (std::string error = file.Begin(targetName); !error.empty())
        return error;
    std::string error;
    try {
        error = write(file.TempPath());
    } catch (const std::bad_alloc&) {
        error = codecs::kErrNoMemory;
    } catch (...) {
        error = codecs::kErrCannotWrite;
    }
    if (!error.empty())
        return error; // the replacement removes its temporary file
    return file.Commit(durability);
}

} // namespace tapetra
