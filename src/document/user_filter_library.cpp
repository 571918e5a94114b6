/*
 * Loads the user filter list from one path and writes it to another, and keeps a backup of a file
 * it could not fully read. The constructor records one of two backup cases: moveAside_ when the
 * file exists but ReadWholeFile reports a failure, or unreadBytes_ when the bytes were read but
 * did not match the header's record count exactly. Save must handle that backup before
 * WriteUserFilters replaces the file. Each step returns false at its first failure and keeps its
 * flag or bytes, so a later Save tries the same backup again.
 */
#include "user_filter_library.h"

#include "raster/files/program_files.h"
#include "raster/files/whole_file.h"

#include <filesystem>

namespace tapetra {

namespace {

// Reads four bytes as a little-endian 32-bit value. For example, bytes 0x10 0x00 0x00 0x00 give
// 16. The caller must make sure that at + 3 is inside the vector.
std::int32_t Int32At(const std::vector<std::uint8_t>& b, std::size_t at)
{
    const std::uint32_t v = std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
                            std::uint32_t(b[at + 3]) << 24;
    return static_cast<std::int32_t>(v);
}

// Whether every byte of the file is part of the list read from it.
bool ReadCompletely(const std::vector<std::uint8_t>& file)
{
    // Fewer than 8 bytes cannot hold both the magic number and the count.
    if (file.size() < 8 || Int32At(file, 0) != kUserFilterMagic)
        return false;
    const std::int32_t count = Int32At(file, 4);
    // A count of 2 passes only when the file is exactly 8 + 2 · kFilterRecordSize bytes long. A
    // negative count, a short file or extra bytes all fail.
    return count >= 0 && file.size() == 8 + std::size_t(count) * kFilterRecordSize;
}

} // namespace

UserFilterLibrary::UserFilterLibrary(std::string readPath, std::string writePath) : writePath_(std::move(writePath))
{
    std::vector<std::uint8_t> file;
    if (!ReadWholeFile(readPath, file).empty()) {
        // A file there that cannot be read is moved aside before it would be replaced.
        std::error_code ec;
        // The rename is needed only when Save would overwrite this same file. The error_code form
        // of exists does not throw, and an error counts as "not there".
        moveAside_ = readPath == writePath_ && std::filesystem::exists(readPath, ec);
        return;
    }
    // The list is parsed even from a partial file, so any records that can be read are still shown
    // and saved.
    filters_ = ParseUserFilters(file);
    // The whole original file is kept so that Save can write it unchanged to ".bak".
    if (!ReadCompletely(file))
        unreadBytes_ = std::move(file);
}

bool UserFilterLibrary::Replace(std::size_t index, const TFilterRecord& f)
{
    if (index >= filters_.size())
        return false;
    filters_[index] = f;
    return true;
}

bool UserFilterLibrary::Remove(std::size_t index)
{
    if (index >= filters_.size())
        return false;
    // Erasing shifts each later filter down by one index.
    filters_.erase(filters_.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

bool UserFilterLibrary::Save()
{
    if (moveAside_) {
        std::error_code ec;
        // The rename moves the unreadable file out of the way. The flag is cleared only after it
        // succeeds, so a failed rename writes nothing and is tried again on the next Save.
        std::filesystem::rename(writePath_, writePath_ + ".bak", ec);
        if (ec)
            return false;
        moveAside_ = false;
    }
    if (!unreadBytes_.empty()) {
        // Returning here, before WriteUserFilters, leaves the partly read file in place. The bytes
        // are kept for the next try.
        if (!WriteFileReplacing(writePath_ + ".bak", unreadBytes_.data(), unreadBytes_.size()))
            return false; // the old file stays as it is
        unreadBytes_.clear();
    }
    return WriteUserFilters(writePath_, filters_);
}

// Both messages can be returned together; the name message always comes first.
std::vector<std::string> FilterEditProblems(const std::string& name, int divisor)
{
    std::vector<std::string> problems;
    if (name.empty())
        problems.emplace_back("Sie müssen einen Namen eingeben!");
    if (divisor == 0)
        problems.emplace_back("Die Division durch 0 ist nicht definiert!");
    return problems;
}

} // namespace tapetra
