/*
 * Builds the catalogue calls of the effect dialogs by writing each dialog's values as an operation
 * text "Name=a,b,…" and parsing it back with ParseOperation, so every call passes the catalogue's
 * own range checks. Colours enter the text as three decimal components, after EffectColour has
 * turned a ColorBox entry into a colour.
 */
#include "effect_choices.h"

#include <stdexcept>
#include <string>

namespace tapetra {

namespace {

// A text the parser rejects means the values lie outside the catalogue's ranges; this throws
// logic_error rather than returning an empty call.
OpCall Call(const std::string& text)
{
    OpCall call;
    std::string error;
    if (!ParseOperation(text, call, error))
        throw std::logic_error("dialog values out of range: " + error);
    return call;
}

// Red, green and blue as decimals joined by commas, e.g. RGB(255, 0, 0) gives "255,0,0".
std::string Rgb(COLORREF c)
{
    return std::to_string(GetRValue(c)) + "," + std::to_string(GetGValue(c)) + "," + std::to_string(GetBValue(c));
}

} // namespace

COLORREF EffectColour(int entry, COLORREF foreground, COLORREF background)
{
    switch (entry) {
    case 0: return foreground;
    case 1: return background;
    case 2: return RGB(0, 0, 0);
    case 3: return RGB(255, 255, 255);
    case 4: return RGB(255, 0, 0);
    case 5: return RGB(0, 255, 0);
    case 6: return RGB(0, 0, 255);
    // Any entry outside 0 … 6 takes the background colour, the same as entry 1.
    default: return background;
    }
}

OpCall ShadowCall(const ShadowChoice& c, COLORREF foreground, COLORREF background)
{
    // The text's order is horz, vert, trans, blur, colour, which is not the struct's order; the
    // defaults with a white background give "DrawShadow=5,5,10,10,255,255,255".
    return Call("DrawShadow=" + std::to_string(c.horz) + "," + std::to_string(c.vert) + "," + std::to_string(c.trans) +
                "," + std::to_string(c.blur) + "," + Rgb(EffectColour(c.colourEntry, foreground, background)));
}

OpCall ButtonCall(const ButtonChoice& c, COLORREF foreground, COLORREF background)
{
    // Width comes before transparency, and `solid` becomes the word "solid" or "fade"; the
    // defaults give "Buttonize=10,10,solid," followed by the colour.
    return Call("Buttonize=" + std::to_string(c.width) + "," + std::to_string(c.trans) +
                (c.solid ? ",solid," : ",fade,") + Rgb(EffectColour(c.colourEntry, foreground, background)));
}

OpCall MosaikCall(int width, int height)
{
    return Call("MosaikEffekt=" + std::to_string(width) + "," + std::to_string(height));
}

OpCall NoiseCall(int strength, int percent)
{
    return Call("AddNoise=" + std::to_string(strength) + "," + std::to_string(percent));
}

OpCall DelNoiseCall(int threshold) { return Call("DelNoise=" + std::to_string(threshold)); }

} // namespace tapetra
