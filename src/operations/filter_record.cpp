/*
 * Converts TFilterRecord to and from its 624-byte little-endian layout, and reads and writes the
 * user filter file made of such records. Names and captions are kept in the record as code page
 * 1252 bytes, and the accessors convert them to and from UTF-8. ParseUserFilters and
 * SerializeUserFilters handle the header (magic and count) and the records. ReadUserFilters and
 * WriteUserFilters add file access, a size limit and a count limit. Captions are zeroed both on
 * reading and on writing, so they never reach the file.
 */
#include "filter_record.h"

#include "raster/base/cp1252.h"

#include "raster/files/program_files.h"
#include "raster/files/whole_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include <unistd.h>

namespace tapetra {

namespace {

std::string FieldToUtf8(const std::array<char, 257>& field)
{
    // strnlen stops at 256 even when all 257 bytes are nonzero, so the text never runs past the
    // name limit.
    const std::size_t n = strnlen(field.data(), kFilterNameMax);
    return Cp1252ToUtf8(std::string_view(field.data(), n));
}

void Utf8ToField(std::array<char, 257>& field, std::string_view utf8)
{
    // Code page 1252 has one byte per character, so cutting bytes to 256 cuts characters, and byte
    // 256 of the field stays zero as the terminator.
    std::string text = Utf8ToCp1252(utf8);
    if (text.size() > kFilterNameMax)
        text.resize(kFilterNameMax);
    // An embedded zero would end the name early and hide the rest.
    std::replace(text.begin(), text.end(), '\0', '?');
    // Zeroing first removes the tail of a longer earlier name.
    field.fill(0);
    std::copy(text.begin(), text.end(), field.begin());
}

void PutI32(std::uint8_t* p, std::int32_t v)
{
    // The value goes through an unsigned type so negative numbers keep their two's complement
    // bits, and the lowest byte is written first whatever the host order; -2 gives FE FF FF FF.
    const auto u = static_cast<std::uint32_t>(v);
    p[0] = static_cast<std::uint8_t>(u);
    p[1] = static_cast<std::uint8_t>(u >> 8);
    p[2] = static_cast<std::uint8_t>(u >> 16);
    p[3] = static_cast<std::uint8_t>(u >> 24);
}

std::int32_t GetI32(const std::uint8_t* p)
{
    const std::uint32_t u = p[0] | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
                            (std::uint32_t{p[3]} << 24);
    return static_cast<std::int32_t>(u);
}

// A text field as stored: the text up to its first zero (at most 256
// characters), zeros after it.
void CopyTextField(std::array<char, 257>& to, const std::uint8_t* from)
{
    to.fill(0);
    // Bytes after the first zero are dropped, so whatever lies behind the terminator in the file
    // does not survive a load.
    const std::size_t n = strnlen(reinterpret_cast<const char*>(from), kFilterNameMax);
    std::memcpy(to.data(), from, n);
}

} // namespace

std::string FilterName(const TFilterRecord& f) { return FieldToUtf8(f.Name); }
std::string FilterCaption(const TFilterRecord& f) { return FieldToUtf8(f.Caption); }
void SetFilterName(TFilterRecord& f, std::string_view utf8) { Utf8ToField(f.Name, utf8); }
void SetFilterCaption(TFilterRecord& f, std::string_view utf8) { Utf8ToField(f.Caption, utf8); }

std::array<std::uint8_t, kFilterRecordSize> EncodeFilterRecord(const TFilterRecord& f)
{
    // out starts zeroed, so the tails of both text fields and bytes 622 and 623 are written as
    // zeros; the record's Unused bytes are never copied.
    std::array<std::uint8_t, kFilterRecordSize> out{};
    PutI32(&out[0], f.Divisor);
    PutI32(&out[4], f.Bias);
    for (std::size_t i = 0; i < f.Weights.size(); ++i)
        PutI32(&out[8 + 4 * i], f.Weights[i]);
    const std::size_t name = strnlen(f.Name.data(), kFilterNameMax);
    std::memcpy(&out[108], f.Name.data(), name);
    const std::size_t caption = strnlen(f.Caption.data(), kFilterNameMax);
    std::memcpy(&out[365], f.Caption.data(), caption);
    return out;
}

TFilterRecord DecodeFilterRecord(std::span<const std::uint8_t, kFilterRecordSize> bytes)
{
    TFilterRecord f;
    f.Divisor = GetI32(&bytes[0]);
    f.Bias = GetI32(&bytes[4]);
    for (std::size_t i = 0; i < f.Weights.size(); ++i)
        f.Weights[i] = GetI32(&bytes[8 + 4 * i]);
    CopyTextField(f.Name, &bytes[108]);
    CopyTextField(f.Caption, &bytes[365]);
    return f;
}

std::vector<TFilterRecord> ParseUserFilters(std::span<const std::uint8_t> file)
{
    std::vector<TFilterRecord> list;
    if (file.size() < 8 || GetI32(file.data()) != kUserFilterMagic)
        return list;
    const std::int32_t stated = GetI32(file.data() + 4);
    if (stated < 0)
        return list;
    // A file cut short (a full disk, a crash while another program wrote it)
    // still holds its complete records; keeping them means that the next save
    // does not wipe the user's filters.
    const std::size_t present = (file.size() - 8) / kFilterRecordSize;
    const std::size_t count = std::min(static_cast<std::size_t>(stated), present);
    list.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* p = file.data() + 8 + i * kFilterRecordSize;
        TFilterRecord f = DecodeFilterRecord(std::span<const std::uint8_t, kFilterRecordSize>(p, kFilterRecordSize));
        f.Caption.fill(0); // user filters have no caption
        list.push_back(f);
    }
    return list;
}

std::vector<std::uint8_t> SerializeUserFilters(const std::vector<TFilterRecord>& filters)
{
    std::vector<std::uint8_t> out(8 + filters.size() * kFilterRecordSize);
    PutI32(&out[0], kUserFilterMagic);
    PutI32(&out[4], static_cast<std::int32_t>(filters.size()));
    std::size_t at = 8;
    for (const TFilterRecord& f : filters) {
        TFilterRecord stored = f;
        stored.Caption.fill(0);
        const auto bytes = EncodeFilterRecord(stored);
        std::copy(bytes.begin(), bytes.end(), out.begin() + static_cast<std::ptrdiff_t>(at));
        at += kFilterRecordSize;
    }
    return out;
}

std::vector<TFilterRecord> ReadUserFilters(const std::string& path)
{
    // No list of filters comes near this size; anything larger is not ours.
    constexpr std::size_t kLimit = std::size_t{64} << 20;
    std::vector<std::uint8_t> bytes;
    // Any non-empty result from ReadWholeFile is taken as a failed read.
    if (!ReadWholeFile(path, bytes, kLimit).empty())
        return {};
    return ParseUserFilters(bytes);
}

bool WriteUserFilters(const std::string& path, const std::vector<TFilterRecord>& filters)
{
    // Keeps 8 + count x 624 within INT32_MAX, so the count written as a 32-bit value cannot wrap;
    // at most 3,441,480 records pass.
    if (filters.size() > static_cast<std::size_t>(INT32_MAX - 8) / kFilterRecordSize)
        return false;
    const std::vector<std::uint8_t> bytes = SerializeUserFilters(filters);
    return WriteFileReplacing(path, bytes.data(), bytes.size());
}

} // namespace tapetra
