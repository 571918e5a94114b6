// The favourite folders and their file folders.dat.
#include "intake/pref_folders.h"
#include "raster/files/program_files.h"
#include "support/file_size_limit.h"
#include "support/files.h"
#include "support/program_folders.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace tapetra;
using namespace tapetra::test;

// Entries keep the newest first: three adds give c, b, a, and adding a again moves it to the front
// with no second copy. Adding the front entry once more changes nothing.
TEST(Favourites, MoveToTheTopInsteadOfDoubling)
{
    PrefFolders f;
    f.Add("/a/");
    f.Add("/b/");
    f.Add("/c/");
    EXPECT_EQ(f.Entries(), (std::vector<std::string>{"/c/", "/b/", "/a/"}));
    f.Add("/a/");
    EXPECT_EQ(f.Entries(), (std::vector<std::string>{"/a/", "/c/", "/b/"}));
    f.Add("/a/");
    EXPECT_EQ(f.Entries(), (std::vector<std::string>{"/a/", "/c/", "/b/"}));
    // Exact comparison: another letter case or a missing separator is another folder.
    f.Add("/A/");
    f.Add("/b");
    EXPECT_EQ(f.Entries(), (std::vector<std::string>{"/b", "/A/", "/a/", "/c/", "/b/"}));
}

// Save writes the entries in list order, each followed by CR LF and nothing else, and the bytes of
// a non-ASCII name go out unchanged. Load of that file gives back the same list.
TEST(Favourites, FileHasOneLinePerFolderEndedByCrLf)
{
    TempDir dir;
    PrefFolders f;
    f.Add("/home/anna/Bilder/");
    f.Add("/media/Ürlaub 2024/");
    const std::string path = dir / "folders.dat";
    ASSERT_TRUE(f.Save(path));
    const auto bytes = ReadBytes(path);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "/media/Ürlaub 2024/\r\n/home/anna/Bilder/\r\n");
    PrefFolders back;
    back.Load(path);
    EXPECT_EQ(back.Entries(), f.Entries());

    // An empty list gives an empty file.
    PrefFolders empty;
    ASSERT_TRUE(empty.Save(path));
    EXPECT_TRUE(ReadBytes(path).empty());
}

// An old list is saved where the program folder is and that folder is then made read-only. The
// list saved at ProgramFileForWriting must be the one ProgramFileForReading finds, not the old
// copy. The test is skipped where the folder cannot be made read-only.
TEST(Favourites, SavedListIsReadBackBesideAnOldReadOnlyCopy)
{
    ProgramFolders folders;
    PrefFolders old;
    old.Add("/old/");
    ASSERT_TRUE(old.Save(folders.program() + kFoldersFile));
    if (!folders.MakeProgramFolderReadOnly())
        GTEST_SKIP() << "the program folder cannot be made read-only here";
    PrefFolders f;
    f.Add("/old/");
    f.Add("/new/");
    ASSERT_TRUE(f.Save(ProgramFileForWriting(kFoldersFile)));
    PrefFolders back;
    back.Load(ProgramFileForReading(kFoldersFile));
    EXPECT_EQ(back.Entries(), f.Entries());
}

// ParseFileText splits on CR LF or a bare LF, keeps an empty line as an empty entry and takes a
// last line without its end. An empty text gives no entries.
TEST(Favourites, ReadingTakesEveryLineInOrder)
{
    const struct {
        const char* text;
        std::vector<std::string> entries;
    } cases[] = {
        {"", {}},
        {"/a/\r\n", {"/a/"}},
        {"/a/\r\n/b/\r\n", {"/a/", "/b/"}},
        {"/a/\r\n/b/", {"/a/", "/b/"}},  // last line without its end
        {"/a/\n/b/\n", {"/a/", "/b/"}},  // written by another editor
        {"/a/\r\n\r\n/b/\r\n", {"/a/", "", "/b/"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PrefFolders::ParseFileText(c.text), c.entries) << c.text;
}

// Load of a missing file, or of a directory, leaves the list empty instead of keeping the earlier
// entry.
TEST(Favourites, MissingUnreadableOrUnwritableFileIsNoError)
{
    TempDir dir;
    PrefFolders f;
    f.Add("/x/");
    f.Load(dir / "missing.dat");
    EXPECT_TRUE(f.Entries().empty());
    // A folder where the file should be can be neither read nor replaced.
    std::filesystem::create_directory(dir / "folders.dat");
    f.Load(dir / "folders.dat");
    EXPECT_TRUE(f.Entries().empty());
    f.Add("/y/");
    EXPECT_FALSE(f.Save(dir / "folders.dat"));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "folders.dat"));
}

// A Save cut short must fail and leave the old file exactly as it was, with no temporary file left
// in the folder.
TEST(Favourites, FailedWriteKeepsTheOldFile)
{
    TempDir dir;
    PrefFolders f;
    f.Add("/old/");
    ASSERT_TRUE(f.Save(dir / "folders.dat"));
    f.Add("/a/rather/longer/new/folder/");
    {
        // The size limit holds only inside this block, so the read of the old file afterwards is
        // not cut short.
        FileSizeLimit limit(8); // the new text stops half-way, as on a full disk
        EXPECT_FALSE(f.Save(dir / "folders.dat"));
    }
    const auto bytes = ReadBytes(dir / "folders.dat");
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "/old/\r\n");
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"folders.dat"}) << "no temporary file may stay behind";
}
