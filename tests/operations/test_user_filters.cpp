/*
 * Checks the user filter file format and its CP1252 text. Each 624-byte record holds a divisor, a
 * bias, 25 weights, a 257-byte name and a caption field that the written file leaves zeroed. The
 * records follow an 8-byte header of magic number and record count. Records built by TwoFilters
 * are encoded with EncodeFilterRecord or SerializeUserFilters, then read back with
 * ParseUserFilters from bytes or ReadUserFilters from disk, and both readers must agree. Writing
 * goes through a temporary file beside the target that is renamed into place, and damaged input
 * yields only its complete records.
 */
#include "raster/base/cp1252.h"
#include "operations/filter_record.h"

#include "support/files.h"
#include "support/program_folders.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace tapetra;
using tapetra::test::TempDir;
using tapetra::test::ProgramFolders;
namespace fs = std::filesystem;

namespace {

// Reads a little-endian 32-bit value at byte offset at. The top byte is widened to unsigned before
// the shift by 24 so that a byte of 0x80 or more does not shift into the sign bit of an int; for
// example, FE FF FF FF gives -2.
std::int32_t I32At(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return static_cast<std::int32_t>(b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t{b[at + 3]} << 24));
}

// Two records that exercise negative and large values. Record a has divisor -2 and weights 1000 *
// i - 7, running from -7 up to 23993. Record b carries umlauts, a dash and the euro sign, which
// need code page 1252, plus a caption the file must not keep.
std::vector<TFilterRecord> TwoFilters()
{
    TFilterRecord a;
    a.Divisor = -2;
    a.Bias = 300;
    for (int i = 0; i < 25; ++i)
        a.Weights[static_cast<std::size_t>(i)] = 1000 * i - 7;
    SetFilterName(a, "Kanten Ä");
    TFilterRecord b;
    b.Divisor = 255;
    b.Bias = -5;
    // Column 4, row 0 is stored at weight index 20, where the round-trip test reads it as 8 + 4 *
    // 20.
    b.SetWeight(4, 0, 9); // top right
    SetFilterName(b, "Weiß & Grün – 5 €");
    SetFilterCaption(b, "not kept in the file");
    return {a, b};
}

} // namespace

TEST(FilterRecord, FieldsAtTheirOffsets)
{
    const TFilterRecord a = TwoFilters()[0];
    const auto bytes = EncodeFilterRecord(a);
    const std::vector<std::uint8_t> v(bytes.begin(), bytes.end());
    // 624 = 4 divisor + 4 bias + 25 * 4 weights + 257 name + 257 caption + 2 trailing bytes.
    ASSERT_EQ(v.size(), 624u);
    EXPECT_EQ(v[0], 0xFE); // -2, little-endian
    EXPECT_EQ(v[3], 0xFF);
    EXPECT_EQ(I32At(v, 4), 300);
    EXPECT_EQ(I32At(v, 8), -7);           // weight 0
    EXPECT_EQ(I32At(v, 8 + 4 * 24), 23993); // weight 24
    // The name starts at offset 108, right after the weights at 8..107, and is read up to its
    // terminating zero.
    const std::string name(reinterpret_cast<const char*>(&v[108]));
    EXPECT_EQ(name, "Kanten \xC4"); // code page 1252
    // Every byte after the name must be zero, including a's caption, which was never set.
    for (std::size_t i = 108 + name.size(); i < 624; ++i)
        ASSERT_EQ(v[i], 0) << i;
}

TEST(UserFilterFile, TwoFiltersRoundTripByteForByte)
{
    TempDir dir;
    const fs::path file = fs::path(dir.path()) / kUserFilterFileName;
    const std::vector<TFilterRecord> filters = TwoFilters();
    ASSERT_TRUE(WriteUserFilters(file.string(), filters));
    // The write goes through file.tmp, which must be gone once the rename has succeeded.
    EXPECT_FALSE(fs::exists(file.string() + ".tmp"));

    const std::vector<std::uint8_t> bytes = tapetra::test::ReadBytes(file.string());
    ASSERT_EQ(bytes.size(), 8u + 2 * 624);
    EXPECT_EQ((std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 8)),
              (std::vector<std::uint8_t>{0xF7, 0xE1, 0x05, 0x00, 0x02, 0x00, 0x00, 0x00})); // 385527, 2
    EXPECT_EQ(I32At(bytes, 8), -2);
    EXPECT_EQ(I32At(bytes, 8 + 624), 255);
    EXPECT_EQ(I32At(bytes, 8 + 624 + 4), -5);
    // Each record adds 8 header bytes before it in the file; b's weight at column 4, row 0 is
    // index 20.
    EXPECT_EQ(I32At(bytes, 8 + 624 + 8 + 4 * 20), 9); // column 4, row 0
    const std::string second(reinterpret_cast<const char*>(&bytes[8 + 624 + 108]));
    EXPECT_EQ(second, "Wei\xDF & Gr\xFCn \x96 5 \x80");
    // Offset 365 is 108 + 257, the end of the name field, so this covers b's caption, which must
    // not be stored.
    for (std::size_t i = 8 + 624 + 365; i < bytes.size(); ++i) // caption and the last two bytes
        ASSERT_EQ(bytes[i], 0) << i;

    const std::vector<TFilterRecord> back = ReadUserFilters(file.string());
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(EncodeFilterRecord(back[0]), EncodeFilterRecord(filters[0]));
    // The caption is dropped on write, so the expected second record is b with its caption zeroed.
    // Comparing encodings checks every byte, padding included.
    TFilterRecord secondStored = filters[1];
    secondStored.Caption.fill(0);
    EXPECT_EQ(EncodeFilterRecord(back[1]), EncodeFilterRecord(secondStored));
    // FilterName turns the stored CP1252 back into UTF-8, so the round trip restores the original
    // text.
    EXPECT_EQ(FilterName(back[1]), "Weiß & Grün – 5 €");

    // Writing again replaces the file.
    ASSERT_TRUE(WriteUserFilters(file.string(), {filters[1]}));
    ASSERT_EQ(ReadUserFilters(file.string()).size(), 1u);
}

TEST(UserFilterFile, DamagedFilesKeepTheirCompleteRecords)
{
    TempDir dir;
    const std::vector<std::uint8_t> good = SerializeUserFilters(TwoFilters());
    ASSERT_EQ(ParseUserFilters(good).size(), 2u);
    std::vector<TFilterRecord> three = TwoFilters();
    three.push_back(three[0]);
    const std::vector<std::uint8_t> threeRecords = SerializeUserFilters(three);
    // The first 8 + 2 * 624 bytes of a three-record file: the header still says 3, but only two
    // complete records follow.
    const std::vector<std::uint8_t> cutAfterSecond(threeRecords.begin(), threeRecords.begin() + 8 + 2 * kFilterRecordSize);

    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        std::size_t records;
    };
    std::vector<Case> cases;
    // Copies good and overwrites the count field at bytes 4..7 in little-endian, so the header
    // claims n records while two are stored.
    auto withCount = [&](std::int32_t n) {
        auto b = good;
        const auto u = static_cast<std::uint32_t>(n);
        b[4] = static_cast<std::uint8_t>(u), b[5] = static_cast<std::uint8_t>(u >> 8);
        b[6] = static_cast<std::uint8_t>(u >> 16), b[7] = static_cast<std::uint8_t>(u >> 24);
        return b;
    };
    std::vector<std::uint8_t> otherMagic = good;
    if (!otherMagic.empty())
        otherMagic[0] ^= 1;
    cases.push_back({"another magic number", otherMagic, 0});
    cases.push_back({"empty file", {}, 0});
    cases.push_back({"shorter than the header", std::vector<std::uint8_t>(good.begin(), good.begin() + 6), 0});
    // Losing one byte leaves the second record incomplete, so only the first survives.
    cases.push_back({"last record cut short", std::vector<std::uint8_t>(good.begin(), good.end() - 1), 1});
    cases.push_back({"cut after the second of three records", cutAfterSecond, 2});
    cases.push_back({"cut in the middle of the third record",
                     std::vector<std::uint8_t>(threeRecords.begin(), threeRecords.end() - 100), 2});
    // The result is the smaller of the stated count and the number of complete records, so 3 or
    // 0x7FFFFFFF still give 2, while a negative count gives none.
    cases.push_back({"count larger than the file", withCount(3), 2});
    cases.push_back({"huge count", withCount(0x7FFFFFFF), 2});
    cases.push_back({"negative count", withCount(-1), 0});
    cases.push_back({"no filters", withCount(0), 0});
    cases.push_back({"fewer than stored", withCount(1), 1});
    // Each case goes through both the byte parser and the file reader, and both must report the
    // same count.
    for (const Case& c : cases) {
        EXPECT_EQ(ParseUserFilters(c.bytes).size(), c.records) << c.what;
        const fs::path file = fs::path(dir.path()) / "case.dat";
        tapetra::test::WriteBytes(file.string(), c.bytes);
        EXPECT_EQ(ReadUserFilters(file.string()).size(), c.records) << c.what;
    }
    // A file that does not exist reads as an empty list.
    EXPECT_TRUE(ReadUserFilters((fs::path(dir.path()) / "missing.dat").string()).empty());
}

TEST(UserFilterFile, NameWithoutTerminatorIsCutAt256)
{
    auto bytes = SerializeUserFilters(TwoFilters());
    // Overwrites all 257 bytes of the first record's name field with 'x', including the place of
    // its terminator.
    std::fill(bytes.begin() + 8 + 108, bytes.begin() + 8 + 108 + 257, 'x');
    const auto list = ParseUserFilters(bytes);
    ASSERT_EQ(list.size(), 2u);
    // The parser keeps 256 characters and forces Name[256] to zero.
    EXPECT_EQ(FilterName(list[0]), std::string(256, 'x'));
    EXPECT_EQ(list[0].Name[256], 0);
}

TEST(UserFilterFile, UnwritablePlaceReportsFailure)
{
    TempDir dir;
    // The parent folder does not exist, so even the temporary file cannot be created.
    EXPECT_FALSE(WriteUserFilters((fs::path(dir.path()) / "no-such-folder" / kUserFilterFileName).string(), TwoFilters()));
    // A folder where the file should be: the temporary file is written, the
    // rename fails, and the temporary file is cleaned up.
    const fs::path blocked = fs::path(dir.path()) / "blocked";
    // A non-empty folder at the target path makes the final rename fail, and the folder must
    // survive untouched.
    fs::create_directories(blocked / "inside");
    EXPECT_FALSE(WriteUserFilters(blocked.string(), TwoFilters()));
    EXPECT_FALSE(fs::exists(blocked.string() + ".tmp"));
    EXPECT_TRUE(fs::is_directory(blocked / "inside"));
}

TEST(Cp1252, ConvertsBothWays)
{
    struct Case {
        std::string utf8;
        std::string cp1252;
    };
    const std::vector<Case> cases = {
        {"Filter 1", "Filter 1"},
        {"Größe", "Gr\xF6\xDF" "e"},
        {"€‚ƒ„…†‡ˆ‰Š‹ŒŽ", "\x80\x82\x83\x84\x85\x86\x87\x88\x89\x8A\x8B\x8C\x8E"},
        {"‘’“”•–—˜™š›œžŸ", "\x91\x92\x93\x94\x95\x96\x97\x98\x99\x9A\x9B\x9C\x9E\x9F"},
        {"\u00A0ÿ", "\xA0\xFF"},
        {"\u0081\u008D\u008F\u0090\u009D", "\x81\x8D\x8F\x90\x9D"}, // the unassigned five survive
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8ToCp1252(c.utf8), c.cp1252) << c.utf8;
        EXPECT_EQ(Cp1252ToUtf8(c.cp1252), c.utf8) << c.utf8;
    }
}

TEST(Cp1252, OutsideCharactersAndBrokenUtf8BecomeQuestionMarks)
{
    struct Case {
        const char* what;
        std::string utf8;
        std::string cp1252;
    };
    const std::vector<Case> cases = {
        {"Greek and CJK", "Ω日本x", "???x"},
        {"emoji (four bytes)", "a\U0001F600b", "a?b"},
        {"lone lead byte at the end", "ab\xC3", "ab?"},
        {"sequence cut short", "\xE2\x82x", "?x"},
        {"stray continuation", "\x80z", "?z"},
        {"overlong slash", "\xC0\xAF", "?"},
        {"surrogate", "\xED\xA0\x80", "?"},
        {"beyond Unicode", "\xF4\x90\x80\x80", "?"},
        {"invalid lead", "\xFF", "?"},
    };
    // Only the UTF-8 to CP1252 direction is checked here. Each unmappable character or broken
    // sequence yields one '?'; for example, the cut sequence E2 82 becomes a single '?' before the
    // x.
    for (const Case& c : cases)
        EXPECT_EQ(Utf8ToCp1252(c.utf8), c.cp1252) << c.what;
}

TEST(FilterRecord, NamesAreCutTo256Characters)
{
    TFilterRecord f;
    // 300 ASCII characters are cut to the 256 that the name field holds besides its terminator.
    SetFilterName(f, std::string(300, 'a'));
    EXPECT_EQ(FilterName(f), std::string(256, 'a'));
    std::string umlauts;
    for (int i = 0; i < 300; ++i)
        umlauts += "ä";
    SetFilterName(f, umlauts); // 600 bytes of UTF-8, 300 characters
    // The cut counts characters, not bytes: 256 umlauts are 512 bytes of UTF-8 but 256 bytes of
    // CP1252.
    EXPECT_EQ(FilterName(f), umlauts.substr(0, 512));
    SetFilterName(f, std::string("a\0b", 3));
    // An embedded zero byte is stored as a question mark, so it cannot end the name early.
    EXPECT_EQ(FilterName(f), "a?b");
    SetFilterName(f, "kurz");
    EXPECT_EQ(f.Name[4], 0);
    EXPECT_EQ(f.Name[5], 0); // the rest of the old name is gone
}

TEST(UserFilterFile, SavedListIsReadBackBesideAnOldReadOnlyCopy)
{
    ProgramFolders folders;
    std::vector<TFilterRecord> old = TwoFilters();
    old.pop_back();
    // An older list holding only the first filter is put straight into the program folder before
    // that folder is made read-only.
    ASSERT_TRUE(WriteUserFilters(folders.program() + kUserFilterFileName, old));
    if (!folders.MakeProgramFolderReadOnly())
        GTEST_SKIP() << "the program folder cannot be made read-only here";
    // With the program folder read-only, ProgramFileForWriting must name a writable place.
    // ProgramFileForReading must then find that newer two-filter copy rather than the old
    // one-filter file.
    ASSERT_TRUE(WriteUserFilters(ProgramFileForWriting(kUserFilterFileName), TwoFilters()));
    EXPECT_EQ(ReadUserFilters(ProgramFileForReading(kUserFilterFileName)).size(), 2u);
}
