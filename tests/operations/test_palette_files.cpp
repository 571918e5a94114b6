// Palette files byte by byte, the three palette commands with their
// messages, and counting the colours a picture uses.
#include "operations/count_colors.h"
#include "operations/dither.h"
#include "operations/palette_file.h"

#include "raster/picture/rastra.h"
#include "support/codec_pictures.h"
#include "support/files.h"
#include "support/picture_copies.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <vector>

using namespace tapetra;
using namespace tapetra::test;

namespace {

// A palette file as described: version, count, then 256 entries of red,
// green, blue and flags, little-endian.
std::vector<std::uint8_t> PaletteFileBytes(int version, int count, std::uint32_t seed)
{
    // Builds a palette file as the tests expect it: version low byte then high byte, count low
    // then high, then entry bytes. For version 768 the first two bytes are 0x00 and 0x03.
    std::vector<std::uint8_t> bytes = {static_cast<std::uint8_t>(version & 0xFF), static_cast<std::uint8_t>(version >> 8),
                                       static_cast<std::uint8_t>(count & 0xFF), static_cast<std::uint8_t>(count >> 8)};
    Noise noise(seed);
    // 1024 bytes are always 256 entries of four bytes, whatever the count field says, so every
    // file made here is 1028 bytes long. A seed of the same value gives the same entries.
    for (int i = 0; i < 1024; ++i)
        bytes.push_back(noise.byte());
    return bytes;
}

// One palette entry held as ints, so that file bytes and PALETTEENTRY fields compare with the
// defaulted equality.
struct Entry {
    int r, g, b, flags;
    bool operator==(const Entry&) const = default;
};

Entry EntryAt(const std::vector<std::uint8_t>& file, int i)
{
    // Entries start after the four header bytes: entry 3 starts at byte 4 + 12 = 16 and runs red,
    // green, blue, flags.
    const std::size_t at = 4 + 4 * static_cast<std::size_t>(i);
    return {file[at], file[at + 1], file[at + 2], file[at + 3]};
}

// Reads the logical palette only. The load test checks the bmiColors table separately, so both
// copies of the palette must agree.
Entry EntryOf(const TDib& dib, int i)
{
    const PALETTEENTRY& e = dib.LogPal.palPalEntry[i];
    return {e.peRed, e.peGreen, e.peBlue, e.peFlags};
}

} // namespace

TEST(PaletteFiles, SavedAsTheLogicalPaletteByteForByte)
{
    TempDir dir;
    // A 4-bit picture writes a count of 16 and an 8-bit one 256, but both files hold all 256
    // entries.
    for (int bits : {4, 8}) {
        TDib picture = PalettePicture(5, 5, bits);
        // A nonzero flag on entry 3, synced into the colour table, shows that flags are written
        // byte for byte and not cleared.
        picture.LogPal.palPalEntry[3].peFlags = 1;
        SyncPaletteFromLogPal(picture);
        const std::string file = dir / ("saved" + std::to_string(bits) + ".pal");
        const PaletteOutcome outcome = SavePalette(picture, file);
        ASSERT_EQ(outcome.status, OpStatus::Done) << outcome.message;
        const std::vector<std::uint8_t> bytes = ReadBytes(file);
        ASSERT_EQ(bytes.size(), 1028u);
        EXPECT_EQ(bytes[0], 0x00);
        EXPECT_EQ(bytes[1], 0x03); // 768
        EXPECT_EQ(bytes[2] | bytes[3] << 8, bits == 4 ? 16 : 256);
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ(EntryAt(bytes, i), EntryOf(picture, i)) << i;
        EXPECT_EQ(EntryAt(bytes, 3).flags, 1);
    }
    // Only the two saved files remain in the folder.
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"saved4.pal", "saved8.pal"})) << "no temporary file is left";

    // Only 16- and 256-colour pictures have a palette to save.
    EXPECT_EQ(SavePalette(Noise24(3, 3), dir / "x.pal").status, OpStatus::NotApplicable);
    // A 1-bit picture is refused like a 24-bit one.
    EXPECT_EQ(SavePalette(PalettePicture(3, 3, 1), dir / "x.pal").status, OpStatus::NotApplicable);
    // A path in a folder that does not exist makes writing fail, which is reported as BadInput
    // with the save message.
    const PaletteOutcome nowhere = SavePalette(PalettePicture(3, 3, 8), dir / "no/such/folder/x.pal");
    EXPECT_EQ(nowhere.status, OpStatus::BadInput);
    EXPECT_EQ(nowhere.message, "Fehler beim Speichern der Palette!");
}

TEST(PaletteFiles, LoadReplacesThePaletteAndKeepsThePixels)
{
    TempDir dir;
    struct Case {
        std::string name;
        int bits;
        std::vector<std::uint8_t> file; // empty: no file
        std::string message;            // empty: loaded
    };
    // One byte short of 1028 makes the file unreadable. A file padded to 2000 bytes still loads,
    // so bytes after the 256 entries are ignored.
    std::vector<std::uint8_t> shortFile = PaletteFileBytes(768, 16, 1);
    shortFile.pop_back();
    std::vector<std::uint8_t> longFile = PaletteFileBytes(768, 256, 2);
    longFile.resize(2000, 7);
    // The misfit message covers both a count that differs from the picture's palette size and any
    // version other than 768.
    const std::string misfit = "Palette paßt nicht zum Bild oder illegale Palette!";
    const std::string unreadable = "Fehler beim Laden der Palette!";
    const std::vector<Case> cases = {
        {"16 into 16", 4, PaletteFileBytes(768, 16, 3), ""},
        {"256 into 256", 8, PaletteFileBytes(768, 256, 4), ""},
        {"longer than 1028 bytes", 8, longFile, ""},
        {"16 into 256", 8, PaletteFileBytes(768, 16, 5), misfit},
        {"256 into 16", 4, PaletteFileBytes(768, 256, 5), misfit},
        {"version 769", 4, PaletteFileBytes(769, 16, 6), misfit},
        {"version 0", 8, PaletteFileBytes(0, 256, 6), misfit},
        {"1027 bytes", 4, shortFile, unreadable},
        {"no file", 4, {}, unreadable},
    };
    for (const Case& c : cases) {
        const std::string path = dir / "palette.pal";
        // Removed on each pass, so the case without a file does not find the previous case's file.
        std::filesystem::remove(path);
        if (!c.file.empty())
            WriteBytes(path, c.file);
        // The untouched original gives the expected pixels in every case, and the expected palette
        // whenever loading fails.
        const TDib original = PalettePicture(9, 4, c.bits);
        TDib picture = DeepCopy(original);
        const PaletteOutcome outcome = LoadPalette(picture, path);
        EXPECT_EQ(std::string(outcome.message), c.message) << c.name;
        // Loading never changes pixel bytes, whether the palette is replaced or not.
        EXPECT_EQ(PixelBytes(picture), PixelBytes(original)) << c.name;
        const int n = c.bits == 4 ? 16 : 256;
        for (int i = 0; i < n; ++i) {
            // On success each entry, flags included, comes from the file. On any failure the old
            // palette stays whole.
            const Entry want = c.message.empty() ? EntryAt(c.file, i) : EntryOf(original, i);
            ASSERT_EQ(EntryOf(picture, i), want) << c.name << ": entry " << i;
            // The colour table must follow the logical palette in red, green and blue.
            const RGBQUAD& q = picture.Info->bmiColors[i];
            ASSERT_TRUE(q.rgbRed == want.r && q.rgbGreen == want.g && q.rgbBlue == want.b) << c.name << ": colour table";
        }
    }
    // A 24-bit picture has no palette to replace.
    TDib rgb = Noise24(3, 3);
    EXPECT_EQ(LoadPalette(rgb, dir / "palette.pal").status, OpStatus::NotApplicable);
}

// "&Palette laden + Bild anpassen...": the file's colours become a new
// picture of 4 or 8 bits, filled by Floyd–Steinberg or nearest colour.
TEST(PaletteFiles, ApplyConvertsToTheFilesColours)
{
    TempDir dir;
    const std::string path = dir / "palette.pal";
    // Each file size is applied to 1-, 4-, 8- and 24-bit pictures, with and without error
    // diffusion.
    for (int count : {16, 256}) {
        WriteBytes(path, PaletteFileBytes(768, count, 8));
        const std::vector<std::uint8_t> file = ReadBytes(path);
        for (int bits : {1, 4, 8, 24}) {
            const TDib original = bits == 24 ? Noise24(23, 9, 2) : PalettePicture(23, 9, bits);
            for (bool fs : {true, false}) {
                TDib picture = DeepCopy(original);
                const PaletteOutcome outcome = ApplyPalette(picture, path, fs);
                ASSERT_EQ(outcome.status, OpStatus::Done) << outcome.message;
                // The new depth follows the file's count: 16 gives 4 bits and 256 gives 8,
                // whatever the source depth.
                ASSERT_EQ(DibBitCount(picture), count == 16 ? 4 : 8);
                for (int i = 0; i < count; ++i) {
                    const Entry e = EntryAt(file, i);
                    // The file's colours are taken but its flag bytes are not: every flag reads 0.
                    ASSERT_EQ(EntryOf(picture, i), (Entry{e.r, e.g, e.b, 0})) << i;
                }
                // The same as the two fillings into a picture with the file's colours.
                TDib want = DeepCopy(picture);
                // The result must equal zeroed pixels refilled by the chosen filling from the
                // original into a picture with the file's palette.
                std::memset(want.Bits, 0, DibImageSize(want));
                if (fs)
                    FloydSteinbergDib(original, want);
                else
                    MapToNearest(original, want, ops::OneBitColours::BlackWhite);
                ExpectSamePicture(want, picture, std::to_string(bits) + " bits, fs " + std::to_string(fs));
            }
        }
    }
    // Nearest colour reads 1-bit pixels as black and white whatever their palette.
    TDib two = PalettePicture(2, 1, 1);
    setpixel(two, 0, 0, 0);
    setpixel(two, 1, 0, 1);
    // Entry 4 is white, entry 9 black and all others grey 128. Index 0 must go to 9 and index 1 to
    // 4.
    std::vector<std::uint8_t> bw = PaletteFileBytes(768, 16, 9);
    for (int i = 0; i < 16; ++i)
        for (int k = 0; k < 3; ++k)
            bw[4 + 4 * static_cast<std::size_t>(i) + static_cast<std::size_t>(k)] = i == 4 ? 255 : i == 9 ? 0 : 128;
    WriteBytes(path, bw);
    ASSERT_EQ(ApplyPalette(two, path, false).status, OpStatus::Done);
    EXPECT_EQ(getpixel(two, 0, 0), 9u);
    EXPECT_EQ(getpixel(two, 1, 0), 4u);

    struct Bad {
        std::vector<std::uint8_t> file;
        std::string message;
    };
    // Version 769, or a count other than 16 or 256, is illegal. A 100-byte file cannot be read at
    // all.
    const Bad bad[] = {
        {PaletteFileBytes(769, 16, 1), "Illegale Palette!"},
        {PaletteFileBytes(768, 17, 1), "Illegale Palette!"},
        {PaletteFileBytes(768, 2, 1), "Illegale Palette!"},
        {std::vector<std::uint8_t>(100, 0), "Fehler beim Laden der Palette!"},
    };
    for (const Bad& b : bad) {
        WriteBytes(path, b.file);
        const TDib original = Noise24(5, 5, 1);
        TDib picture = DeepCopy(original);
        const PaletteOutcome outcome = ApplyPalette(picture, path, true);
        EXPECT_EQ(outcome.status, OpStatus::BadInput);
        EXPECT_EQ(std::string(outcome.message), b.message);
        // A failed apply leaves the picture as it was.
        ExpectSamePicture(original, picture, b.message);
    }
}

TEST(CountColors, DistinctColoursOrIndicesInsideTheSelection)
{
    // Two palette entries of one colour, both used: two.
    TDib twins;
    newdib(twins, 4, 2, 8, nullptr, 0);
    // Indices 3 and 7 share one colour yet count as two, so paletted pictures are counted by
    // index.
    twins.LogPal.palPalEntry[3] = twins.LogPal.palPalEntry[7] = PALETTEENTRY{10, 20, 30, 0};
    SyncPaletteFromLogPal(twins);
    for (int x = 0; x < 4; ++x) {
        setpixel(twins, x, 0, 3);
        setpixel(twins, x, 1, 7);
    }
    EXPECT_EQ(CountColors(twins), 2);

    // Colours that differ in one channel only, one bit apart.
    const COLORREF colours[] = {RGB(0, 0, 0), RGB(0, 0, 1), RGB(0, 1, 0), RGB(1, 0, 0), RGB(255, 255, 255),
                                RGB(255, 255, 254), RGB(128, 64, 32)};
    const TDib rgb = MakePicture(7, 3, 24, [&](int x, int y) { return colours[(x + y) % 7]; });
    EXPECT_EQ(CountColors(rgb), 7);
    // Selects only the first two pixels of row 0, colours 0 and 1.
    const TDib firstColumns = MakeMask(7, 3, [](int x, int y) { return x < 2 && y == 0; });
    EXPECT_EQ(CountColors(rgb, &firstColumns), 2);
    const TDib nothing = MakeMask(7, 3, [](int, int) { return false; });
    EXPECT_EQ(CountColors(rgb, &nothing), 0) << "nothing selected: the command reports a failure";
    // A mask whose width differs from the picture's counts nothing.
    const TDib wrongSize = MakeMask(6, 3, [](int, int) { return true; });
    EXPECT_EQ(CountColors(rgb, &wrongSize), 0);
    EXPECT_EQ(CountColors(TDib{}), 0);

    for (int bits : {1, 4}) {
        // Values x mod 2 or x mod 5. The mask takes x = 0 and x = 5: 0 and 1 in 1 bit (two), but 0
        // and 0 in 4 bits (one).
        const TDib p = MakePicture(9, 2, bits, [bits](int x, int) { return static_cast<std::uint32_t>(x % (bits == 1 ? 2 : 5)); });
        EXPECT_EQ(CountColors(p), bits == 1 ? 2 : 5);
        const TDib left = MakeMask(9, 2, [](int x, int) { return x == 0 || x == 5; });
        EXPECT_EQ(CountColors(p, &left), bits == 1 ? 2 : 1);
    }

    // A picture large enough to be counted on all cores: 2999 colours.
    TDib big;
    newdib(big, 1500, 1500, 24, nullptr, 0);
    for (int y = 0; y < 1500; ++y) {
        std::uint8_t* row = DibRow(big, y);
        for (int x = 0; x < 1500; ++x) {
            // x + y runs from 0 to 2998, and 2998 × 4099 = 12288802 is below 2^24, so the three
            // low bytes are distinct for each sum: 2999 colours.
            const std::uint32_t c = static_cast<std::uint32_t>(x + y) * 4099u;
            row[3 * x] = static_cast<std::uint8_t>(c);
            row[3 * x + 1] = static_cast<std::uint8_t>(c >> 8);
            row[3 * x + 2] = static_cast<std::uint8_t>(c >> 16);
        }
    }
    EXPECT_EQ(CountColors(big), 2999);
    // Sums 0 to 99 lie inside the mask, giving 100 colours.
    const TDib diagonal = MakeMask(1500, 1500, [](int x, int y) { return x + y < 100; });
    EXPECT_EQ(CountColors(big, &diagonal), 100);
}

TEST(CountColors, MessagesOfTheMenuCommand)
{
    // The count is inserted as a number, and the text differs for a selection and the whole
    // picture.
    EXPECT_EQ(CountColorsMessage(5, false), "Es werden 5 Farben im Bild benutzt.");
    EXPECT_EQ(CountColorsMessage(12, true), "Es werden 12 Farben in der aktuellen Auswahl benutzt.");
    EXPECT_EQ(kCountColorsFailed, "Die Anzahl der benutzten Farben konnte nicht ermittelt werden...");
    EXPECT_EQ(kCountColorsCaption, "Benutzte Farben");
}
