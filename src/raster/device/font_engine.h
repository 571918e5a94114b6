// Text rendering for the software device: the system's sans-serif face found
// through fontconfig, rasterised by FreeType into coverage bitmaps.
#pragma once

#include "device.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tapetra {

struct TextBitmap {
    int width = 0;  // sum of the glyph advances
    int height = 0; // character cell height
    std::vector<std::uint8_t> coverage; // width * height, 0 = none, 255 = full
};

// Measures and renders text for a font request whose height is non-zero
// (positive: cell height, negative: em size). Thread-safe. When no font can
// be loaded, extents are estimated and nothing is drawn.
Size MeasureText(const Font& font, const std::string& utf8);
TextBitmap RenderText(const Font& font, const std::string& utf8);

// Decodes UTF-8 into code points; invalid bytes become U+FFFD.
std::vector<char32_t> DecodeUtf8(const std::string& utf8);
// One code point as UTF-8.
std::string EncodeUtf8(char32_t c);

} // namespace tapetra
