// The controls of the five effect dialogs as plain values and the catalogue
// call each answers with. The shadow and button dialogs pick their colour
// from a list whose first two entries are the document's colours.
#pragma once

#include "operations/operation_catalogue.h"

#include <array>
#include <string_view>

namespace tapetra {

// ColorBox: "Vordergrundfarbe", "Hintergrundfarbe", "Schwarz", "Weiß", "Rot", "Grün", "Blau".
inline constexpr std::array<std::string_view, 7> kEffectColourEntries{
    "Vordergrundfarbe", "Hintergrundfarbe", "Schwarz", "Weiß", "Rot", "Grün", "Blau"};
inline constexpr int kBackgroundEntry = 1; // selected each time the dialog opens

// The colour of a ColorBox entry; `foreground` and `background` are the
// document's colours as shown (red, green, blue). Palette pictures take the
// nearest entry of their palette when the operation runs.
COLORREF EffectColour(int entry, COLORREF foreground, COLORREF background);

// TShadowForm "Schatten hinzufügen".
struct ShadowChoice {
    int colourEntry = kBackgroundEntry;
    int trans = 10; // TransEd 0 … 100, only for more than 8 bits
    int blur = 10;  // BlurEd 0 … 100, only for more than 8 bits
    int horz = 5;   // HorzEd -100 … 100
    int vert = 5;   // VertEd -100 … 100
};
OpCall ShadowCall(const ShadowChoice& choice, COLORREF foreground, COLORREF background);

// TButtonForm "Druckknopf erstellen".
struct ButtonChoice {
    int colourEntry = kBackgroundEntry;
    int trans = 10;    // TransED 0 … 100
    int width = 10;    // BreitEd 0 … 100
    bool solid = true; // SolidCheck "Feste Umrandung"; else TransCheck "Transparente Umrandung"
};
OpCall ButtonCall(const ButtonChoice& choice, COLORREF foreground, COLORREF background);

// TMosaikForm "Mosaik Effekt...": BreitEd, HochEd 1 … 100.
OpCall MosaikCall(int width, int height);
// TNoiseForm "Störungen hinzufügen": StarkEd 1 … 256, WahrEd 1 … 100.
OpCall NoiseCall(int strength, int percent);
// TDelNoiseForm "Störungen entfernen": GrenzEd 1 … 255.
OpCall DelNoiseCall(int threshold);

} // namespace tapetra
