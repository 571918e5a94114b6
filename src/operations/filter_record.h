// One 5 x 5 convolution filter, and the user filter file "UserFilt.dat".
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tapetra {

// The record as it lies in memory and, little-endian, in the file (624 bytes).
// Weight i belongs to column i / 5 and row i % 5 of the window (columns from
// the left, rows from the top). Names are code page 1252 text, zero-terminated.
struct TFilterRecord {
    std::int32_t Divisor = 1; // never 0 in a usable filter
    std::int32_t Bias = 0;    // added after the division ("Verschiebung")
    std::array<std::int32_t, 25> Weights{};
    std::array<char, 257> Name{};
    std::array<char, 257> Caption{}; // menu caption of the retouch tab's effects; empty in user filters
    std::array<std::uint8_t, 2> Unused{};

    std::int32_t Weight(int column, int row) const { return Weights[static_cast<std::size_t>(5 * column + row)]; }
    void SetWeight(int column, int row, std::int32_t w) { Weights[static_cast<std::size_t>(5 * column + row)] = w; }
};

static_assert(sizeof(TFilterRecord) == 624);
static_assert(offsetof(TFilterRecord, Bias) == 4);
static_assert(offsetof(TFilterRecord, Weights) == 8);
static_assert(offsetof(TFilterRecord, Name) == 108);
static_assert(offsetof(TFilterRecord, Caption) == 365);
static_assert(offsetof(TFilterRecord, Unused) == 622);

inline constexpr std::size_t kFilterRecordSize = 624;
inline constexpr std::size_t kFilterNameMax = 256; // characters
inline constexpr std::int32_t kUserFilterMagic = 385527;
inline constexpr const char* kUserFilterFileName = "UserFilt.dat";

// The name (or caption) as UTF-8.
std::string FilterName(const TFilterRecord& f);
std::string FilterCaption(const TFilterRecord& f);
// Stores a UTF-8 name in code page 1252, cut to 256 characters; characters
// outside the code page become '?'. The rest of the field is zeroed.
void SetFilterName(TFilterRecord& f, std::string_view utf8);
void SetFilterCaption(TFilterRecord& f, std::string_view utf8);

// The 624 bytes of a record, and a record from them.
std::array<std::uint8_t, kFilterRecordSize> EncodeFilterRecord(const TFilterRecord& f);
TFilterRecord DecodeFilterRecord(std::span<const std::uint8_t, kFilterRecordSize> bytes);

// The user filter file: magic 385527, the count N, then N records. Reading
// gives an empty list when the magic differs, the file is shorter than its
// header or the count is negative; a file with fewer complete records than
// its count gives the complete ones. Captions and the two unused bytes are
// written as zeros and ignored on reading.
std::vector<TFilterRecord> ParseUserFilters(std::span<const std::uint8_t> file);
std::vector<std::uint8_t> SerializeUserFilters(const std::vector<TFilterRecord>& filters);

// Reads a user filter file; a missing or unreadable file gives an empty list.
std::vector<TFilterRecord> ReadUserFilters(const std::string& path);
// Writes the list to a temporary file beside `path`, flushed to the disk, and
// renames it over the old file, so a failed write leaves the old file as it
// was. Returns false when the file could not be written.
bool WriteUserFilters(const std::string& path, const std::vector<TFilterRecord>& filters);

} // namespace tapetra
