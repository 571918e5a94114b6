// Runs scripts through tapetra-cli edit: the script is written to
// script.txt in the test's folder, the picture is read from in.bmp there.
#pragma once

#include "raster/files/dibfile.h"
#include "support/cli_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tapetra::test {

inline TDib Load(const std::string& path)
{
    TDib dib;
    OpenDib(dib, path, kFileTypeAuto);
    return dib;
}

// Runs `script` on in.bmp of `dir` into OUT.
inline CliRun Edit(const TempDir& dir, const std::string& script, const std::string& out)
{
    WriteBytes(dir / "script.txt", std::vector<std::uint8_t>(script.begin(), script.end()));
    return Cli(dir, "edit " + Q(dir / "in.bmp") + " " + Q(dir / out) + " --script " + Q(dir / "script.txt"));
}

// Writes `picture` as in.bmp, then runs `script` on it into OUT.
inline CliRun Edit(const TempDir& dir, const TDib& picture, const std::string& script,
                   const std::string& out = "out.bmp")
{
    EXPECT_EQ(SaveDib(picture, dir / "in.bmp", kFileTypeBmp), 1);
    return Edit(dir, script, out);
}

// Whether the state line holds `field`.
inline bool Has(const std::string& json, const std::string& field) { return json.find(field) != std::string::npos; }

} // namespace tapetra::test
