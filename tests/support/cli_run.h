// Runs tapetra-cli (the build's program, TAPETRA_CLI) and collects its output.
#pragma once

#include "support/files.h"

#include <filesystem>
#include <string>

namespace tapetra::test {

struct CliRun {
    int status;
    std::string out, err;
};

inline std::string ReadText(const std::string& path)
{
    const std::vector<std::uint8_t> b = ReadBytes(path);
    return std::string(b.begin(), b.end());
}

// `args` goes to the shell as it stands: quote paths with Q().
inline CliRun Cli(const TempDir& dir, const std::string& args)
{
    const std::string out = dir / "stdout.txt", err = dir / "stderr.txt";
    CliRun r;
    r.status = Shell(std::string(TAPETRA_CLI) + " " + args + " > " + Q(out) + " 2> " + Q(err));
    r.out = ReadText(out);
    r.err = ReadText(err);
    std::filesystem::remove(out);
    std::filesystem::remove(err);
    return r;
}

} // namespace tapetra::test
