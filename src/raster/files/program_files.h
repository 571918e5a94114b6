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

// The folder that the program's files are written to: the program directory
// when it is writable, else the configuration folder.
std::string ProgramFilesFolder();

// The path to read a program file from: the copy in the folder that writes go
// to, else the other folder's copy, so that a file saved a moment ago is the
// one read back even when an older copy lies in the other folder.
std::string ProgramFileForReading(const std::string& name);
// The path to write a program file to: in ProgramFilesFolder(), which is
// created when missing.
std::string ProgramFileForWriting(const std::string& name);

// Writes `size` bytes to `path` through a temporary file in the same folder,
// flushed to the disk, and a rename, so the old file stays intact when
// anything fails, also across a crash or a power cut.
bool WriteFileReplacing(const std::string& path, const void* data, std::size_t size);

} // namespace tapetra
