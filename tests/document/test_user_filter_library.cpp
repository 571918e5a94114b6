// The user filter list behind "Benutzerdefinierte Filter": what it reads,
// what it writes back, and that a file it cannot read completely is kept as
// ".bak" before it is rewritten.
#include "document/user_filter_library.h"
#include "support/files.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace tapetra;
using namespace tapetra::test;

namespace {

// Every record built here has divisor 3, bias -7 and a -1 at weight (0, 4), so only the name and
// the weight at (2, 2) tell two of them apart.
TFilterRecord Named(const std::string& name, std::int32_t centre)
{
    TFilterRecord f;
    SetFilterName(f, name);
    f.Divisor = 3;
    f.Bias = -7;
    f.SetWeight(2, 2, centre);
    f.SetWeight(0, 4, -1);
    return f;
}

// Compares the encoded bytes, so every field the encoding carries counts, the name included, and
// two records that encode alike are taken as the same.
bool Same(const TFilterRecord& a, const TFilterRecord& b) { return EncodeFilterRecord(a) == EncodeFilterRecord(b); }

// A file of the user filter format written by hand: magic, count, records.
std::vector<std::uint8_t> FileOf(std::int32_t magic, std::int32_t count, const std::vector<TFilterRecord>& records)
{
    // Magic and count are written as four bytes each, lowest byte first: a count of 3 becomes 03
    // 00 00 00. The count is taken as given, so it can disagree with the number of records that
    // follow.
    std::vector<std::uint8_t> b;
    for (std::int32_t v : {magic, count})
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
    for (const TFilterRecord& r : records) {
        const auto bytes = EncodeFilterRecord(r);
        b.insert(b.end(), bytes.begin(), bytes.end());
    }
    return b;
}

} // namespace

// Starts from a path where no file exists, which reads as an empty list that needs no backup.
TEST(UserFilterLibrary, ChangesAreWrittenBackAndReadAgain)
{
    TempDir dir;
    const std::string path = dir / "UserFilt.dat";
    {
        UserFilterLibrary missing(path, path);
        EXPECT_TRUE(missing.Filters().empty());
        EXPECT_FALSE(missing.NeedsBackup());
        missing.Add(Named("Kanten", 9));
        missing.Add(Named("Weich ä", 4));
        missing.Add(Named("Weg damit", 1));
        // After the three adds and this replace the list holds "Kanten stark", "Weich ä" and "Weg
        // damit". Remove(2) drops the third, so the second Remove(2) fails because only indexes 0
        // and 1 remain, and index 5 is out of range for Replace.
        EXPECT_TRUE(missing.Replace(0, Named("Kanten stark", 12)));
        EXPECT_TRUE(missing.Remove(2));
        EXPECT_FALSE(missing.Remove(2));
        EXPECT_FALSE(missing.Replace(5, Named("x", 1)));
        ASSERT_TRUE(missing.Save());
    }
    UserFilterLibrary again(path, path);
    ASSERT_EQ(again.Filters().size(), 2u);
    EXPECT_TRUE(Same(again.Filters()[0], Named("Kanten stark", 12)));
    EXPECT_TRUE(Same(again.Filters()[1], Named("Weich ä", 4)));
    // The name with an umlaut has to come back as the same UTF-8 text.
    EXPECT_EQ(FilterName(again.Filters()[1]), "Weich ä");
    EXPECT_FALSE(again.NeedsBackup());
    ASSERT_TRUE(again.Save());
    // A file read completely is rewritten without keeping a copy.
    EXPECT_FALSE(std::filesystem::exists(path + ".bak"));
}

TEST(UserFilterLibrary, AFileNotReadCompletelyIsKeptBeforeItIsRewritten)
{
    const TFilterRecord a = Named("A", 5), b = Named("B", 6);
    struct Case {
        const char* what;
        std::vector<std::uint8_t> file;
        std::size_t filtersRead;
    };
    // filtersRead is what the library keeps of each file. Count 3 with two records keeps both, a
    // foreign magic keeps none, and two bytes are fewer than the eight of magic and count.
    std::vector<Case> cases{
        {"fewer records than its count", FileOf(kUserFilterMagic, 3, {a, b}), 2},
        {"another magic number", FileOf(385528, 2, {a, b}), 0},
        {"shorter than its header", {0x77, 0xE1}, 0},
    };
    // The count says 1 but two records follow, so the second record is extra bytes the library
    // does not read.
    std::vector<std::uint8_t> extra = FileOf(kUserFilterMagic, 1, {a, b});
    cases.push_back({"bytes after its records", extra, 1});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string path = dir / "UserFilt.dat";
        WriteBytes(path, c.file);
        UserFilterLibrary library(path, path);
        EXPECT_EQ(library.Filters().size(), c.filtersRead);
        EXPECT_TRUE(library.NeedsBackup());
        library.Add(Named("Neu", 2));
        // Saving must move the unreadable original aside first; the .bak holds exactly its bytes.
        ASSERT_TRUE(library.Save());
        EXPECT_EQ(ReadBytes(path + ".bak"), c.file);
        const UserFilterLibrary reread(path, path);
        // The rewritten file holds what was read plus the new record, and reads completely.
        EXPECT_EQ(reread.Filters().size(), c.filtersRead + 1);
        EXPECT_FALSE(reread.NeedsBackup());
    }
}

// The name problem always comes before the divisor problem, and both are given when both are
// wrong.
TEST(UserFilterLibrary, TheEditDialogsMessages)
{
    struct Case {
        const char* name;
        int divisor;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {"Kanten", 1, {}},
        {"", 1, {"Sie müssen einen Namen eingeben!"}},
        {"Kanten", 0, {"Die Division durch 0 ist nicht definiert!"}},
        {"", 0, {"Sie müssen einen Namen eingeben!", "Die Division durch 0 ist nicht definiert!"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FilterEditProblems(c.name, c.divisor), c.messages) << c.name << " " << c.divisor;
}

TEST(UserFilterLibrary, SomethingThereThatCannotBeReadIsMovedAside)
{
    // Not a regular file: it cannot be read, so it must not be replaced unseen.
    TempDir dir;
    const std::string path = dir / "UserFilt.dat";
    // A directory stands where the file should be.
    std::filesystem::create_directory(path);
    WriteBytes(path + "/inside", {1, 2, 3});
    UserFilterLibrary library(path, path);
    EXPECT_TRUE(library.Filters().empty());
    EXPECT_TRUE(library.NeedsBackup());
    library.Add(Named("Neu", 2));
    ASSERT_TRUE(library.Save());
    // The whole directory, with its contents, is moved to the .bak path rather than deleted.
    EXPECT_EQ(ReadBytes(path + ".bak/inside"), (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(UserFilterLibrary(path, path).Filters().size(), 1u);
}
