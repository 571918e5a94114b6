// Qt keeps sockets and lock files in the user's runtime folder
// ($XDG_RUNTIME_DIR) and warns at every start when the variable is not set.
// Where no session set it up (a console, a container, a cron job), the
// program sets it itself, before the application object is created.
#pragma once

#include <string>

namespace tapetra {

// When XDG_RUNTIME_DIR is unset or empty, points it at a folder that only
// this user may enter (mode 0700, owned by the user, not a symbolic link),
// as Qt requires: "runtime-<user>" in the temporary folder (TMPDIR or /tmp),
// the folder Qt would fall back to; when that is taken by someone else or is
// no folder, a fresh private one beside it. Returns the folder it set, or
// empty when the variable was set already or no folder could be made.
std::string EnsureRuntimeDir();

} // namespace tapetra
