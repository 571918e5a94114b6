// Visits of a folder as the browser makes them: which files get thumbnails,
// the log, the second visit from the cache, changed files, caches of other
// programs, and stopping in the middle.
#include "browser_fixture.h"

#include "browser/cache_file.h"
#include "browser/file_types.h"
#include "browser/thumbnail.h"
#include "raster/picture/rastra.h"
#include "support/codec_pictures.h"
#include "support/picture_copies.h"

#include <condition_variable>
#include <filesystem>
#include <mutex>

using namespace tapetra;
using namespace tapetra::test;

namespace {

const std::string kLoaded = "Browser-Informationen geladen.";
const std::string kWritten = "Browser-Informationen geschrieben.";

bool Has(const std::vector<std::string>& log, const std::string& line)
{
    return std::find(log.begin(), log.end(), line) != log.end();
}

// The number of the first log line that starts with `start`, or -1.
int LineStarting(const std::vector<std::string>& log, const std::string& start)
{
    for (std::size_t i = 0; i < log.size(); ++i)
        if (log[i].rfind(start, 0) == 0)
            return static_cast<int>(i);
    return -1;
}

} // namespace

// Codes 3 to 14 belong to the three-letter extensions in any letter case, and 0 means no picture.
// Only the last dot counts, so "a.jpg.txt" gives 0. "jpg" without a dot gives 0, while ".jpg"
// gives 8. The four-letter spellings "jpeg" and "tiff" give 0, and so does the cache file's own
// name.
TEST(BrowserFileType, ExtensionsInAnyCaseAndTheirCodes)
{
    const struct {
        const char* name;
        int code;
    } cases[] = {
        {"a.bmp", 3},  {"a.DIB", 4},  {"a.Gif", 5},  {"a.iff", 6},   {"a.JIF", 7},      {"a.jpg", 8},
        {"a.lbm", 9},  {"a.pcx", 10}, {"a.rle", 11}, {"a.tga", 12},  {"a.TIF", 13},     {"a.png", 14},
        {"a.PNG", 14}, {"a.jp2", 0},  {"a.emf", 0},  {"a.PDF", 0},   {"kolbrwse.tcf", 0}, {"a.jpeg", 0},
        {"a.tiff", 0}, {"jpg", 0},    {".jpg", 8},   {"a.jpg.txt", 0}, {"a", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BrowserFileType(c.name), c.code) << c.name;
}

// Expects name order by bytes, so ".hidden.gif" sorts first because '.' comes before any letter.
// The jp2, EMF, pdf and txt files and the folder named like a jpg get no entry.
TEST(BrowserScan, FirstVisitMakesThumbnailsInNameOrderAndWritesTheCache)
{
    TempDir dir;
    SavePicture(dir / "b_wide.bmp", Photo(1000, 500));
    SavePicture(dir / "a_tall.bmp", Photo(500, 1000));
    SavePicture(dir / "c.PNG", Photo(64, 48), kFileTypePng);
    SavePicture(dir / "d.jpg", Photo(300, 200), kFileTypeJpg);
    SavePicture(dir / "e.jp2", Photo(40, 40), kFileTypeJp2);
    WriteText(dir / "f.EMF", "drawing");
    WriteText(dir / "g.pdf", "%PDF-1.4");
    WriteText(dir / "notes.txt", "text");
    std::filesystem::create_directory(dir / "sub.jpg"); // a folder is no picture
    SavePicture(dir / ".hidden.gif", PalettePicture(20, 10, 8));

    const Visit v = VisitFolder(dir.path());
    EXPECT_EQ(Names(v.entries),
              (std::vector<std::string>{".hidden.gif", "a_tall.bmp", "b_wide.bmp", "c.PNG", "d.jpg"}));
    // Without an earlier cache there is no "geladen" line, only the start line, the written line
    // and the end line.
    EXPECT_EQ(v.log, (std::vector<std::string>{"Bearbeite Verzeichnis: " + dir.path(), kWritten,
                                               "Bearbeitung von Verzeichnis " + dir.path() + " abgeschloßen."}));
    // entries[2] is b_wide.bmp. Its longer side becomes 80, so 1000 x 500 gives 80 x 40 and a_tall
    // gives 40 x 80. The 1464 matches 1000*500*3 = 1,500,000 bytes divided by 1024 with the
    // remainder dropped.
    const ThumbInfo wide = v.entries[2].info;
    EXPECT_EQ(wide.thumbWidth, 80);
    EXPECT_EQ(wide.thumbHeight, 40);
    EXPECT_EQ(wide.kbytes, 1464);
    // 16777216 is 2^24, the colour count of the 24-bit picture.
    EXPECT_EQ(SelectionText(&wide, 1, 1), "Thumbnail: 1000 x 500 x 16777216 - 1464 KByte  (1 von 1)");
    EXPECT_EQ(v.entries[1].info.thumbWidth, 40);
    EXPECT_EQ(v.entries[1].info.thumbHeight, 80);
    for (const BrowserEntry& e : v.entries) {
        EXPECT_FALSE(e.cached) << e.name;
        // A stored check of 0 makes an entry unusable on the next visit, so every freshly made
        // entry must carry a non-zero one.
        EXPECT_NE(e.info.check, 0u) << e.name;
    }
    // Every entry shown is also written, in the same order, and its stored pixels and check equal
    // the ones in memory.
    const RawCache raw = ReadCacheRaw(dir / "kolbrwse.tcf");
    ASSERT_TRUE(raw.complete);
    ASSERT_EQ(raw.count, 5);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(raw.entries[i].name, v.entries[i].name);
        EXPECT_EQ(raw.entries[i].pixels, PixelBytes(v.entries[i].thumb)) << i;
        EXPECT_EQ(static_cast<std::uint32_t>(raw.entries[i].record[7]), v.entries[i].info.check) << i;
    }
}

TEST(BrowserScan, SecondVisitTakesTheThumbnailsFromTheCacheWithoutDecoding)
{
    TempDir dir;
    SavePicture(dir / "one.bmp", Photo(120, 90));
    SavePicture(dir / "two.jpg", Photo(90, 120), kFileTypeJpg);
    const Visit first = VisitFolder(dir.path());
    ASSERT_EQ(first.entries.size(), 2u);

    // Paint the cached thumbnail of one.bmp over with a colour its picture
    // does not have: a visit that shows it has not decoded the file.
    auto bytes = ReadBytes(dir / "kolbrwse.tcf");
    const RawCache raw = ReadCacheRaw(dir / "kolbrwse.tcf");
    // 6 bytes of magic and count, 297 of name, record and block size, then the 40-byte header. The
    // first entry's pixels follow directly because its 24-bit thumbnail has no colour table.
    const std::size_t pixels = 6 + 297 + 40;
    std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(pixels),
              bytes.begin() + static_cast<std::ptrdiff_t>(pixels + raw.entries[0].pixels.size()), 0x5A);
    WriteBytes(dir / "kolbrwse.tcf", bytes);

    const Visit second = VisitFolder(dir.path());
    ASSERT_EQ(Names(second.entries), Names(first.entries));
    EXPECT_TRUE(second.entries[0].cached);
    EXPECT_TRUE(second.entries[1].cached);
    // Only a thumbnail taken from the cache can hold this grey. Decoding one.bmp would give the
    // photo's pixels.
    EXPECT_EQ(getpixel(second.entries[0].thumb, 5, 5), RGB(0x5A, 0x5A, 0x5A));
    // two.jpg was left untouched, so its cached thumbnail and record must equal the decoded ones
    // from the first visit.
    EXPECT_EQ(PixelBytes(second.entries[1].thumb), PixelBytes(first.entries[1].thumb));
    EXPECT_EQ(second.entries[1].info, first.entries[1].info);
    // "geladen" before the scan, "geschrieben" after it.
    const int loaded = LineStarting(second.log, kLoaded), written = LineStarting(second.log, kWritten);
    EXPECT_EQ(loaded, 1);
    EXPECT_GT(written, loaded);
    // Four lines: the start line, "geladen", "geschrieben" and the end line.
    EXPECT_EQ(second.log.size(), 4u);
}

// The stored name is matched without regard to letter case, and the rewritten cache takes the
// spelling found on disk.
TEST(BrowserScan, ANameInAnotherLetterCaseStillMatches)
{
    TempDir dir;
    SavePicture(dir / "PHOTO.BMP", Photo(100, 60));
    VisitFolder(dir.path());
    std::filesystem::rename(dir / "PHOTO.BMP", dir / "photo.bmp");
    const Visit v = VisitFolder(dir.path());
    ASSERT_EQ(v.entries.size(), 1u);
    EXPECT_EQ(v.entries[0].name, "photo.bmp");
    EXPECT_TRUE(v.entries[0].cached);
    EXPECT_EQ(ReadCacheRaw(dir / "kolbrwse.tcf").entries.at(0).name, "photo.bmp");
}

// a.bmp keeps its name and its size, so only its check value can tell the change. b.bmp is still
// served from the cache.
TEST(BrowserScan, AChangedFileGetsANewThumbnail)
{
    TempDir dir;
    SavePicture(dir / "a.bmp", MakePicture(100, 50, 24, [](int, int) { return RGB(255, 0, 0); }));
    SavePicture(dir / "b.bmp", Photo(100, 50));
    const Visit first = VisitFolder(dir.path());
    // Same name, same size, other pixels.
    SavePicture(dir / "a.bmp", MakePicture(100, 50, 24, [](int, int) { return RGB(0, 0, 255); }));
    const Visit second = VisitFolder(dir.path());
    ASSERT_EQ(second.entries.size(), 2u);
    EXPECT_FALSE(second.entries[0].cached);
    EXPECT_TRUE(second.entries[1].cached);
    EXPECT_EQ(getpixel(second.entries[0].thumb, 3, 3), RGB(0, 0, 255));
    // The check differs with the pixels, and the cache record takes the new value.
    EXPECT_NE(second.entries[0].info.check, first.entries[0].info.check);
    EXPECT_EQ(static_cast<std::uint32_t>(ReadCacheRaw(dir / "kolbrwse.tcf").entries.at(0).record[7]),
              second.entries[0].info.check);
}

TEST(BrowserScan, EntriesStoredWithCheckValueZeroAreDecodedAndTheCacheRebuilt)
{
    TempDir dir;
    SavePicture(dir / "a.bmp", Photo(100, 50));
    const Visit first = VisitFolder(dir.path());
    // The cache as a program that stores 0 would have written it.
    auto bytes = ReadBytes(dir / "kolbrwse.tcf");
    // Offset 6 + 261 is record[0], so bytes 28 to 31 of the record are record[7], the check value.
    std::fill(bytes.begin() + 6 + 261 + 28, bytes.begin() + 6 + 261 + 32, 0);
    WriteBytes(dir / "kolbrwse.tcf", bytes);
    const Visit second = VisitFolder(dir.path());
    ASSERT_EQ(second.entries.size(), 1u);
    // A check of 0 never matches, so the file is decoded again. The rebuilt cache stores the real
    // check.
    EXPECT_FALSE(second.entries[0].cached);
    EXPECT_EQ(PixelBytes(second.entries[0].thumb), PixelBytes(first.entries[0].thumb));
    EXPECT_EQ(static_cast<std::uint32_t>(ReadCacheRaw(dir / "kolbrwse.tcf").entries.at(0).record[7]),
              first.entries[0].info.check);
}

TEST(BrowserScan, ADamagedCachedThumbnailIsMadeAnewFromThePicture)
{
    TempDir dir;
    SavePicture(dir / "a.bmp", Photo(100, 50));
    const Visit first = VisitFolder(dir.path());
    auto bytes = ReadBytes(dir / "kolbrwse.tcf");
    // 6 + 297 is the first block's header, and +4 is the low byte of biWidth. The 80 stored there
    // becomes 79, disagreeing with the record.
    bytes[6 + 297 + 4] = 79; // the block's header says 79 wide, the record 80
    WriteBytes(dir / "kolbrwse.tcf", bytes);
    const Visit second = VisitFolder(dir.path());
    ASSERT_EQ(second.entries.size(), 1u);
    EXPECT_FALSE(second.entries[0].cached);
    EXPECT_EQ(PixelBytes(second.entries[0].thumb), PixelBytes(first.entries[0].thumb));
}

// Failing files are logged with the loader's message in brackets and get no entry. The scan still
// reaches c_good.bmp, and only it is cached.
TEST(BrowserScan, PicturesThatCannotBeLoadedAreLoggedAndTheScanGoesOn)
{
    TempDir dir;
    SavePicture(dir / "a_dot.png", Photo(1, 1), kFileTypePng);
    WriteText(dir / "b_broken.jpg", "not a picture at all");
    SavePicture(dir / "c_good.bmp", Photo(10, 10));
    WriteText(dir / "d_empty.gif", "");
    const Visit v = VisitFolder(dir.path());
    EXPECT_EQ(Names(v.entries), std::vector<std::string>{"c_good.bmp"});
    EXPECT_TRUE(Has(v.log, "Fehler beim Laden von a_dot.png [" + std::string(kErrTooSmall) + "]"));
    EXPECT_TRUE(Has(v.log, "Fehler beim Laden von b_broken.jpg [Unbekanntes Dateiformat]"));
    EXPECT_GE(LineStarting(v.log, "Fehler beim Laden von d_empty.gif ["), 0);
    EXPECT_EQ(ReadCacheRaw(dir / "kolbrwse.tcf").count, 1);
}

// The foreign file counts as opened, so the "geladen" line appears. There is no "geschrieben"
// line, and its bytes stay as they were.
TEST(BrowserScan, AForeignCacheFileIsReadAsEmptyAndLeftAlone)
{
    TempDir dir;
    SavePicture(dir / "a.bmp", Photo(30, 20));
    WriteText(dir / "kolbrwse.tcf", "Somebody else's file");
    const Visit v = VisitFolder(dir.path());
    EXPECT_EQ(v.entries.size(), 1u);
    EXPECT_TRUE(Has(v.log, kLoaded));
    EXPECT_FALSE(Has(v.log, kWritten));
    const auto after = ReadBytes(dir / "kolbrwse.tcf");
    EXPECT_EQ(std::string(after.begin(), after.end()), "Somebody else's file");
}

// Ä has a code page 1252 byte (0xC4), but 日本 has none. That picture is listed yet never stored, so
// it stays uncached on the next visit too.
TEST(BrowserScan, NamesTheCacheCannotHoldAreShownButNotCached)
{
    TempDir dir;
    SavePicture(dir / "Ärger.bmp", Photo(30, 20));
    SavePicture(dir / "日本.bmp", Photo(20, 30));
    const Visit v = VisitFolder(dir.path());
    EXPECT_EQ(Names(v.entries), (std::vector<std::string>{"Ärger.bmp", "日本.bmp"}));
    const RawCache raw = ReadCacheRaw(dir / "kolbrwse.tcf");
    ASSERT_EQ(raw.count, 1);
    EXPECT_EQ(raw.entries[0].name, "\xC4rger.bmp");
    const Visit again = VisitFolder(dir.path());
    EXPECT_TRUE(again.entries[0].cached);
    EXPECT_FALSE(again.entries[1].cached);
}

// An empty folder path starts nothing: the model is not busy, hands out no step and logs nothing.
TEST(BrowserScan, NoFolderNoScan)
{
    std::vector<std::string> log;
    ThreadPool pool(1);
    BrowserModel model([&](const std::string& l) { log.push_back(l); });
    model.StartScan("", pool, {});
    EXPECT_FALSE(model.Busy());
    EXPECT_EQ(model.TakeNext(), BrowserModel::Step::Nothing);
    model.ScanDone();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(model.StatusText(), "Bild: keins   ");
}

// Two log lines (start and end). With no entries, no cache file is created.
TEST(BrowserScan, AnEmptyFolderEndsAtOnceWithoutACache)
{
    TempDir dir;
    const Visit v = VisitFolder(dir.path());
    EXPECT_TRUE(v.entries.empty());
    EXPECT_EQ(v.log.size(), 2u);
    EXPECT_FALSE(std::filesystem::exists(dir / "kolbrwse.tcf"));
}

// Closing during a scan: the worker holding the third file is kept there
// until the stop was asked for. It finishes that file; no further file is
// started, and the cache holds exactly the two entries of the list.
TEST(BrowserScan, StoppingInTheMiddleKeepsExactlyTheListedEntries)
{
    TempDir dir;
    for (int i = 0; i < 8; ++i)
        SavePicture(dir / Numbered("p", i, ".bmp"), Photo(40 + i, 30));
    std::mutex m;
    std::condition_variable cv;
    bool release = false;
    FolderScan::Hooks hooks;
    hooks.fileStarting = [&](std::size_t index) {
        if (index != 2)
            return;
        std::unique_lock lock(m);
        cv.wait(lock, [&] { return release; });
    };
    std::vector<std::string> log;
    ThreadPool pool(1);
    BrowserModel model([&](const std::string& l) { log.push_back(l); });
    model.StartScan(dir.path(), pool, {}, hooks);
    // With one worker these are p0 and p1. The worker is then held in the hook for p2 while the
    // stop is asked for.
    ASSERT_EQ(model.WaitNext(), BrowserModel::Step::Appended);
    ASSERT_EQ(model.WaitNext(), BrowserModel::Step::Appended);
    model.RequestStop();
    {
        std::lock_guard lock(m);
        release = true;
    }
    cv.notify_all();
    // The result of p2 finished after the stop is not appended, so the model and the cache keep
    // just two entries.
    EXPECT_EQ(model.WaitNext(), BrowserModel::Step::Finished);
    model.ScanDone();
    EXPECT_EQ(model.Count(), 2);
    EXPECT_TRUE(Has(log, "Benutzerwunsch: Breche Bearbeitung ab..."));
    EXPECT_TRUE(Has(log, kWritten));
    const RawCache raw = ReadCacheRaw(dir / "kolbrwse.tcf");
    ASSERT_TRUE(raw.complete);
    ASSERT_EQ(raw.count, 2);
    EXPECT_EQ(raw.entries[0].name, "p0.bmp");
    EXPECT_EQ(raw.entries[1].name, "p1.bmp");
}

// FolderScan is driven directly here, without the model. The hook tells the test when file 3 is
// being held, so Stop comes while that file is in progress.
TEST(BrowserScan, WorkersStopAfterTheirCurrentFile)
{
    TempDir dir;
    for (int i = 0; i < 8; ++i)
        SavePicture(dir / Numbered("p", i, ".bmp"), Photo(40, 30));
    std::mutex m;
    std::condition_variable cv;
    bool release = false, holding = false;
    FolderScan::Hooks hooks;
    hooks.fileStarting = [&](std::size_t index) {
        if (index != 3)
            return;
        std::unique_lock lock(m);
        holding = true;
        cv.notify_all();
        cv.wait(lock, [&] { return release; });
    };
    ThreadPool pool(1);
    std::vector<PictureFile> files;
    std::string error;
    ASSERT_TRUE(ListPictureFiles(dir.path(), files, error));
    FolderScan scan(dir.path(), files, nullptr, pool, {}, hooks);
    scan.Start();
    {
        std::unique_lock lock(m);
        // Waiting on `holding` guarantees that files 0 to 3 have been started before Stop.
        cv.wait(lock, [&] { return holding; });
    }
    scan.Stop();
    EXPECT_FALSE(scan.TakeNext()); // nothing is handed out after the stop
    {
        std::lock_guard lock(m);
        release = true;
    }
    cv.notify_all();
    scan.Wait();
    // Files 0, 1, 2 and 3 were started. Nothing after the held one is begun.
    EXPECT_EQ(scan.FilesStarted(), 4u);
    EXPECT_TRUE(scan.Ended());
}

TEST(BrowserScan, ResultsArriveInFileOrderWhateverWorkerFinishesFirst)
{
    TempDir dir;
    // Big and small pictures of every format mixed, so that workers overtake
    // each other and every decoder runs on several threads at once.
    const char* extensions[] = {".bmp", ".png", ".gif", ".tif", ".jpg", ".tga", ".pcx", ".lbm"};
    std::vector<std::string> names;
    for (int i = 0; i < 24; ++i) {
        // Numbering from 10 keeps every name at two digits, so name order is creation order and
        // `names` is the expected list.
        names.push_back(Numbered("p", 10 + i, extensions[i % 8]));
        // Every third picture is a 1500 x 40 photo and the rest are small 8-bit ones. The slow
        // decodes let faster workers finish later files first.
        SavePicture(dir / names.back(), i % 3 == 0 ? Photo(1500, 40) : PalettePicture(20 + i, 40, 8));
    }
    const Visit v = VisitFolder(dir.path(), 4);
    EXPECT_EQ(Names(v.entries), names);
    for (const BrowserEntry& e : v.entries)
        EXPECT_TRUE(e.thumb.Bits) << e.name;
}
