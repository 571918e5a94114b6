// The favourite folders: most recently used first, no two alike (exact,
// case-sensitive comparison), kept in the plain text file folders.dat with
// one folder per line, each line ended by CR LF.
#pragma once

#include <string>
#include <vector>

namespace tapetra {

inline constexpr const char* kFoldersFile = "folders.dat";

class PrefFolders {
public:
    const std::vector<std::string>& Entries() const { return entries_; }

    // Moves `folder` to the top, or inserts it there when it is new.
    void Add(const std::string& folder);

    // Replaces the list by the lines of the file; a missing or unreadable
    // file leaves the list empty.
    void Load(const std::string& path);
    // Writes the whole list through a temporary file; false when that fails
    // (the old file then stays as it was).
    bool Save(const std::string& path) const;

    // The file's contents for the list.
    std::string FileText() const;
    static std::vector<std::string> ParseFileText(const std::string& text);

private:
    std::vector<std::string> entries_;
};

} // namespace tapetra
