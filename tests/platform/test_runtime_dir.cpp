// The runtime folder the program sets up for Qt when the session gave none:
// private to the user, reused across starts, never one somebody else owns.
#include "platform/runtime_dir.h"
#include "support/files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tapetra;
using namespace tapetra::test;

namespace {

// Sets an environment variable for a scope and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name)
    {
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

std::string runtimeEnv()
{
    const char* v = std::getenv("XDG_RUNTIME_DIR");
    return v ? v : "";
}

// What Qt demands of the folder: a folder, no link, ours, mode 0700.
bool privateFolder(const std::string& path)
{
    struct stat st{};
    return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() &&
           (st.st_mode & 07777) == 0700;
}

std::string userName() { return getpwuid(geteuid())->pw_name; }

} // namespace

TEST(RuntimeDir, UnsetGetsThePrivateFolderQtWouldPick)
{
    TempDir tmp;
    ScopedEnv noRuntime("XDG_RUNTIME_DIR", nullptr);
    ScopedEnv tmpdir("TMPDIR", (tmp.path() + "/").c_str());
    const std::string expected = tmp / ("runtime-" + userName());
    EXPECT_EQ(EnsureRuntimeDir(), expected);
    EXPECT_EQ(runtimeEnv(), expected);
    EXPECT_TRUE(privateFolder(expected));

    // The next start reuses it; a folder of ours left too open is closed.
    unsetenv("XDG_RUNTIME_DIR");
    chmod(expected.c_str(), 0755);
    EXPECT_EQ(EnsureRuntimeDir(), expected);
    EXPECT_TRUE(privateFolder(expected));
}

TEST(RuntimeDir, NameTakenBySomethingElseGivesAFreshFolder)
{
    const struct {
        const char* what;
        bool (*take)(const std::string& path, const TempDir& tmp); // false: cannot be made here
    } cases[] = {
        {"a file",
         [](const std::string& path, const TempDir&) {
             WriteText(path, "x");
             return true;
         }},
        {"a link to a folder",
         [](const std::string& path, const TempDir& tmp) {
             std::filesystem::create_directory(tmp / "elsewhere");
             chmod((tmp / "elsewhere").c_str(), 0700);
             std::filesystem::create_directory_symlink(tmp / "elsewhere", path);
             return true;
         }},
        {"another user's folder (only root can make one)",
         [](const std::string& path, const TempDir&) {
             std::filesystem::create_directory(path);
             chmod(path.c_str(), 0700);
             return chown(path.c_str(), 65534, 65534) == 0;
         }},
    };
    for (const auto& c : cases) {
        TempDir tmp;
        ScopedEnv noRuntime("XDG_RUNTIME_DIR", nullptr);
        ScopedEnv tmpdir("TMPDIR", tmp.path().c_str());
        const std::string taken = tmp / ("runtime-" + userName());
        if (!c.take(taken, tmp))
            continue;
        const std::string dir = EnsureRuntimeDir();
        EXPECT_NE(dir, taken) << c.what;
        EXPECT_EQ(dir.rfind(taken + "-", 0), 0u) << c.what << ": " << dir;
        EXPECT_EQ(runtimeEnv(), dir) << c.what;
        EXPECT_TRUE(privateFolder(dir)) << c.what;
    }
}

TEST(RuntimeDir, AFolderTheSessionGaveStays)
{
    ScopedEnv given("XDG_RUNTIME_DIR", "/run/user/4711");
    EXPECT_EQ(EnsureRuntimeDir(), "");
    EXPECT_EQ(runtimeEnv(), "/run/user/4711");
    // Set but empty counts as unset.
    TempDir tmp;
    ScopedEnv empty("XDG_RUNTIME_DIR", "");
    ScopedEnv tmpdir("TMPDIR", tmp.path().c_str());
    EXPECT_EQ(EnsureRuntimeDir(), tmp / ("runtime-" + userName()));
}
