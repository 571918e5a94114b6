// The cache file kolbrwse.tcf: written as its layout says (checked by the
// test's own reader), read back into the index, names in code page 1252,
// foreign and damaged files.
#include "browser_fixture.h"

#include "browser/cache_file.h"
#include "browser/thumbnail.h"
#include "raster/picture/rastra.h"
#include "support/codec_pictures.h"
#include "support/file_size_limit.h"
#include "support/picture_copies.h"

#include <sys/stat.h>

#include <filesystem>

using namespace tapetra;
using namespace tapetra::test;

namespace {

// Builds an entry the way a scan would, from the picture's own size, depth and image size, but
// with a chosen check value so tests can look it up.
BrowserEntry Entry(const std::string& name, const TDib& picture, std::uint32_t check)
{
    const ThumbSize size = ThumbnailSize(DibWidth(picture), DibHeight(picture));
    BrowserEntry e;
    e.name = name;
    e.thumb = Resize(picture, size.width, size.height);
    e.info = InfoFor(DibWidth(picture), DibHeight(picture), DibBitCount(picture), DibImageSize(picture), e.thumb,
                     check);
    return e;
}

// Thumbnails of 24, 8, 4 and 1 bits, with names in mixed case and one non-ASCII name.
std::vector<BrowserEntry> FourDepths()
{
    return {Entry("Wide.bmp", Noise24(1000, 500), 11), Entry("tall.PNG", PalettePicture(50, 100, 8), 22),
            Entry("Größe.gif", PalettePicture(30, 30, 4), 33), Entry("mask.tif", PalettePicture(200, 90, 1), 44)};
}

} // namespace

TEST(CacheFile, WrittenFieldByFieldAsTheLayoutSays)
{
    TempDir dir;
    const std::vector<BrowserEntry> entries = FourDepths();
    ASSERT_EQ(SaveCache(dir.path(), entries), CacheWrite::Written);
    // Only the cache is left in the folder, so any temporary file used while writing is gone.
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"kolbrwse.tcf"}); // no temporary file left

    const RawCache raw = ReadCacheRaw(dir / "kolbrwse.tcf");
    ASSERT_TRUE(raw.complete);
    // The magic is read as a little-endian 16-bit value.
    EXPECT_EQ(raw.magic, 0x1E52);
    ASSERT_EQ(raw.count, 4);
    ASSERT_EQ(raw.entries.size(), 4u);
    const char* names[] = {"Wide.bmp", "tall.PNG", "Gr\xF6\xDF" "e.gif", "mask.tif"}; // code page 1252
    for (std::size_t i = 0; i < 4; ++i) {
        const RawCacheEntry& r = raw.entries[i];
        const BrowserEntry& e = entries[i];
        const int bits = DibBitCount(e.thumb);
        EXPECT_EQ(r.name, names[i]);
        EXPECT_TRUE(r.paddedWithZeros) << i;
        const std::int32_t record[8] = {e.info.bits,   e.info.thumbWidth, e.info.thumbHeight,
                                        e.info.width,  e.info.height,     e.info.colors,
                                        e.info.kbytes, static_cast<std::int32_t>(e.info.check)};
        for (int f = 0; f < 8; ++f)
            EXPECT_EQ(r.record[f], record[f]) << i << " field " << f;
        EXPECT_EQ(r.biSize, 40u);
        EXPECT_EQ(r.biWidth, DibWidth(e.thumb));
        EXPECT_EQ(r.biHeight, DibHeight(e.thumb));
        EXPECT_EQ(r.biPlanes, 1);
        EXPECT_EQ(r.biBitCount, bits);
        EXPECT_EQ(r.biCompression, 0u);
        EXPECT_EQ(r.biSizeImage, DibImageSize(e.thumb));
        // The colour table holds 4 bytes per colour: 8 bits give 1024 bytes, 4 bits 64, 1 bit 8
        // and 24 bits none. blockSize covers header, table and pixels.
        EXPECT_EQ(r.colorTable.size(), bits <= 8 ? 4u << bits : 0u);
        EXPECT_EQ(r.blockSize, 40 + r.colorTable.size() + r.pixels.size());
        EXPECT_EQ(r.pixels, PixelBytes(e.thumb)) << i;
        if (bits <= 8) {
            EXPECT_EQ(std::memcmp(r.colorTable.data(), e.thumb.Info->bmiColors, r.colorTable.size()), 0) << i;
        }
    }
    // The first entry: 1000 x 500 x 24 bits, 1464 KB, an 80 x 40 thumbnail.
    EXPECT_EQ(raw.entries[0].record[1], 80);
    EXPECT_EQ(raw.entries[0].record[2], 40);
    EXPECT_EQ(raw.entries[0].record[6], 1464);
}

TEST(CacheFile, IndexReadsBackEveryEntryAndItsThumbnail)
{
    TempDir dir;
    const std::vector<BrowserEntry> entries = FourDepths();
    // A folder path with a trailing slash is accepted too.
    ASSERT_EQ(SaveCache(dir.path() + "/", entries), CacheWrite::Written);
    const auto index = CacheIndex::Load(dir.path());
    ASSERT_TRUE(index->Opened());
    ASSERT_EQ(index->Entries().size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        std::string stored;
        // Find takes the name as stored in code page 1252, so it is converted first.
        ASSERT_TRUE(StoredCacheName(entries[i].name, stored));
        const CacheIndexEntry* e = index->Find(stored, entries[i].info.check);
        ASSERT_NE(e, nullptr) << i;
        EXPECT_EQ(e->info, entries[i].info);
        const TDib thumb = index->ReadThumb(*e);
        ASSERT_TRUE(thumb.Bits) << i;
        EXPECT_EQ(DibBitCount(thumb), DibBitCount(entries[i].thumb));
        EXPECT_EQ(PixelBytes(thumb), PixelBytes(entries[i].thumb)) << i;
        if (DibBitCount(thumb) <= 8) {
            EXPECT_EQ(std::memcmp(thumb.Info->bmiColors, entries[i].thumb.Info->bmiColors,
                                  4u << DibBitCount(thumb)),
                      0);
        }
    }
}

// A match needs both the name without regard to ASCII case and the exact check value. A wrong
// check, a shortened name or a check of 0 all fail. "GRÖSSE" fails because Ö is not folded and
// "SS" is not "ß".
TEST(CacheFile, NamesMatchInAnyLetterCaseButOnlyWithTheirCheckValue)
{
    TempDir dir;
    ASSERT_EQ(SaveCache(dir.path(), FourDepths()), CacheWrite::Written);
    const auto index = CacheIndex::Load(dir.path());
    const struct {
        std::string name;
        std::uint32_t check;
        bool found;
    } cases[] = {
        {"wide.BMP", 11, true},  {"WIDE.BMP", 11, true},
        {"wide.bmp", 12, false}, {"wide.bm", 11, false},
        {"TALL.png", 22, true},
        // Only ASCII letters change case: ö and ß stay as they are.
        {"GRÖSSE.GIF", 33, false}, {"GRößE.GIF", 33, true},
        {"mask.tif", 0, false},
    };
    for (const auto& c : cases) {
        std::string stored;
        ASSERT_TRUE(StoredCacheName(c.name, stored)) << c.name;
        EXPECT_EQ(index->Find(stored, c.check) != nullptr, c.found) << c.name;
    }
}

TEST(CacheFile, NamesOutsideTheCodePageOrTooLongAreNotStored)
{
    std::string stored;
    // ß becomes 0xDF and € becomes 0x80 in code page 1252.
    EXPECT_TRUE(StoredCacheName("Straße €.jpg", stored));
    EXPECT_EQ(stored, "Stra\xDF" "e \x80.jpg");
    EXPECT_FALSE(StoredCacheName("日本.jpg", stored));
    EXPECT_FALSE(StoredCacheName("bad\xFF.jpg", stored)); // not UTF-8
    // 256 + 4 = 260 bytes is the longest name that fits the 261-byte field with its terminator, so
    // 261 bytes are refused.
    EXPECT_TRUE(StoredCacheName(std::string(256, 'a') + ".jpg", stored)); // 260 bytes
    EXPECT_FALSE(StoredCacheName(std::string(257, 'a') + ".jpg", stored));
    EXPECT_TRUE(StoredCacheName(std::string(128, 'e') + std::string(64, 'x') + "ä.png", stored));

    TempDir dir;
    std::vector<BrowserEntry> entries = FourDepths();
    entries[1].name = "日本.png";
    // An unstorable name only drops that entry. The others keep their order, so entry 1 of the
    // file is the third one given.
    ASSERT_EQ(SaveCache(dir.path(), entries), CacheWrite::Written);
    const RawCache raw = ReadCacheRaw(dir / "kolbrwse.tcf");
    ASSERT_TRUE(raw.complete);
    ASSERT_EQ(raw.count, 3);
    EXPECT_EQ(raw.entries[0].name, "Wide.bmp");
    EXPECT_EQ(raw.entries[1].name, "Gr\xF6\xDF" "e.gif");
}

TEST(CacheFile, AForeignFileOfThatNameIsLeftAlone)
{
    TempDir dir;
    const struct {
        const char* what;
        std::string content;
    } foreign[] = {{"text", "my own notes"}, {"empty", ""}, {"one byte", "R"}, {"magic swapped", "\x1E\x52xxxx"}};
    for (const auto& f : foreign) {
        WriteText(dir / "kolbrwse.tcf", f.content);
        EXPECT_EQ(SaveCache(dir.path(), FourDepths()), CacheWrite::LeftAlone) << f.what;
        const auto after = ReadBytes(dir / "kolbrwse.tcf");
        EXPECT_EQ(std::string(after.begin(), after.end()), f.content) << f.what;
        // Its index is empty, though the file was opened.
        const auto index = CacheIndex::Load(dir.path());
        EXPECT_TRUE(index->Opened()) << f.what;
        // Foreign content is opened but gives no entries.
        EXPECT_TRUE(index->Entries().empty()) << f.what;
    }
    std::filesystem::remove(dir / "kolbrwse.tcf");
    // A folder of that name is left alone as well.
    std::filesystem::create_directory(dir / "kolbrwse.tcf");
    EXPECT_EQ(SaveCache(dir.path(), FourDepths()), CacheWrite::LeftAlone);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "kolbrwse.tcf"));

    TempDir empty;
    // With no entries, no file is created, and loading finds nothing to open.
    EXPECT_EQ(SaveCache(empty.path(), {}), CacheWrite::NothingToWrite);
    EXPECT_TRUE(empty.Entries().empty());
    EXPECT_FALSE(CacheIndex::Load(empty.path())->Opened());
}

TEST(CacheFile, AFailedWriteKeepsTheOldCache)
{
    TempDir dir;
    std::vector<BrowserEntry> one = FourDepths();
    one.resize(1);
    ASSERT_EQ(SaveCache(dir.path(), one), CacheWrite::Written);
    const auto before = ReadBytes(dir / "kolbrwse.tcf");
    {
        // The limit lets the file grow only 100 bytes past the old cache's size, so writing all
        // four entries fails.
        FileSizeLimit limit(before.size() + 100); // the four thumbnails need far more
        EXPECT_EQ(SaveCache(dir.path(), FourDepths()), CacheWrite::Failed);
    }
    // The old cache stays byte for byte, and no partly written file is left.
    EXPECT_EQ(ReadBytes(dir / "kolbrwse.tcf"), before);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"kolbrwse.tcf"});
}

TEST(CacheFile, DamagedFilesGiveTheEntriesReadCompletelyAndNoBadThumbnails)
{
    TempDir dir;
    ASSERT_EQ(SaveCache(dir.path(), FourDepths()), CacheWrite::Written);
    const auto good = ReadBytes(dir / "kolbrwse.tcf");
    const RawCache raw = ReadCacheRaw(dir / "kolbrwse.tcf");
    // Each entry has 297 bytes of name, record and block size before its block, so `first` is
    // where the second entry begins.
    const std::size_t first = 6 + 297 + raw.entries[0].blockSize; // end of the first entry

    // Overwrites the count that follows the 2-byte magic.
    auto withCount = [&](std::int32_t n) {
        auto b = good;
        std::memcpy(b.data() + 2, &n, 4);
        return b;
    };
    auto cut = [&](std::size_t n) { return std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n)); };
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
        std::size_t entries;
    } cases[] = {
        {"count too high", withCount(1000), 4},
        {"count negative", withCount(-5), 0},
        {"cut inside the second block", cut(first + 297 + 10), 1},
        {"cut inside the second head", cut(first + 100), 1},
        {"only the start", cut(4), 0},
    };
    for (const auto& c : cases) {
        WriteBytes(dir / "kolbrwse.tcf", c.bytes);
        const auto index = CacheIndex::Load(dir.path());
        EXPECT_EQ(index->Entries().size(), c.entries) << c.what;
        for (const CacheIndexEntry& e : index->Entries())
            EXPECT_TRUE(index->ReadThumb(e).Bits) << c.what;
    }

    // Blocks that disagree with their records are refused.
    auto patched = [&](std::size_t offset, std::uint32_t value) {
        auto b = good;
        std::memcpy(b.data() + offset, &value, 4);
        return b;
    };
    // `record` is record[0] (bits) of the first entry and `block` is its header.
    const std::size_t record = 6 + 261, block = 6 + 297;
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
    } bad[] = {
        {"thumbnail wider than recorded", patched(block + 4, 81)},
        {"record: thumbnail of 200", patched(record + 4, 200)},
        {"record: 16 bits", patched(record, 16)},
        {"record: colours not 2^bits", patched(record + 20, 256)},
        {"header: image size", patched(block + 20, 12)},
        {"header: size 12", patched(block, 12)},
    };
    for (const auto& c : bad) {
        WriteBytes(dir / "kolbrwse.tcf", c.bytes);
        const auto index = CacheIndex::Load(dir.path());
        ASSERT_FALSE(index->Entries().empty()) << c.what;
        EXPECT_FALSE(index->ReadThumb(index->Entries()[0]).Bits) << c.what;
        EXPECT_TRUE(index->ReadThumb(index->Entries()[1]).Bits) << c.what;
    }
}

TEST(CacheFile, ACacheThatWouldComeOutTheSameIsNotWrittenAgain)
{
    TempDir dir;
    const std::vector<BrowserEntry> four = FourDepths();
    ASSERT_EQ(SaveCache(dir.path(), four), CacheWrite::Written);
    // The inode number tells whether the file was replaced or left in place.
    struct stat before {};
    ASSERT_EQ(stat((dir / "kolbrwse.tcf").c_str(), &before), 0);
    EXPECT_EQ(SaveCache(dir.path(), four), CacheWrite::Unchanged);
    struct stat after {};
    ASSERT_EQ(stat((dir / "kolbrwse.tcf").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino); // not replaced

    // One entry less (the old file is longer), one record changed, or one
    // more entry: written anew.
    std::vector<BrowserEntry> three(four.begin(), four.begin() + 3);
    EXPECT_EQ(SaveCache(dir.path(), three), CacheWrite::Written);
    EXPECT_EQ(ReadCacheRaw(dir / "kolbrwse.tcf").count, 3);
    std::vector<BrowserEntry> changed = three;
    changed[2].info.check ^= 1;
    EXPECT_EQ(SaveCache(dir.path(), changed), CacheWrite::Written);
    EXPECT_EQ(SaveCache(dir.path(), four), CacheWrite::Written);
    const RawCache raw = ReadCacheRaw(dir / "kolbrwse.tcf");
    ASSERT_TRUE(raw.complete);
    EXPECT_EQ(raw.count, 4);
}
