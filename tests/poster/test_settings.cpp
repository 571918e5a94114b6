/*
 * Saves, loads and resets the poster options as a byte record. ReadinOptions fills a
 * SettingsRecord from the layout's controls, and WriteOutOptions sets the controls back from one
 * and runs their handlers. RecordingMessages captures the message boxes, so each test can check
 * their text, caption and icon. TempFolder gives each test a folder of its own, and the last test
 * uses ProgramFolders to check that a save and a later load find the same file.
 */
#include "poster/poster_settings.h"
#include "poster_fixture.h"
#include "support/program_folders.h"
#include "support/recording_messages.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

using namespace tapetra;
using namespace tapetra::test;

namespace {

class TempFolder {
public:
    TempFolder()
    {
        // The folder name combines the run's random seed with the current test name, so different
        // tests and different runs get different folders.
        path_ = std::filesystem::temp_directory_path() /
                ("tapetra-settings-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(path_);
    }
    // The folder and everything in it are removed when the object goes out of scope.
    ~TempFolder() { std::filesystem::remove_all(path_); }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

} // namespace

TEST(PosterSettings, DefaultsFileHasTheKnownBytes)
{
    PosterFixture f(Page(4800, 6800));
    TempFolder dir;
    RecordingMessages messages;
    SaveSettings(f.layout, dir.File("options.dat"));
    // The default settings for this paper must give exactly these 32 bytes; a 31-byte file is
    // rejected as short in a later test.
    const std::vector<std::uint8_t> expect{0, 1, 1, 1, 0, 0, 1, 0, 1, 0, 1, 1, 1, 0, 1, 0,
                                           0, 0, 0, 0, 0, 0, 0x14, 0x40, 0, 0, 0, 0, 0, 0, 0x14, 0x40};
    EXPECT_EQ(ReadBytes(dir.File("options.dat")), expect);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "Einstellungen wurden gespeichert!");
    EXPECT_EQ(messages.shown[0].caption, "Ok");
    EXPECT_EQ(messages.shown[0].icon, MsgIcon::Information);
}

TEST(PosterSettings, LaterRadioButtonsWinAndBooleansAreAnyNonZeroByte)
{
    PosterFixture f(Page(4800, 6800));
    SettingsRecord r = ReadinOptions(f.layout);
    // Indices 9 and 10 are the two print-order buttons and 7 and 8 the two sheet choices. When
    // both bytes of a pair are set, the later index wins.
    r[9] = r[10] = 1; // both print orders
    r[7] = r[8] = 1;  // both sheet choices
    r[4] = 0x80;      // "Zentrieren" as some non-zero byte
    WriteOutOptions(f.layout, r);
    EXPECT_TRUE(f.layout.PrintOrder.Checked(1));
    EXPECT_FALSE(f.layout.ZeilenWeise());
    EXPECT_TRUE(f.layout.LeaveOutSkipped());
    EXPECT_TRUE(f.layout.ZentrCheck.Checked());
    EXPECT_TRUE(f.layout.Options.OptZentr); // the check box ran its handler
    // When neither byte is set, no print-order button stays checked, rather than falling back to a
    // default.
    r[9] = r[10] = 0; // neither: no print-order button stays checked
    WriteOutOptions(f.layout, r);
    EXPECT_FALSE(f.layout.PrintOrder.Checked(0) || f.layout.PrintOrder.Checked(1));
}

TEST(PosterSettings, GlueMarginsAndDisabledControlsFollowTheRecord)
{
    PosterFixture f(Page(4800, 6800));
    SettingsRecord r = ReadinOptions(f.layout);
    // Turning the glue margin off disables KlPrintCheck, but the stored checked state of index 13
    // is kept.
    r[12] = 0; // glue margin off
    r[13] = 1; // "Kleberand bedrucken" stored on
    double seven = 7.0;
    // Bytes 16 to 23 take a double copied raw in native byte order; 7.0 here makes Gx() return 7.
    std::memcpy(&r[16], &seven, 8);
    WriteOutOptions(f.layout, r);
    EXPECT_FALSE(f.layout.KlPrintCheck.Enabled());
    EXPECT_TRUE(f.layout.KlPrintCheck.Checked());
    EXPECT_EQ(f.layout.Gx(), 7);
    // Reading the record back must give every byte unchanged, the disabled box's state included.
    EXPECT_EQ(ReadinOptions(f.layout), r);
}

TEST(PosterSettings, ResetGoesBackToTheStartValuesNotToTheFile)
{
    PosterFixture f(Page(4800, 6800));
    TempFolder dir;
    SettingsRecord stored = ReadinOptions(f.layout);
    stored[0] = 1; // "Doppelte Linienstärke"
    stored[9] = 1; // column-wise
    ASSERT_TRUE(WriteSettingsFile(dir.File("options.dat"), stored));
    // The returned record holds the layout's values from before the file was applied.
    // ResetSettings goes back to these, while LoadSettings reads the file again.
    const SettingsRecord defaults = ApplyStoredSettingsAtStart(f.layout, dir.File("options.dat"));
    EXPECT_TRUE(f.layout.DoppeltCheck.Checked());
    EXPECT_FALSE(f.layout.ZeilenWeise());
    RecordingMessages messages;
    ResetSettings(f.layout, defaults);
    EXPECT_FALSE(f.layout.DoppeltCheck.Checked());
    EXPECT_TRUE(f.layout.ZeilenWeise());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "Einstellungen wurden auf die Voreinstellungen zurückgesetzt!");
    LoadSettings(f.layout, dir.File("options.dat"));
    EXPECT_TRUE(f.layout.DoppeltCheck.Checked());
    EXPECT_EQ(messages.shown.back().text, "Einstellungen wurden geladen!");
    EXPECT_EQ(messages.shown.back().caption, "Ok");
}

TEST(PosterSettings, ShortMissingAndUnwritableFiles)
{
    PosterFixture f(Page(4800, 6800));
    TempFolder dir;
    RecordingMessages messages;
    const SettingsRecord before = ReadinOptions(f.layout);
    std::vector<std::uint8_t> shortFile(31, 1);
    // Both a 31-byte file and a missing file fail with the same error and leave every setting as
    // it was.
    WriteBytes(dir.File("options.dat"), shortFile);
    LoadSettings(f.layout, dir.File("options.dat"));
    LoadSettings(f.layout, dir.File("missing.dat"));
    EXPECT_EQ(ReadinOptions(f.layout), before);
    ASSERT_EQ(messages.shown.size(), 2u);
    for (const auto& m : messages.shown) {
        EXPECT_EQ(m.text, "Sie müssen zunächst die Einstellungen speichern. Konnte Datei options.dat nicht öffnen!");
        EXPECT_EQ(m.caption, "");
        EXPECT_EQ(m.icon, MsgIcon::Error);
    }
    // At start a short or missing file is ignored silently.
    ApplyStoredSettingsAtStart(f.layout, dir.File("options.dat"));
    EXPECT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(ReadinOptions(f.layout), before);

    SaveSettings(f.layout, dir.File("no/such/folder/options.dat"));
    EXPECT_EQ(messages.shown.back().text, "Konnte Datei options.dat nicht erstellen!");
    EXPECT_EQ(messages.shown.back().icon, MsgIcon::Error);
    // A failed save leaves an existing file as it was.
    std::filesystem::create_directory(dir.File("options.dir"));
    // Saving onto a path that is a directory fails, and the directory stays in place; the 31-byte
    // options.dat written earlier is still unchanged.
    SaveSettings(f.layout, dir.File("options.dir"));
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("options.dir")));
    EXPECT_EQ(ReadBytes(dir.File("options.dat")), shortFile);
}

// With a read-only program folder the save goes to the configuration folder;
// loading must then read that copy, not the old one beside the program.
TEST(PosterSettings, SaveThenLoadWithAReadOnlyProgramFolder)
{
    PosterFixture f(Page(4800, 6800));
    ProgramFolders folders;
    // The old copy beside the program is written first. If the folder cannot be made read-only
    // afterwards, the test is skipped.
    ASSERT_TRUE(WriteSettingsFile(folders.program() + kOptionsFile, ReadinOptions(f.layout)));
    if (!folders.MakeProgramFolderReadOnly())
        GTEST_SKIP() << "the program folder cannot be made read-only here";
    RecordingMessages messages;
    f.layout.DoppeltCheck.SetChecked(true);
    SaveSettings(f.layout, ProgramFileForWriting(kOptionsFile));
    f.layout.DoppeltCheck.SetChecked(false);
    LoadSettings(f.layout, ProgramFileForReading(kOptionsFile));
    // Only the copy saved through ProgramFileForWriting had DoppeltCheck set, so true here shows
    // that loading read that copy.
    EXPECT_TRUE(f.layout.DoppeltCheck.Checked());
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[1].text, "Einstellungen wurden geladen!");
}
