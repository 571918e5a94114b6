// "&Benutzte Farben zählen": how many colours a picture uses.
#pragma once

#include "raster/picture/tdib.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tapetra {

// The number of distinct colours among the pixels inside the selection (all
// pixels without one): for 24-bit pictures the distinct colour values, kept
// as one bit per possible colour (2 MB); for palette pictures the distinct
// palette indices, so two entries of the same colour count twice. 0 when the
// picture has no pixels, the mask does not fit it, or the bit set cannot be
// had. Large pictures are counted on all cores.
std::int64_t CountColors(const TDib& dib, const TDib* mask = nullptr);

// The answers of the menu command.
inline constexpr std::string_view kCountColorsCaption = "Benutzte Farben";
inline constexpr std::string_view kCountColorsFailed = "Die Anzahl der benutzten Farben konnte nicht ermittelt werden...";
// "Es werden N Farben im Bild benutzt." or "... in der aktuellen Auswahl benutzt.".
std::string CountColorsMessage(std::int64_t count, bool selection);

} // namespace tapetra
