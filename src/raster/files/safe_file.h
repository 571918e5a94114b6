// Replacing a file without ever leaving a half-written one behind.
#pragma once

#include <functional>
#include <string>

namespace tapetra {

// Whether a replaced file is flushed to the disk. Flushed: the new file's
// bytes before the rename and the folder entry after it, so that a crash or a
// power cut leaves either the old or the complete new file. Plain: only the
// rename, as batch tools do, which is much faster for many files.
enum class Durability { Flushed, Plain };

// A new version of a file, written under a temporary name in the target's
// folder and put in place by Commit(). Until then an existing target stays
// as it was; an uncommitted replacement removes its temporary file when it
// goes away. A symbolic link as target is followed: the file it points to
// is replaced. The new file gets the permissions of the file it replaces,
// else the usual ones for a new file.
class SafeReplacement {
public:
    SafeReplacement() = default;
    SafeReplacement(const SafeReplacement&) = delete;
    SafeReplacement& operator=(const SafeReplacement&) = delete;
    ~SafeReplacement() { Abandon(); }

    // Creates the empty temporary file for `target`. Returns an empty string
    // on success, else the German error text.
    std::string Begin(const std::string& target);
    // The temporary file to write (empty before Begin or after the end).
    const std::string& TempPath() const { return tempPath_; }
    // Renames the temporary file to the target, flushing as `durability` says.
    // Returns an empty string on success, else the error text (the temporary
    // file is then removed and the target stays as it was).
    std::string Commit(Durability durability = Durability::Flushed);
    // Removes the temporary file; the target is untouched.
    void Abandon();

private:
    std::string target_, tempPath_;
};

// Writes the file `target` through `write`, which receives the name of a new,
// empty temporary file in the target's folder and returns an empty string on
// success or an error text. Only a complete write is renamed to `target`; on
// any failure the temporary file is removed and an existing `target` stays as
// it was. Returns an empty string on success, else the German error text.
std::string WriteFileSafely(const std::string& target, const std::function<std::string(const std::string& tempPath)>& write,
                            Durability durability = Durability::Flushed);

} // namespace tapetra
