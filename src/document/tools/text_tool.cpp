/*
 * Turns a text from the host's dialog into a floating selection. RenderTextMask measures each line
 * with the font engine and sets mask bits for its glyphs. PlaceText builds a picture of the same
 * size, fills the set pixels with the foreground colour and hands picture and mask to InitDraging.
 * Press runs these steps in order: ask, render, save undo, drop any current selection, place.
 */
#include "text_tool.h"

#include "document/document_frame.h"
#include "document/floating_selection.h"
#include "document/pixel_row.h"
#include "document/selection_mask.h"
#include "operations/operation.h"
#include "raster/base/user_messages.h"
#include "raster/device/font_engine.h"
#include "raster/picture/rastra.h"

#include <algorithm>

namespace tapetra {

namespace {

void NoMemory() { ShowMessage(std::string(kEditorNoMemoryText), {}, MsgIcon::Error); }

Font FontOf(const TextFont& f)
{
    Font font;
    // Heights below 1 are raised to 1 before negation, so the font never gets a zero size.
    font.height = -std::max(1, f.pixelHeight); // the em height
    font.face = f.family;
    font.bold = f.bold;
    font.italic = f.italic;
    return font;
}

} // namespace

TextMask RenderTextMask(const TextChoice& text)
{
    const Font font = FontOf(text.font);
    std::vector<Size> sizes;
    int w = 0, h = 0;
    for (const std::string& line : text.lines) {
        sizes.push_back(MeasureText(font, line));
        w = std::max(w, sizes.back().cx);
        h += sizes.back().cy;
    }
    TextMask out;
    if (w <= 0 || h <= 0) {
        out.empty = true;
        return out;
    }
    newdib(out.mask, w, h, 1, nullptr, 0);
    // Here empty stays false, so PlaceText takes a mask without pixels as short memory.
    if (!out.mask.Bits)
        return out;
    int y = 0;
    for (std::size_t k = 0; k < text.lines.size(); ++k) {
        const int lineW = sizes[k].cx;
        // Example: in a 50-wide mask a 30-wide line starts at x 20 when right-aligned, at 10 when
        // centred, else at 0.
        const int x = text.align == TextAlign::Right ? w - lineW : text.align == TextAlign::Center ? (w - lineW) / 2 : 0;
        const TextBitmap glyphs = RenderText(font, text.lines[k]);
        // Glyph bitmaps larger than the space left in the mask are clipped, so writes stay inside
        // it.
        const int rows = std::min(glyphs.height, h - y), cols = std::min(glyphs.width, w - x);
        for (int j = 0; j < rows; ++j) {
            std::uint8_t* dst = DibRow(out.mask, y + j);
            // Coverage holds one byte per pixel, with rows glyphs.width bytes apart.
            const std::uint8_t* src = glyphs.coverage.data() + static_cast<std::size_t>(j) * glyphs.width;
            for (int i = 0; i < cols; ++i)
                if (src[i] >= 128)
                    pixel_row::SetBit(dst, x + i, true);
        }
        // Each line advances by its measured height, not by its rendered bitmap height.
        y += sizes[k].cy;
    }
    return out;
}

bool PlaceText(TMDIChild& frame, TextMask m)
{
    if (m.empty)
        return false;
    if (!m.mask.Bits) {
        NoMemory();
        return false;
    }
    const int w = DibWidth(m.mask), h = DibHeight(m.mask), bits = DibBitCount(frame.Dib);
    const int colours = DibColors(frame.Dib);
    TDib picture;
    // The picture takes the document's depth and its colour table of up to 256 entries, so the
    // colour value written below is read the same way as in the document.
    newdib(picture, w, h, bits, frame.Dib.Info, colours <= 256 ? colours : 0);
    if (!picture.Bits) {
        NoMemory();
        return false;
    }
    // The text's pixels in the foreground colour; the mask hides the rest.
    const auto colour = static_cast<std::uint32_t>(frame.col1);
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* set = DibRow(m.mask, y);
        std::uint8_t* dst = DibRow(picture, y);
        for (int x = 0; x < w; ++x)
            if (pixel_row::Bit(set, x))
                pixel_row::Put(dst, x, bits, colour);
    }
    // The picture and mask are moved into the floating selection; when this fails nothing is
    // repainted.
    if (!InitDraging(frame, std::move(picture), std::move(m.mask), true, false, kDragPlace, true))
        return false;
    frame.PaintBox1Paint();
    return true;
}

void TextTool::Press(TMDIChild& frame, const MouseInput&)
{
    if (!frame.Dib.Bits)
        return;
    // A cancelled dialog gives no value and leaves the document untouched.
    const std::optional<TextChoice> text = frame.Host().AskText();
    if (!text)
        return;
    // An empty text places nothing: no undo step, the selection stays.
    TextMask mask = RenderTextMask(*text);
    if (mask.empty)
        return;
    frame.SaveForUndo();
    // FinishDraging is called and the old mask cleared before the text becomes the new floating
    // selection.
    if (frame.HasSelection) {
        frame.FinishDraging();
        FillMaskBytes(frame.SelDib, false);
        frame.HasSelection = false;
    }
    PlaceText(frame, std::move(mask));
}

} // namespace tapetra
