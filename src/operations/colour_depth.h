// Raising and lowering a picture's colour depth ("Farbtiefe &vergrößern",
// "Farbtiefe ver&kleinern", "&X Farben (4 Bit/8 Bit)..."). Each conversion
// builds a new picture of the same size, fills it and only then puts it in
// the old one's place: when the new picture cannot be made, the old one
// stays as it was (NoMemory). The selection plays no part.
//
// Progress: 0 at the start and at the end; row * 100 / (height - 1) while
// the pixels are converted.
#pragma once

#include "op_status.h"

#include "raster/base/progress.h"
#include "raster/picture/tdib.h"

#include <cstdint>
#include <utility>

namespace tapetra {

// Whether the editor's menus offer the change from a picture of `from` bits
// to `to` bits: raising 1 -> 4, 8, 24; 4 -> 8, 24; 8 -> 24; lowering to 1
// from 4, 8, 24; to 4 from 8, 24; to 8 from 24; and the free number of
// colours (to = 0) from 8 and 24.
bool DepthUpOffered(int from, int to);
bool DepthDownOffered(int from, int to);

// DepthUpTo(n), n = 4, 8 or 24. A 1-bit picture's pixel 0 is black and any
// other value white, whatever its palette. New palette entries that the
// source has no colour for get random colours (each channel 0 … 255 with its
// two low bits cleared), drawn from a generator seeded with `seed`: palette
// entries in ascending order, red, green, blue each. 4 -> 8 keeps entries
// 0 … 15 and every index; 1 -> 4 and 1 -> 8 put black at 0 and white at the
// last entry; 4, 8 -> 24 take each pixel's palette colour. NotApplicable
// for a change the menu does not offer.
OpStatus DepthUpTo(TDib& dib, int n, std::uint32_t seed, const ProgressFn& progress = {});

// How pixels are mapped to the new palette.
enum class DepthMethod {
    Nearest,        // "Am besten &passenste Farbe"
    Ordered,        // "&Dithering für Standart-Palette": 8 bits with the standard palette only
    FloydSteinberg, // "&Floyd-Steinberg Fehlerverteilung"
};

// The settings of the two dialogs. For depth 1 the palette and the Windows
// colours play no part; with the standard palette neither do the Windows
// colours.
struct DepthDownSettings {
    int depth = 8;           // 1, 4, 8, or 0 for the free number of colours
    DepthMethod method = DepthMethod::FloydSteinberg;
    bool optimized = true;   // "&Optimierte Palette", else "&Standart-Palette" (always optimised for 0)
    bool windowsColours = true; // "&Windows Farben einbinden": 8-bit targets from 24 bits only
    int colours = 64;        // depth 0: the number of colours k
};

// The range of "Anzahl der Farben:" for a picture of `bits` bits: 2 … 16 for
// 8-bit pictures (the Windows colours are then not offered), else 22 … 256
// with the Windows colours and 2 … 256 without.
std::pair<int, int> FreeColoursRange(int bits, bool windowsColours);

// DepthDownTo with the dialog's settings. The free number of colours k gives
// 8 bits when k > 16, else 4. Palettes: the optimised palette of the picture
// (optimized_palette.h; shift 5 for 4 bits, 4 for 8 bits), its first colour
// in the entries it leaves free; with the Windows colours the 20 system
// colours of the standard 256-colour palette at 0 … 9 and 246 … 255, the
// k - 20 optimised colours from 10 on and black between; or the standard
// 16- or 256-colour palette. 1-bit targets get black and white, by
// Floyd–Steinberg or by brightness (dither.h). NotApplicable for a change
// the menu does not offer; BadInput for ordered dithering other than to
// 8 bits with the standard palette, or k outside FreeColoursRange.
OpStatus DepthDownTo(TDib& dib, const DepthDownSettings& settings, const ProgressFn& progress = {});

} // namespace tapetra
