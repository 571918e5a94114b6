// MatchPatternDib: the fill pattern in the document picture's bit depth and
// colours, so that the flood fill can copy its pixels straight in.
#pragma once

#include "raster/picture/tdib.h"

namespace tapetra {

// Two 24-bit pictures: a copy of the pattern. Otherwise a picture of the
// pattern's size with the document's depth and colour table: palette
// documents take the nearest entry of their palette to each pattern colour,
// 24-bit documents the colour itself. Holds no picture when memory is short.
TDib MatchPatternDib(const TDib& document, const TDib& pattern);

} // namespace tapetra
