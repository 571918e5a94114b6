/*
 * Keeps a list of favourite folders and stores it as a text file with one CRLF-terminated line per
 * folder. Add puts a folder at the front and removes an earlier copy of it. Load replaces the list
 * from a file, and Save writes it back through WriteFileReplacing.
 */
#include "pref_folders.h"

#include "raster/program_files.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace tapetra {

namespace {
// A favourites file is a few lines; anything beyond this is not one.
constexpr std::streamoff kMaxFileBytes = 16 * 1024 * 1024;
} // namespace

void PrefFolders::Add(const std::string& folder)
{
    const auto found = std::find(entries_.begin(), entries_.end(), folder);
    if (found != entries_.end())
        entries_.erase(found);
    // Appended, then turned to the front.
    entries_.push_back(folder);
    // Rotating by one moves the appended folder to index 0 and shifts the rest back: [a, b] plus c
    // becomes [c, a, b].
    std::rotate(entries_.begin(), entries_.end() - 1, entries_.end());
}

std::string PrefFolders::FileText() const
{
    std::string text;
    for (const std::string& e : entries_) {
        text += e;
        text += "\r\n";
    }
    return text;
}

std::vector<std::string> PrefFolders::ParseFileText(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Splits on LF and drops one trailing CR, so both CRLF and LF files load. A final newline
    // yields no extra empty entry, but blank lines in between are kept, and empty text gives an
    // empty list.
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

void PrefFolders::Load(const std::string& path)
{
    // Clearing first means a missing, unreadable or oversized file leaves the list empty.
    entries_.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // tellg returns -1 on failure, which the negative check catches.
    if (size < 0 || size > kMaxFileBytes)
        return;
    in.seekg(0);
    std::string text(static_cast<std::size_t>(size), '\0');
    if (!in.read(text.data(), size))
        return;
    entries_ = ParseFileText(text);
}

bool PrefFolders::Save(const std::string& path) const
{
    const std::string text = FileText();
    return WriteFileReplacing(path, text.data(), text.size());
}

} // namespace tapetra
