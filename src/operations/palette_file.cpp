/*
 * Reads and writes the 1028-byte palette file one byte at a time in little-endian order, and
 * builds the three palette commands on those two routines. Reading only copies the bytes;
 * LoadPalette and ApplyPalette then check the version and the colour count themselves. LoadPalette
 * and SavePalette act only on 4- and 8-bit pictures. ApplyPalette accepts any depth: it builds a
 * new picture with the file's colours, fills it from the old one, and then swaps it in.
 */
#include "palette_file.h"

#include "dither.h"
#include "pixel_passes.h"

#include "raster/files/dibfile.h"
#include "raster/files/safe_file.h"
#include "raster/picture/rastra.h"

#include <cstring>
#include <fstream>

namespace tapetra {

namespace {

// Every accepted file must carry this version, both in LoadPalette and in IsPaletteOfFile.
constexpr std::uint16_t kFileVersion = 768;

// This is true only when the picture has pixels and a header and its depth is 4 or 8 bits.
bool HasSixteenOr256Colours(const TDib& dib)
{
    return dib.Bits && dib.Info && (DibBitCount(dib) == 4 || DibBitCount(dib) == 8);
}

} // namespace

bool ReadPaletteFile(const std::string& path, LOGPALETTE& palette)
{
    std::ifstream in(path, std::ios::binary);
    std::uint8_t bytes[kPaletteFileSize];
    // A file shorter than 1028 bytes fails here, before `palette` is touched, so the caller's
    // palette stays as it was.
    if (!in.read(reinterpret_cast<char*>(bytes), sizeof bytes))
        return false;
    // The low byte comes first, so the bytes 00 03 give 768.
    palette.palVersion = static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
    palette.palNumEntries = static_cast<std::uint16_t>(bytes[2] | (bytes[3] << 8));
    for (std::size_t i = 0; i < 256; ++i) {
        const std::uint8_t* e = bytes + 4 + 4 * i;
        // Entry i starts at offset 4 + 4i, so entry 255 ends exactly at byte 1028.
        palette.palPalEntry[i] = PALETTEENTRY{e[0], e[1], e[2], e[3]};
    }
    return true;
}

std::string WritePaletteFile(const std::string& path, const LOGPALETTE& palette)
{
    std::uint8_t bytes[kPaletteFileSize];
    // The bytes are laid out in the mirror order of ReadPaletteFile, low byte first.
    bytes[0] = static_cast<std::uint8_t>(palette.palVersion);
    bytes[1] = static_cast<std::uint8_t>(palette.palVersion >> 8);
    bytes[2] = static_cast<std::uint8_t>(palette.palNumEntries);
    bytes[3] = static_cast<std::uint8_t>(palette.palNumEntries >> 8);
    for (std::size_t i = 0; i < 256; ++i) {
        const PALETTEENTRY& e = palette.palPalEntry[i];
        std::uint8_t* o = bytes + 4 + 4 * i;
        o[0] = e.peRed;
        o[1] = e.peGreen;
        o[2] = e.peBlue;
        o[3] = e.peFlags;
    }
    return WriteFileSafely(
        path,
        [&bytes](const std::string& temp) -> std::string {
            std::ofstream out(temp, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes), sizeof bytes);
            // The stream is closed before it is tested, so a failed final flush also reports the
            // save error.
            out.close();
            return out ? std::string() : std::string(kPaletteSaveError);
        },
        GetSaveDurability());
}

bool IsPaletteOfFile(const LOGPALETTE& palette)
{
    return palette.palVersion == kFileVersion && (palette.palNumEntries == 16 || palette.palNumEntries == 256);
}

PaletteOutcome LoadPalette(TDib& dib, const std::string& path)
{
    // A picture with pixels at another depth gives NotApplicable with no message; a picture
    // without pixels gives BadInput.
    if (!HasSixteenOr256Colours(dib))
        return {dib.Bits ? OpStatus::NotApplicable : OpStatus::BadInput, {}};
    LOGPALETTE file{};
    if (!ReadPaletteFile(path, file))
        return {OpStatus::BadInput, kPaletteLoadError};
    const int colours = DibColors(dib);
    // The count must match the picture, so a 16-colour file fails on a 256-colour picture.
    if (file.palVersion != kFileVersion || file.palNumEntries != colours)
        return {OpStatus::BadInput, kPaletteDoesNotFit};
    // Only the first `colours` entries are copied, flags included; the pixel indices are left
    // unchanged.
    for (int i = 0; i < colours; ++i)
        dib.LogPal.palPalEntry[i] = file.palPalEntry[i];
    SyncPaletteFromLogPal(dib);
    return {};
}

PaletteOutcome SavePalette(const TDib& dib, const std::string& path)
{
    if (!HasSixteenOr256Colours(dib))
        return {dib.Bits ? OpStatus::NotApplicable : OpStatus::BadInput, {}};
    // Whatever reason the writer returns, the user sees the fixed save message.
    if (!WritePaletteFile(path, dib.LogPal).empty())
        return {OpStatus::BadInput, kPaletteSaveError};
    return {};
}

PaletteOutcome ApplyPalette(TDib& dib, const std::string& path, bool floydSteinberg, const ProgressFn& progress)
{
    if (!dib.Bits || !dib.Info)
        return {OpStatus::BadInput, {}};
    LOGPALETTE file{};
    if (!ReadPaletteFile(path, file))
        return {OpStatus::BadInput, kPaletteLoadError};
    // Only the file's own form is checked here, since the target picture is built to fit the file.
    if (!IsPaletteOfFile(file))
        return {OpStatus::BadInput, kPaletteIllegal};
    const ops::ProgressBracket bracket(progress);
    const int colours = file.palNumEntries;
    BITMAPINFO table{};
    for (int i = 0; i < colours; ++i) {
        const PALETTEENTRY& e = file.palPalEntry[i];
        // RGBQUAD holds blue, green, red; the file's flags are dropped and the reserved byte is
        // set to 0.
        table.bmiColors[i] = RGBQUAD{e.peBlue, e.peGreen, e.peRed, 0};
    }
    TDib out;
    newdib(out, DibWidth(dib), DibHeight(dib), colours == 16 ? 4 : 8, &table, colours);
    // No pixels means the allocation failed; the old picture is then left untouched.
    if (!out.Bits)
        return {OpStatus::NoMemory, {}};
    if (floydSteinberg)
        FloydSteinbergDib(dib, out, progress);
    else
        MapToNearest(dib, out, ops::OneBitColours::BlackWhite, progress);
    // The picture is replaced only after the new one has been filled completely.
    dib = out;
    return {};
}

} // namespace tapetra
