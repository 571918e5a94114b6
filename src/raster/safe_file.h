// Replacing a file without ever leaving a half-written one behind.
#pragma once

#include <functional>
#include <string>

namespace tapetra {

// Writes the file `target` through `write`, which receives the name of a new,
// empty temporary file in the target's folder and returns an empty string on
// success or an error text. Only a complete write is renamed to `target`; on
// any failure the temporary file is removed and an existing `target` stays as
// it was. A symbolic link as target is followed: the file it points to is
// replaced. Returns an empty string on success, else the German error text.
std::string WriteFileSafely(const std::string& target, const std::function<std::string(const std::string& tempPath)>& write);

} // namespace tapetra
