/*
 * Keeps the favourite folders in a vector, newest first, and converts them to and from the text of
 * their file. Add keeps entries unique by removing an exact match before putting the folder in
 * front. Load reads the whole file up to a size limit and splits it with ParseFileText. Save
 * builds the text with FileText and passes it to the replacing writer.
 */
#include "pref_folders.h"

#include "raster/files/program_files.h"
#include "raster/files/whole_file.h"

#include <algorithm>

namespace tapetra {

namespace {
// A favourites file is a few lines; anything beyond this is not one.
constexpr std::size_t kMaxFileBytes = 16 * 1024 * 1024;
} // namespace

void PrefFolders::Add(const std::string& folder)
{
    // Only the first exact match is removed.
    const auto found = std::find(entries_.begin(), entries_.end(), folder);
    if (found != entries_.end())
        entries_.erase(found);
    // Appended, then turned to the front.
    entries_.push_back(folder);
    // Rotating by one moves the new last element to index 0 and shifts the rest back, so {a, b}
    // plus c gives {c, a, b}.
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
    while (start < text.size()) {
        // Lines split on LF, and one trailing CR is dropped, so both CR LF and bare LF files read.
        // A last line without LF is still taken. A final LF adds no empty line, but empty lines in
        // between are kept.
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
    entries_.clear();
    std::vector<std::uint8_t> bytes;
    // A non-empty result from ReadWholeFile means the read failed, and the list stays cleared.
    if (!ReadWholeFile(path, bytes, kMaxFileBytes).empty())
        return;
    entries_ = ParseFileText(std::string(bytes.begin(), bytes.end()));
}

bool PrefFolders::Save(const std::string& path) const
{
    const std::string text = FileText();
    return WriteFileReplacing(path, text.data(), text.size());
}

} // namespace tapetra
