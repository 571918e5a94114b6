// Running tapetra-cli as a program and collecting what it printed.
#pragma once

#include "support/files.h"

#include <filesystem>
#include <string>

namespace tapetra::test {

struct CliRun {
    int status;
    std::string out, err;
};

inline CliRun RunCli(const TempDir& dir, const std::string& args)
{
    const std::string out = dir / "stdout.txt", err = dir / "stderr.txt";
    CliRun r;
    r.status = Shell(std::string(TAPETRA_CLI) + " " + args + " > " + Q(out) + " 2> " + Q(err));
    const auto o = ReadBytes(out), e = ReadBytes(err);
    r.out.assign(o.begin(), o.end());
    r.err.assign(e.begin(), e.end());
    std::filesystem::remove(out);
    std::filesystem::remove(err);
    return r;
}

} // namespace tapetra::test
