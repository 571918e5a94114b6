// The two homes of the program's stored files for a test: a program folder
// and a configuration folder ($XDG_CONFIG_HOME/tapetra), both fresh, and the
// program folder made read-only on request (for root too, through the
// immutable flag, since root may write into any folder whose mode says no).
#pragma once

#include "raster/files/program_files.h"
#include "support/files.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace tapetra::test {

class ProgramFolders {
public:
    ProgramFolders()
    {
        std::filesystem::create_directories(program());
        std::filesystem::create_directories(config());
        if (const char* old = std::getenv("XDG_CONFIG_HOME"))
            oldXdg_ = old;
        setenv("XDG_CONFIG_HOME", (dir_.path() + "/xdg").c_str(), 1);
        oldProgram_ = ProgramDirectory();
        SetProgramDirectory(program());
    }
    ~ProgramFolders()
    {
        MakeProgramFolderWritable();
        SetProgramDirectory(oldProgram_);
        if (oldXdg_)
            setenv("XDG_CONFIG_HOME", oldXdg_->c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
    }
    ProgramFolders(const ProgramFolders&) = delete;
    ProgramFolders& operator=(const ProgramFolders&) = delete;

    std::string program() const { return dir_.path() + "/program/"; }
    std::string config() const { return dir_.path() + "/xdg/tapetra/"; }

    // False when the folder cannot be made read-only here (the test should
    // then be skipped).
    bool MakeProgramFolderReadOnly()
    {
        std::filesystem::permissions(program(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        if (access(program().c_str(), W_OK) != 0)
            return true;
        immutable_ = SetImmutable(true);
        return access(program().c_str(), W_OK) != 0;
    }
    void MakeProgramFolderWritable()
    {
        if (immutable_)
            SetImmutable(false);
        immutable_ = false;
        std::error_code ec;
        std::filesystem::permissions(program(), std::filesystem::perms::owner_all, ec);
    }

private:
    bool SetImmutable(bool on)
    {
        const int fd = open(program().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return false;
        int flags = 0;
        bool ok = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (ok) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            ok = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        close(fd);
        return ok;
    }

    TempDir dir_;
    std::optional<std::string> oldXdg_;
    std::string oldProgram_;
    bool immutable_ = false;
};

} // namespace tapetra::test
