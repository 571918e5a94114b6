// The controls of the geometry dialogs of the "B&ild" menu as plain values,
// and how each dialog turns them into its catalogue operation: the rotation
// dialog chooses among the quarter turns and the free angle, the border
// dialog keeps its four fields equal while "Sym&metrisch" is checked, the
// canvas dialog centres the picture, the deformation dialogs draw the new
// outline. The Qt dialogs hold these values; tests check the mapping here.
#pragma once

#include "operations/operation_catalogue.h"
#include "raster/device/device.h"

#include <array>
#include <optional>

namespace tapetra {

// TRotateForm "Bild rotieren...".
struct RotateChoice {
    enum class Angle { Grad90, Grad180, Grad270, Frei };
    bool right = false;        // RotRightCheck "Rechts"; else RotLeftCheck "Links"
    Angle angle = Angle::Frei; // Grad90Check … FreiGradCheck "Frei:"
    double grad = 45.0;        // GradEdit, 0.01 … 359.99
    bool interpolate = false;  // InterpolCheck; the free turn samples the nearest pixel in every case
};
// 90 "Links" and 270 "Rechts": RotLeft; 90 "Rechts" and 270 "Links":
// RotRight; 180: Rot180; "Frei:": Rotate with the angle and the direction.
OpCall RotateCall(const RotateChoice& choice);

// TAddBForm "Rand hinzufügen".
struct BorderChoice {
    enum Field { Top, Bottom, Left, Right };
    bool symmetric = false; // SymCheck "Sym&metrisch"
    std::array<int, 4> sizes{0, 0, 0, 0}; // TopEdit, BottomEdit, LeftEdit, RightEdit, 0 … 16000
};
// A field changed; while "Sym&metrisch" is checked the other three follow it.
void SetBorderField(BorderChoice& choice, BorderChoice::Field field, int value);
// AddBorders with the four sizes (all four 0: the handler then only merges a
// floating selection).
OpCall BorderCall(const BorderChoice& choice);

// TCanvasSForm "Leinwandgröße ändern".
struct CanvasChoice {
    int oldWidth = 0, oldHeight = 0; // OldBreitLabel, OldHochLabel
    int width = 320, height = 200;   // BreitEdit 320 … 32767, HochEdit 200 … 32767
    bool centreH = true, centreV = true; // ZentHCheck, ZentVCheck
    int left = 0, top = 0;           // LeftEdit, TopEdit, -16000 … 16000
};
// The size fields preset to the picture's, with the centring applied (as
// the dialog is activated).
CanvasChoice CanvasStart(int pictureWidth, int pictureHeight, bool centreH, bool centreV);
// While a centring box is checked, "Links:" / "Oben:" become
// round((new − old) / 2), ties to even.
void ApplyCanvasCentring(CanvasChoice& choice);
OpCall CanvasCall(const CanvasChoice& choice);

// TPerspForm "Perspektive/Schrägstellen".
struct PerspChoice {
    int strength = 50;        // StarkEd2, -100 … 100
    bool horizontal = true;   // HorzCheck; else VertCheck
    bool perspective = true;  // PerspCheck; else SkewCheck
};
OpCall PerspCall(const PerspChoice& choice);
// The corners of the new outline in the preview box of `box` pixels
// (PaintBox1, 57): top-left, top-right, bottom-right, bottom-left.
std::array<Point, 4> PerspOutline(const PerspChoice& choice, int box);

// TWoelbenForm "Wölben".
struct WoelbenChoice {
    enum class Mode { Both, Horizontal, Vertical }; // BothCheck "Normal", HorzCheck, VertCheck
    double strength = 1.4; // StarkED2, 0.01 … 10.0; 0 counts as 0.01
    Mode mode = Mode::Both;
};
OpCall WoelbenCall(const WoelbenChoice& choice);

// A number as the catalogue's values write it: the shortest text that reads back as `value`.
std::string ValueText(double value);

} // namespace tapetra
