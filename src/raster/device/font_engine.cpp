/*
 * Turns UTF-8 text into code points and draws it with FreeType, using faces that fontconfig picks.
 * A process-wide FontLibrary owns the FreeType library and caches one face per name, bold and
 * italic combination. MeasureText and RenderText hold its mutex for the whole call, because each
 * call resizes the shared cached face before using it. RenderText makes two passes over the text:
 * the first sums the glyph advances to size the coverage bitmap, and the second renders each glyph
 * at the pen position relative to a baseline.
 */
#include "font_engine.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <map>
#include <mutex>
#include <tuple>

namespace tapetra {

// The lead byte sets how many continuation bytes follow. For C3 A9, C3 gives one extra byte and
// keeps 0x03 (mask 0x1F); 0x03 << 6 | 0x29 = U+00E9. A lead byte that fits no pattern, or a
// sequence that would run past the end, becomes one U+FFFD and the decoder moves on by a single
// byte.
std::vector<char32_t> DecodeUtf8(const std::string& utf8)
{
    std::vector<char32_t> out;
    out.reserve(utf8.size());
    const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
    const std::size_t n = utf8.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned c = s[i];
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= n) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // Payload bits of the lead byte: 0x1F for two-byte, 0x0F for three-byte and 0x07 for
        // four-byte sequences.
        char32_t cp = extra == 0 ? c : (c & (0x3Fu >> extra));
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const unsigned cc = s[i + static_cast<std::size_t>(k)];
            if ((cc & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Only the lead byte is replaced. Its stray continuation bytes then fit no lead pattern,
        // so each of them becomes U+FFFD on later passes.
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

// The length follows from the value. U+20AC gives E2, then 0x80 | 0x02 = 82, then 0x80 | 0x2C =
// AC.
std::string EncodeUtf8(char32_t c)
{
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (c >> 18));
        s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

namespace {

class FontLibrary {
public:
    // A function-local static, built on first use. Callers must lock `mutex` before calling
    // face().
    static FontLibrary& instance()
    {
        static FontLibrary lib;
        return lib;
    }
    std::mutex mutex;

    // The face for a request, sized; nullptr when no font is available.
    FT_Face face(const Font& font)
    {
        if (!library_)
            return nullptr;
        const auto key = std::make_tuple(font.face, font.bold, font.italic);
        auto it = faces_.find(key);
        if (it == faces_.end())
            it = faces_.emplace(key, open(font)).first;
        FT_Face f = it->second;
        if (!f)
            return nullptr;
        FT_Size_RequestRec req{};
        req.type = font.height > 0 ? FT_SIZE_REQUEST_TYPE_CELL : FT_SIZE_REQUEST_TYPE_NOMINAL;
        req.height = static_cast<FT_Long>(std::abs(font.height)) * 64;
        if (FT_Request_Size(f, &req) != 0)
            return nullptr;
        return f;
    }

private:
    FontLibrary()
    {
        // A failed init leaves library_ null, so face() returns nullptr and callers fall back to
        // estimates.
        if (FT_Init_FreeType(&library_) != 0)
            library_ = nullptr;
    }
    ~FontLibrary()
    {
        for (auto& [key, f] : faces_)
            if (f)
                FT_Done_Face(f);
        if (library_)
            FT_Done_FreeType(library_);
    }

    // Builds a fontconfig name such as "sans-serif:weight=bold:slant=italic", applies the
    // configured and default substitutions, and opens the best match's file at its index within a
    // collection. Returns nullptr if nothing matches or FreeType cannot open the file.
    FT_Face open(const Font& font)
    {
        const std::string pattern = (font.face.empty() ? std::string("sans-serif") : font.face) +
                                    (font.bold ? ":weight=bold" : "") + (font.italic ? ":slant=italic" : "");
        FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
        if (!pat)
            return nullptr;
        FcConfigSubstitute(nullptr, pat, FcMatchPattern);
        FcDefaultSubstitute(pat);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(nullptr, pat, &result);
        FcPatternDestroy(pat);
        FT_Face f = nullptr;
        if (match) {
            FcChar8* file = nullptr;
            int index = 0;
            if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
                FcPatternGetInteger(match, FC_INDEX, 0, &index);
                if (FT_New_Face(library_, reinterpret_cast<const char*>(file), index, &f) != 0)
                    f = nullptr;
            }
            FcPatternDestroy(match);
        }
        return f;
    }

    FT_Library library_ = nullptr;
    std::map<std::tuple<std::string, bool, bool>, FT_Face> faces_;
};

int cellHeightOf(FT_Face f, const Font& font)
{
    if (font.height > 0)
        return font.height;
    const auto& m = f->size->metrics;
    return static_cast<int>((m.ascender - m.descender + 32) >> 6);
}

} // namespace

Size MeasureText(const Font& font, const std::string& utf8)
{
    FontLibrary& lib = FontLibrary::instance();
    std::lock_guard lock(lib.mutex);
    const auto text = DecodeUtf8(utf8);
    FT_Face f = lib.face(font);
    // Fallback estimate of half the height per code point: 10 characters at height -12 give 60 x
    // 12.
    if (!f) {
        const int h = std::abs(font.height);
        return {static_cast<int>(text.size()) * h / 2, h};
    }
    int width = 0;
    // Characters that fail to load add no width. The same rule in RenderText keeps its two passes
    // in step.
    for (const char32_t c : text)
        if (FT_Load_Char(f, c, FT_LOAD_DEFAULT) == 0)
            width += static_cast<int>((f->glyph->advance.x + 32) >> 6);
    return {width, cellHeightOf(f, font)};
}

TextBitmap RenderText(const Font& font, const std::string& utf8)
{
    FontLibrary& lib = FontLibrary::instance();
    std::lock_guard lock(lib.mutex);
    TextBitmap out;
    const auto text = DecodeUtf8(utf8);
    FT_Face f = lib.face(font);
    if (!f)
        return out;
    // First pass: advances, to size the bitmap.
    int width = 0;
    for (const char32_t c : text)
        if (FT_Load_Char(f, c, FT_LOAD_DEFAULT) == 0)
            width += static_cast<int>((f->glyph->advance.x + 32) >> 6);
    out.width = width;
    out.height = cellHeightOf(f, font);
    out.coverage.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height), 0);
    // Baseline: the ascent, scaled so that ascent + descent fill the cell.
    const auto& m = f->size->metrics;
    const long asc = m.ascender, desc = -m.descender;
    // Example: ascender 12 and descender 4 (in any one unit) in a 20-pixel cell give (240 + 8) /
    // 16 = 15.
    const int baseline =
        asc + desc > 0 ? static_cast<int>((asc * out.height + (asc + desc) / 2) / (asc + desc)) : out.height;
    int penX = 0;
    for (const char32_t c : text) {
        if (FT_Load_Char(f, c, FT_LOAD_RENDER) != 0)
            continue;
        const FT_GlyphSlot g = f->glyph;
        const FT_Bitmap& bm = g->bitmap;
        const int ox = penX + g->bitmap_left;
        const int oy = baseline - g->bitmap_top;
        for (unsigned row = 0; row < bm.rows; ++row) {
            const int y = oy + static_cast<int>(row);
            if (y < 0 || y >= out.height)
                continue;
            const unsigned char* src = bm.buffer + static_cast<std::ptrdiff_t>(row) * bm.pitch;
            for (unsigned col = 0; col < bm.width; ++col) {
                const int x = ox + static_cast<int>(col);
                // Glyph pixels that fall outside the bitmap are clipped rather than growing it.
                if (x < 0 || x >= out.width)
                    continue;
                std::uint8_t v = 0;
                if (bm.pixel_mode == FT_PIXEL_MODE_MONO)
                    v = (src[col >> 3] & (0x80 >> (col & 7))) ? 255 : 0;
                else
                    v = src[col];
                auto& dst = out.coverage[static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width) +
                                         static_cast<std::size_t>(x)];
                // The maximum keeps overlapping glyph edges from adding past 255.
                dst = std::max(dst, v);
            }
        }
        penX += static_cast<int>((g->advance.x + 32) >> 6);
    }
    return out;
}

} // namespace tapetra
