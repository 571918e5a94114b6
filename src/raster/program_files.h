// Where the program's own files live: beside the executable when that folder
// is writable, otherwise in the user's configuration folder
// ($XDG_CONFIG_HOME/tapetra, or ~/.config/tapetra).
#pragma once

#include <string>

namespace tapetra {

// The folder of the running executable, with a trailing "/".
std::string ProgramDirectory();

// Overrides the program directory (tests and the command-line tool).
void SetProgramDirectory(const std::string& folder);

// The user's configuration folder for the program, with a trailing "/" (not created).
std::string ConfigDirectory();

// The path to read a program file from: the program directory's copy when it
// exists, else the configuration folder's.
std::string ProgramFileForReading(const std::string& name);
// The path to write a program file to: the program directory when it is
// writable, else the configuration folder (created when missing).
std::string ProgramFileForWriting(const std::string& name);

// Writes `size` bytes to `path` through a temporary file in the same folder
// and a rename, so the old file stays intact when anything fails.
bool WriteFileReplacing(const std::string& path, const void* data, std::size_t size);

} // namespace tapetra
