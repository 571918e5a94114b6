/*
 * Locates the program's own files: they live in the executable's folder when it is writable, else
 * in the user's config folder. Reads fall back to whichever of the two folders holds the file, and
 * writes replace files through WriteFileSafely.
 */
#include "program_files.h"

#include "safe_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>

namespace tapetra {

namespace {

std::mutex g_mutex;
std::string g_programDir;

std::string withSlash(std::string s)
{
    if (!s.empty() && s.back() != '/')
        s += '/';
    return s;
}

} // namespace

std::string ProgramDirectory()
{
    std::lock_guard lock(g_mutex);
    // Resolved once and cached under the mutex; when neither the link nor the current directory
    // can be read, the cache stays empty and the next call tries again.
    if (g_programDir.empty()) {
        std::error_code ec;
        const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        g_programDir = withSlash(ec ? std::filesystem::current_path(ec).string() : exe.parent_path().string());
    }
    return g_programDir;
}

void SetProgramDirectory(const std::string& folder)
{
    std::lock_guard lock(g_mutex);
    g_programDir = withSlash(folder);
}

std::string ConfigDirectory()
{
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // An empty XDG_CONFIG_HOME counts as unset; without HOME as well, the folder lies under /tmp.
    if (xdg && *xdg)
        return withSlash(xdg) + "tapetra/";
    const char* home = std::getenv("HOME");
    return withSlash(home && *home ? home : "/tmp") + ".config/tapetra/";
}

std::string ProgramFilesFolder()
{
    const std::string dir = ProgramDirectory();
    // Writability is checked on every call, so the answer follows permission changes.
    return access(dir.c_str(), W_OK) == 0 ? dir : ConfigDirectory();
}

std::string ProgramFileForReading(const std::string& name)
{
    const std::string written = ProgramFilesFolder();
    // With a read-only program folder, "x.ini" is looked for in the config folder, then in the
    // program folder; when it is in neither, the config path is returned, so reads and later
    // writes agree.
    const std::string other = written == ProgramDirectory() ? ConfigDirectory() : ProgramDirectory();
    if (access((written + name).c_str(), F_OK) == 0)
        return written + name;
    if (access((other + name).c_str(), F_OK) == 0)
        return other + name;
    return written + name;
}

std::string ProgramFileForWriting(const std::string& name)
{
    const std::string dir = ProgramFilesFolder();
    std::error_code ec;
    // Errors from creating the folder are not reported here.
    std::filesystem::create_directories(dir, ec);
    return dir + name;
}

bool WriteFileReplacing(const std::string& path, const void* data, std::size_t size)
{
    const std::string error = WriteFileSafely(path, [&](const std::string& temp) -> std::string {
        std::FILE* f = std::fopen(temp.c_str(), "wb");
        if (!f)
            return "cannot create";
        bool ok = std::fwrite(data, 1, size, f) == size;
        // fclose runs even after a short write, and its failure counts too, since buffered data
        // may reach the file only when it is closed.
        ok = std::fclose(f) == 0 && ok;
        return ok ? std::string() : std::string("cannot write");
    });
    return error.empty();
}

} // namespace tapetra
