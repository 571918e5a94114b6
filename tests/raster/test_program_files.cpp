/*
 * Tests how a data file name is turned into a path in either the program folder or the
 * configuration folder. ProgramFolders from the test support gives both folder paths, to which a
 * file name is appended directly, and can make the program folder read-only. The tests place
 * copies of a file, then compare ProgramFileForReading and ProgramFileForWriting with the expected
 * folder. Writes go to the program folder while it is writable and to the configuration folder
 * otherwise; reads prefer the folder writes go to.
 */
#include "raster/files/program_files.h"
#include "support/files.h"
#include "support/program_folders.h"

#include <gtest/gtest.h>

#include <string>

using namespace tapetra;
using namespace tapetra::test;

namespace {

// Stores the text as raw bytes at path.
void Put(const std::string& path, const std::string& text)
{
    WriteBytes(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

} // namespace

// Reads look first where writes go, and only then in the other folder.
TEST(ProgramFiles, ReadsComeFromTheFolderThatWritesGoTo)
{
    struct Case {
        const char* what;
        bool readOnlyProgram;
        bool inProgram, inConfig;
        bool expectConfig; // else the program folder
    };
    // With no copy at all, reading still names the folder that writes go to: the program folder
    // when writable, the configuration folder when read-only.
    const Case cases[] = {
        {"writable, copies in both", false, true, true, false},
        {"writable, only the config copy", false, false, true, true},
        {"writable, no copy", false, false, false, false},
        {"read-only, copies in both", true, true, true, true},
        {"read-only, only the program copy", true, true, false, false},
        {"read-only, no copy", true, false, false, true},
    };
    for (const Case& c : cases) {
        ProgramFolders folders;
        if (c.inProgram)
            Put(folders.program() + "stored.dat", "program");
        if (c.inConfig)
            Put(folders.config() + "stored.dat", "config");
        // Copies are placed before the folder turns read-only, since they could not be written
        // there afterwards.
        if (c.readOnlyProgram && !folders.MakeProgramFolderReadOnly())
            GTEST_SKIP() << "the program folder cannot be made read-only here";
        const std::string expected = (c.expectConfig ? folders.config() : folders.program()) + "stored.dat";
        EXPECT_EQ(ProgramFileForReading("stored.dat"), expected) << c.what;
        // In every case the write target depends only on whether the program folder is writable,
        // never on where copies exist.
        EXPECT_EQ(ProgramFileForWriting("stored.dat"),
                  (c.readOnlyProgram ? folders.config() : folders.program()) + "stored.dat")
            << c.what;
    }
}

// The case that went wrong: an old copy in a read-only program folder hid
// every newer save in the configuration folder.
TEST(ProgramFiles, SavedFileIsReadBackBesideAnOldReadOnlyCopy)
{
    ProgramFolders folders;
    Put(folders.program() + "stored.dat", "old");
    if (!folders.MakeProgramFolderReadOnly())
        GTEST_SKIP() << "the program folder cannot be made read-only here";
    const std::string text = "new";
    // The save must land in the configuration folder, as the program folder is read-only;
    // WriteFileReplacing returns true on success.
    ASSERT_TRUE(WriteFileReplacing(ProgramFileForWriting("stored.dat"), text.data(), text.size()));
    const auto bytes = ReadBytes(ProgramFileForReading("stored.dat"));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "new");
    // The program copy is still present and readable.
    EXPECT_EQ(ReadBytes(folders.program() + "stored.dat").size(), 3u) << "the old copy stays";
}

TEST(ProgramFiles, ConfigFolderIsCreatedForWriting)
{
    ProgramFolders folders;
    // Removing the configuration folder first makes the test show that asking for a write path
    // creates it.
    std::filesystem::remove_all(folders.config());
    if (!folders.MakeProgramFolderReadOnly())
        GTEST_SKIP() << "the program folder cannot be made read-only here";
    const std::string path = ProgramFileForWriting("stored.dat");
    EXPECT_EQ(path, folders.config() + "stored.dat");
    EXPECT_TRUE(std::filesystem::is_directory(folders.config()));
}
