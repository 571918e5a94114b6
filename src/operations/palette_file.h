// Palette files (.PAL) and the three palette commands of the editor:
// "Palette &laden..." (loadpal), "Palette &speichern..." (savepal) and
// "&Palette laden + Bild anpassen..." (loadpal0).
//
// A palette file is the logical palette as the picture record holds it, 1028
// bytes, little-endian: the version 768 (0x0300), the number of colours (16
// or 256), then always 256 entries of red, green, blue and flags; only the
// first ones, as many as the number of colours, are used.
#pragma once

#include "op_status.h"

#include "raster/base/progress.h"
#include "raster/picture/tdib.h"

#include <string>
#include <string_view>

namespace tapetra {

inline constexpr std::size_t kPaletteFileSize = sizeof(LOGPALETTE);

inline constexpr std::string_view kPaletteLoadError = "Fehler beim Laden der Palette!";
inline constexpr std::string_view kPaletteSaveError = "Fehler beim Speichern der Palette!";
inline constexpr std::string_view kPaletteDoesNotFit = "Palette paßt nicht zum Bild oder illegale Palette!";
inline constexpr std::string_view kPaletteIllegal = "Illegale Palette!";
// The question of loadpal0, with its title.
inline constexpr std::string_view kApplyPaletteQuestion =
    "Wollen Sie das Bild durch Floyd-Steinberg Fehlerverteilung (Dithering) anpassen?";
inline constexpr std::string_view kApplyPaletteTitle = "Farbpalette laden?";

// Reads the first 1028 bytes of a palette file; false when the file cannot be
// read or is shorter. The contents are not checked.
bool ReadPaletteFile(const std::string& path, LOGPALETTE& palette);
// Writes the 1028 bytes under a temporary name and renames them into place.
// Returns an empty string on success, else the reason.
std::string WritePaletteFile(const std::string& path, const LOGPALETTE& palette);
// Version 768 and 16 or 256 colours.
bool IsPaletteOfFile(const LOGPALETTE& palette);

// What a palette command did: Done, NotApplicable (a depth the menu does not
// offer it for), BadInput with the message the user sees, or NoMemory.
struct PaletteOutcome {
    OpStatus status = OpStatus::Done;
    std::string_view message;
};

// loadpal, for 16- and 256-colour pictures: the file's first 16 or 256 entries
// (with their flags) replace the logical palette's when its version is 768
// and its number of colours is the picture's; the colour table and palette
// handle follow. The pixels keep their indices.
PaletteOutcome LoadPalette(TDib& dib, const std::string& path);

// savepal, for 16- and 256-colour pictures: the picture's logical palette.
PaletteOutcome SavePalette(const TDib& dib, const std::string& path);

// loadpal0, for pictures of every depth: a new picture of 4 bits (16-colour
// file) or 8 bits (256) with the file's colours, filled by Floyd–Steinberg or
// by the nearest colour (1-bit pixels black or white, palette pixels by
// their colour), replaces the picture.
PaletteOutcome ApplyPalette(TDib& dib, const std::string& path, bool floydSteinberg, const ProgressFn& progress = {});

} // namespace tapetra
