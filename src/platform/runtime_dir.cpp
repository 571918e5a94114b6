#include "runtime_dir.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tapetra {

namespace {

std::string userName()
{
    const uid_t uid = geteuid();
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name &&
        *found->pw_name)
        return found->pw_name;
    return std::to_string(uid);
}

// A folder of ours that nobody else may enter; a folder of ours with other
// permissions is put right.
bool usable(const std::string& path)
{
    if (mkdir(path.c_str(), 0700) == 0)
        return chmod(path.c_str(), 0700) == 0; // whatever the umask left
    if (errno != EEXIST)
        return false;
    struct stat st{};
    if (lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid())
        return false;
    return (st.st_mode & 07777) == 0700 || chmod(path.c_str(), 0700) == 0;
}

} // namespace

std::string EnsureRuntimeDir()
{
    const char* set = std::getenv("XDG_RUNTIME_DIR");
    if (set && *set)
        return {};
    const char* tmp = std::getenv("TMPDIR");
    std::string base = tmp && *tmp ? tmp : "/tmp";
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    std::string dir = base + "/runtime-" + userName();
    if (!usable(dir)) {
        // Somebody else holds that name: a fresh folder, private from the start.
        std::string pattern = base + "/runtime-" + userName() + "-XXXXXX";
        if (!mkdtemp(pattern.data()))
            return {};
        dir = pattern;
    }
    if (setenv("XDG_RUNTIME_DIR", dir.c_str(), 1) != 0)
        return {};
    return dir;
}

} // namespace tapetra
