// The picture-file front end: recognition, error texts, safe writing,
// filters, settings and progress.
#include "raster/files/codecs/codec.h"
#include "raster/files/codecs/errors.h"
#include "raster/files/codecs/library_codecs.h"
#include "raster/files/dibfile.h"
#include "raster/files/safe_file.h"
#include "support/codec_pictures.h"
#include "support/file_size_limit.h"
#include "support/files.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>

using namespace tapetra;
using namespace tapetra::test;
namespace errs = tapetra::codecs;

namespace {

// Writes dib as PNG with no progress callback, turns a failure into a test failure showing its
// error text, and returns the full path for reading back.
std::string SavePng(const TempDir& dir, const std::string& name, const TDib& dib)
{
    const std::string path = dir / name;
    std::string error;
    EXPECT_EQ(SaveDib(dib, path, kFileTypePng, {}, &error), 1) << error;
    return path;
}

// Splits on every sep and keeps empty parts; the last part runs to the end because npos makes
// substr take the rest. Example: "a;;b;;" gives "a", "b" and "".
std::vector<std::string> Split(const std::string& text, const std::string& sep)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const auto at = text.find(sep, start);
        parts.push_back(text.substr(start, at - start));
        if (at == std::string::npos)
            break;
        start = at + sep.size();
    }
    return parts;
}

} // namespace

TEST(OpenDib, MissingFileSaysNotFound)
{
    TempDir dir;
    // A missing file and a missing folder on the way must both report not found.
    for (const std::string& name : {dir / "nothing.png", dir / "no/such/folder.jpg"}) {
        TDib dib;
        // The record holds a picture first, so the test shows that a failed open frees it: Bits
        // must end up null.
        newdib(dib, 4, 4, 24, nullptr, 0); // a picture that must go away
        OpenDib(dib, name, 0);
        EXPECT_EQ(dib.Bits, nullptr);
        EXPECT_EQ(DibErrorText(dib), errs::kErrNotFound) << name;
    }
}

TEST(OpenDib, ContentWithoutKnownSignatureIsUnknownFormat)
{
    TempDir dir;
    struct Case {
        const char* name;
        int fileType;
    };
    // Text files under picture names and codes, and an empty file: none of
    // them looks like a format whose signature the library knows.
    for (const Case& c : {Case{"notes.txt", 0}, Case{"notes.png", 0}, Case{"notes.jpg", 15}, Case{"empty.gif", 0}}) {
        // empty.gif gets no bytes at all, the others plain text; notes.jpg is opened with code 15,
        // the code FileTypeFromName gives PNG names further down.
        WriteText(dir / c.name, std::string(c.name) == "empty.gif" ? "" : "Dies ist kein Bild, nur Text.\n");
        TDib dib;
        OpenDib(dib, dir / c.name, c.fileType);
        EXPECT_EQ(dib.Bits, nullptr) << c.name;
        EXPECT_EQ(DibErrorText(dib), errs::kErrUnknownFormat) << c.name;
    }
}

TEST(OpenDib, FolderIsNotAPicture)
{
    TempDir dir;
    TDib dib;
    // A folder exists but cannot be read as a picture file, so the error is kErrCannotRead rather
    // than kErrNotFound.
    OpenDib(dib, dir.path(), 0);
    EXPECT_EQ(dib.Bits, nullptr);
    EXPECT_EQ(DibErrorText(dib), errs::kErrCannotRead);
}

TEST(OpenDib, ContentDecidesOverExtensionAndCode)
{
    TempDir dir;
    const TDib picture = PalettePicture(9, 5, 8);
    const std::string png = SavePng(dir, "picture.png", picture);
    // The same PNG bytes again under a .jpg name and with no extension.
    std::filesystem::copy_file(png, dir / "picture.jpg");
    std::filesystem::copy_file(png, dir / "picture");
    struct Case {
        std::string name;
        int fileType;
    };
    // A PNG named .jpg, opened with the JP2 code (as the browser asks for PNG
    // files), with the JIF code, and without extension.
    for (const Case& c : {Case{"picture.png", 0}, Case{"picture.jpg", 0}, Case{"picture.png", kFileTypeJp2},
                          Case{"picture.jpg", kFileTypeJif}, Case{"picture", 0}, Case{"picture", kFileTypeBmp}}) {
        TDib dib;
        OpenDib(dib, dir / c.name, c.fileType);
        // Each open must yield the original picture, whatever name or code it is given.
        ExpectSamePicture(picture, dib, c.name + " code " + std::to_string(c.fileType));
    }
}

TEST(OpenDib, DamagedFileOfKnownFormatNamesTheDamage)
{
    TempDir dir;
    std::vector<std::uint8_t> bytes = ReadBytes(SavePng(dir, "whole.png", Photo(40, 30)));
    // Half a PNG keeps its signature, so the format is recognised and the missing rest is reported
    // as truncated.
    bytes.resize(bytes.size() / 2);
    WriteBytes(dir / "half.jpg", bytes); // wrong extension too: the content tells
    TDib dib;
    OpenDib(dib, dir / "half.jpg", 0);
    EXPECT_EQ(dib.Bits, nullptr);
    EXPECT_EQ(DibErrorText(dib), errs::kErrTruncated);
}

TEST(OpenDib, FromMemoryMatchesFromFile)
{
    TempDir dir;
    const TDib picture = GreyPicture(17, 3, 4);
    const std::vector<std::uint8_t> bytes = ReadBytes(SavePng(dir, "grey.png", picture));
    TDib dib;
    // The same bytes from memory must give the same picture as from the file.
    OpenDibFromMemory(dib, bytes, 0);
    ExpectSamePicture(picture, dib);
    // Ten bytes cover the eight-byte PNG signature and stop soon after, so the format is known but
    // the data is cut; the picture dib held from the call before must be freed.
    OpenDibFromMemory(dib, std::span<const std::uint8_t>(bytes.data(), 10), 0, "cut.png");
    EXPECT_EQ(dib.Bits, nullptr);
    EXPECT_EQ(DibErrorText(dib), errs::kErrTruncated);
}

TEST(SaveDib, ChoosesFormatByCodeElseByExtension)
{
    TempDir dir;
    const TDib picture = PalettePicture(6, 6, 4);
    struct Case {
        std::string name;
        int fileType;
        int expected; // 1 written, 0 refused
        const char* error;
    };
    // b.PNG shows the extension match ignores case; codes 99 and -1 are unknown and fall back to
    // the .png name; a known code wins over .dat; with no code, .dat or no extension is refused.
    for (const Case& c : {Case{"a.png", 0, 1, ""}, Case{"b.PNG", 0, 1, ""}, Case{"c.dat", kFileTypePng, 1, ""},
                          Case{"d.png", 99, 1, ""}, Case{"e.png", -1, 1, ""}, Case{"f.dat", 0, 0, errs::kErrUnknownFormat},
                          Case{"noextension", 0, 0, errs::kErrUnknownFormat}}) {
        // Starts non-empty, so a success must clear it to "" itself.
        std::string error = "unchanged";
        EXPECT_EQ(SaveDib(picture, dir / c.name, c.fileType, {}, &error), c.expected) << c.name;
        if (c.expected == 1) {
            EXPECT_EQ(error, "") << c.name;
            TDib back;
            OpenDib(back, dir / c.name, 0);
            ExpectSamePicture(picture, back, c.name);
        } else {
            EXPECT_EQ(error, c.error) << c.name;
            EXPECT_FALSE(std::filesystem::exists(dir / c.name)) << c.name;
        }
    }
    // Nothing but the written files remains in the folder.
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"a.png", "b.PNG", "c.dat", "d.png", "e.png"}));
}

TEST(SaveDib, RefusesAnEmptyRecord)
{
    TempDir dir;
    std::string error;
    EXPECT_EQ(SaveDib(TDib{}, dir / "x.png", kFileTypePng, {}, &error), 0);
    EXPECT_EQ(error, errs::kErrNoPicture);
    // The refusal happens before anything is created in the folder.
    EXPECT_TRUE(dir.Entries().empty());
}

TEST(SaveDib, FailuresLeaveNoFileAndKeepTheOldOne)
{
    TempDir dir;
    const TDib picture = Photo(20, 10);
    // A folder named like a picture, holding a four-byte file that must survive the failed save.
    std::filesystem::create_directory(dir / "folder.png");
    WriteText(dir / "folder.png/inside.txt", "keep");
    // A plain file that a path below uses as if it were a folder.
    WriteText(dir / "plainfile", "not a folder");

    struct Case {
        std::string target;
        const char* error;
    };
    std::vector<Case> cases{
        {dir / "folder.png", errs::kErrIsFolder},                 // the target is a folder
        {dir / "missing/x.png", errs::kErrCannotWrite},       // the folder does not exist
        {dir / "plainfile/x.png", errs::kErrCannotWrite},     // a file stands where a folder should
    };
    // A folder we may not write into; root may write everywhere, so it gets
    // a folder of the kernel's instead.
    if (geteuid() != 0) {
        std::filesystem::create_directory(dir / "readonly");
        // 0555 allows reading and entering the folder but not creating files in it.
        chmod((dir / "readonly").c_str(), 0555);
        cases.push_back({dir / "readonly/x.png", errs::kErrCannotWrite});
    } else {
        cases.push_back({"/proc/tapetra-test.png", errs::kErrCannotWrite});
    }
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(SaveDib(picture, c.target, kFileTypePng, {}, &error), 0) << c.target;
        EXPECT_EQ(error, c.error) << c.target;
    }
    EXPECT_EQ(ReadBytes(dir / "folder.png/inside.txt").size(), 4u);
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"folder.png", "plainfile"}))
        << "no temporary file may stay behind";
}

TEST(SaveDib, FullDiskKeepsTheOldFile)
{
    TempDir dir;
    const std::string target = SavePng(dir, "poster.png", PalettePicture(8, 8, 1));
    const std::vector<std::uint8_t> before = ReadBytes(target);
    std::string error;
    {
        // The limit is scoped to the save alone, so the reads and checks below run without it;
        // noise hardly compresses, so a 300 x 300 24-bit PNG is far larger than 4096 bytes and the
        // save must fail with kErrDiskFull.
        FileSizeLimit limit(4096);
        EXPECT_EQ(SaveDib(Noise24(300, 300), target, kFileTypePng, {}, &error), 0);
    }
    EXPECT_EQ(error, errs::kErrDiskFull);
    // The old poster must be byte for byte as before, and no temporary file may stay.
    EXPECT_EQ(ReadBytes(target), before);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"poster.png"});
}

TEST(SaveDib, ReplacesTheFileBehindALinkAndKeepsItsPermissions)
{
    TempDir dir;
    const std::string real = SavePng(dir, "real.png", PalettePicture(4, 4, 1));
    chmod(real.c_str(), 0640);
    // A relative link pointing at real.png in the same folder.
    std::filesystem::create_symlink("real.png", dir / "link.png");
    const TDib picture = PalettePicture(5, 7, 8);
    std::string error;
    ASSERT_EQ(SaveDib(picture, dir / "link.png", kFileTypePng, {}, &error), 1) << error;
    // The save writes through the link: the link stays a link, and real.png gets the new picture
    // with its 0640 mode unchanged.
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.png"));
    TDib back;
    OpenDib(back, real, 0);
    ExpectSamePicture(picture, back);
    struct stat st {};
    stat(real.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST(WriteFileSafely, FailingOrThrowingWriterLeavesTargetUntouched)
{
    TempDir dir;
    const std::string target = dir / "target.bin";
    WriteText(target, "old contents");
    struct Case {
        const char* what;
        std::function<std::string(const std::string&)> writer;
        std::string error;
    };
    // Writes part of a new content into the temporary file and then reports failure.
    auto halfThenFail = [](const std::string& tmp) {
        WriteText(tmp, "new cont");
        return std::string(errs::kErrCannotWrite);
    };
    auto throws = [](const std::string& tmp) -> std::string {
        WriteText(tmp, "partial");
        throw std::runtime_error("encoder gave up");
    };
    // bad_alloc must map to kErrNoMemory, while the other exception maps to kErrCannotWrite.
    auto outOfMemory = [](const std::string&) -> std::string { throw std::bad_alloc(); };
    for (const Case& c : {Case{"fails", halfThenFail, errs::kErrCannotWrite}, Case{"throws", throws, errs::kErrCannotWrite},
                          Case{"no memory", outOfMemory, errs::kErrNoMemory}}) {
        EXPECT_EQ(WriteFileSafely(target, c.writer), c.error) << c.what;
        // The twelve bytes of "old contents": every failing writer must leave them as they were.
        EXPECT_EQ(ReadBytes(target), (std::vector<std::uint8_t>{'o', 'l', 'd', ' ', 'c', 'o', 'n', 't', 'e', 'n', 't', 's'}))
            << c.what;
        // Whatever temporary file a writer filled must be gone afterwards.
        EXPECT_EQ(dir.Entries(), std::vector<std::string>{"target.bin"}) << c.what;
    }
    // The writer gets an empty file beside the target; success renames it.
    std::string seenTemp;
    EXPECT_EQ(WriteFileSafely(target,
                              [&](const std::string& tmp) {
                                  seenTemp = tmp;
                                  EXPECT_EQ(std::filesystem::file_size(tmp), 0u);
                                  WriteText(tmp, "new");
                                  return std::string();
                              }),
              "");
    // The temporary file sits in the target's own folder.
    EXPECT_EQ(std::filesystem::path(seenTemp).parent_path(), std::filesystem::path(dir.path()));
    EXPECT_EQ(ReadBytes(target), (std::vector<std::uint8_t>{'n', 'e', 'w'}));
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"target.bin"});
}

// The default extensions of the save entries: the twelve of the original
// library's save filter (codes 3 to 14) and PNG's own.
const std::vector<std::string> kSaveExtensions{".bmp", ".dib", ".gif", ".iff", ".jif", ".jpg", ".lbm",
                                               ".pcx", ".rle", ".tga", ".tif", ".jp2", ".png"};

// The codec that writes a file type code claims the extension.
bool CodecOfCodeClaims(int fileType, const std::string& extension)
{
    // Searches own codecs before library codecs; the first codec that lists the code decides
    // alone, even if a later one would claim the extension, and false comes back if none lists it.
    for (const auto* list : {&codecs::OwnCodecs(), &codecs::LibraryCodecs()})
        for (const codecs::CodecEntry& c : *list)
            if (std::find(c.fileTypes.begin(), c.fileTypes.end(), fileType) != c.fileTypes.end())
                return std::find(c.extensions.begin(), c.extensions.end(), extension) != c.extensions.end();
    return false;
}

TEST(DibFilters, SaveFilterEntryNWritesCodeNPlus2)
{
    // Entries are separated by ";;", one per save format.
    const std::vector<std::string> entries = Split(GetDIBSaveFilter(), ";;");
    ASSERT_EQ(entries.size(), kSaveExtensions.size());
    ASSERT_EQ(SaveFilterCount(), 13);
    for (int n = 1; n <= 13; ++n) {
        const std::string& ext = kSaveExtensions[static_cast<std::size_t>(n - 1)];
        EXPECT_EQ(SaveFilterExtension(n), ext);
        // Entry n maps to code n + 2: .bmp is 3, .jpg (n = 6) is 8, .png (n = 13) is 15.
        EXPECT_EQ(SaveFilterFileType(n), n + 2);
        const std::string& entry = entries[static_cast<std::size_t>(n - 1)];
        EXPECT_NE(entry.find("(*" + ext + ")"), std::string::npos) << entry;
        EXPECT_EQ(FileTypeFromName("x" + ext), n + 2);
        EXPECT_TRUE(CodecOfCodeClaims(n + 2, ext)) << ext << " is not a name of the format code " << n + 2 << " writes";
    }
    // Entries outside 1 to 13 give an empty extension and code 0.
    for (int n : {0, -1, 14})
        EXPECT_TRUE(SaveFilterExtension(n).empty() && SaveFilterFileType(n) == 0) << n;
}

TEST(DibFilters, OpenFilterListsAllFormatsInCodeOrder)
{
    const std::vector<std::string> entries = Split(GetDIBOpenFilter(), ";;");
    ASSERT_EQ(entries.size(), 15u); // all pictures, 13 formats, all files
    EXPECT_EQ(entries.front().rfind("Alle Bilddateien (", 0), 0u);
    EXPECT_EQ(entries.back(), "Alle Dateien (*)");
    const std::vector<std::string>& extensions = kSaveExtensions;
    for (std::size_t i = 0; i < extensions.size(); ++i) {
        // Entry i + 1 is the i-th format, since entry 0 lists all pictures.
        EXPECT_NE(entries[i + 1].find("*" + extensions[i]), std::string::npos) << entries[i + 1];
        EXPECT_NE(entries.front().find("*" + extensions[i]), std::string::npos);
    }
    // Upper-case names are found too.
    EXPECT_NE(entries[6].find("*.JPG"), std::string::npos) << entries[6];
}

TEST(DibFilters, FileTypeFromNameIgnoresCaseAndKnowsLongForms)
{
    struct Case {
        const char* name;
        int fileType;
    };
    // "dir.png/file" gives 0, so only the last path part counts; "archive.tar.gz" and names
    // without extension give 0; .jpeg, .Tiff and .j2k map to 8, 13 and 14.
    for (const Case& c : {Case{"a.JPG", 8}, Case{"a.jpeg", 8}, Case{"a.Tiff", 13}, Case{"dir.png/file", 0},
                          Case{"a.j2k", 14}, Case{"archive.tar.gz", 0}, Case{"README", 0}, Case{"x.Png", 15},
                          Case{"poster.stb", 0}})
        EXPECT_EQ(FileTypeFromName(c.name), c.fileType) << c.name;
}

TEST(QualitySettings, AreClampedToTheirRanges)
{
    // The settings outlive the test, so their values are kept here and restored at the end.
    const int jpeg = GetJPEGQual(), jp2 = GetJPEG2000Qual();
    struct Case {
        int set, jpeg, jp2;
    };
    // JPEG quality stays within 1 to 99 and JPEG 2000 within 1 to 1000: setting 100 gives 99 and
    // 100, setting 5000 gives 99 and 1000.
    for (const Case& c : {Case{0, 1, 1}, Case{-7, 1, 1}, Case{1, 1, 1}, Case{40, 40, 40}, Case{99, 99, 99},
                          Case{100, 99, 100}, Case{1000, 99, 1000}, Case{5000, 99, 1000}}) {
        SetJPEGQual(c.set);
        SetJPEG2000Qual(c.set);
        EXPECT_EQ(GetJPEGQual(), c.jpeg) << c.set;
        EXPECT_EQ(GetJPEG2000Qual(), c.jp2) << c.set;
    }
    SetJPEGQual(jpeg);
    SetJPEG2000Qual(jp2);
}

TEST(DibProgress, LargePicturesReportRisingPercentagesTo100)
{
    TempDir dir;
    const TDib picture = Photo(2048, 1024); // above the size that reports progress
    struct Case {
        const char* name;
        int fileType;
        std::size_t minSteps; // JPEG 2000 encodes in one library call
    };
    for (const Case& c : {Case{"big.png", kFileTypePng, 10}, Case{"big.jpg", kFileTypeJpg, 10},
                          Case{"big.gif", kFileTypeGif, 10}, Case{"big.tif", kFileTypeTif, 10},
                          Case{"big.jp2", kFileTypeJp2, 3}}) {
        for (int pass = 0; pass < 2; ++pass) {
            SCOPED_TRACE(std::string(c.name) + (pass == 0 ? " writing" : " reading"));
            // seen is fresh for each pass; pass 1 reads the file pass 0 wrote, so the passes must
            // run in this order.
            std::vector<int> seen;
            const ProgressFn record = [&seen](int p) { seen.push_back(p); };
            if (pass == 0) {
                std::string error;
                ASSERT_EQ(SaveDib(picture, dir / c.name, c.fileType, record, &error), 1) << error;
            } else {
                TDib back;
                OpenDib(back, dir / c.name, 0, record);
                ASSERT_NE(back.Bits, nullptr);
                // Reading needs at least 10 calls, except for JPEG 2000, which only needs the 3
                // checked below.
                if (c.fileType != kFileTypeJp2) {
                    EXPECT_GE(seen.size(), 10u);
                }
            }
            // Writing needs minSteps calls and reading at least 3; every run starts at 0, ends at
            // 100 and rises strictly.
            ASSERT_GE(seen.size(), pass == 0 ? c.minSteps : 3u);
            EXPECT_EQ(seen.front(), 0);
            EXPECT_EQ(seen.back(), 100);
            for (std::size_t i = 1; i < seen.size(); ++i)
                EXPECT_GT(seen[i], seen[i - 1]);
        }
    }
}
