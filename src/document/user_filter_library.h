// The list of user filters behind the dialog "Benutzerdefinierte Filter":
// read from UserFilt.dat when the dialog opens, changed by "&Neu...",
// "B&earbeiten..." and "&Löschen", and written back whenever the dialog
// closes. A file that is there but cannot be read completely (another magic
// number, fewer records than its count, bytes left over) is first kept as
// "UserFilt.dat.bak", so rewriting it never loses a filter.
#pragma once

#include "operations/filter_record.h"

#include <string>
#include <vector>

namespace tapetra {

class UserFilterLibrary {
public:
    // Reads `readPath` (missing or unreadable: an empty list); Save writes
    // to `writePath`.
    UserFilterLibrary(std::string readPath, std::string writePath);

    const std::vector<TFilterRecord>& Filters() const { return filters_; }
    void Add(const TFilterRecord& f) { filters_.push_back(f); }
    // False for an index that is not in the list.
    bool Replace(std::size_t index, const TFilterRecord& f);
    bool Remove(std::size_t index);
    // The file as it was read held more than the list: it goes to
    // writePath + ".bak" before Save rewrites the file.
    bool NeedsBackup() const { return !unreadBytes_.empty() || moveAside_; }

    // The whole list to the file, after the backup of an incomplete file.
    // False when either could not be written.
    bool Save();

private:
    std::string writePath_;
    std::vector<TFilterRecord> filters_;
    std::vector<std::uint8_t> unreadBytes_; // the file's bytes, kept only when it was not read completely
    bool moveAside_ = false; // the file is there but could not be read: renamed to ".bak" at Save
};

// TFilterEditForm's OK: the messages that refuse the values, in order
// ("Sie müssen einen Namen eingeben!", "Die Division durch 0 ist nicht
// definiert!"); empty when they are accepted.
std::vector<std::string> FilterEditProblems(const std::string& name, int divisor);

} // namespace tapetra
