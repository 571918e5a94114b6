/*
 * Turns the values of the geometry dialogs into catalogue calls by building each operation's text
 * and parsing it with ParseOperation, so every call passes the catalogue's checks just as typed
 * text would. The rotation, border, canvas, perspective and bulge choices each have their own
 * builder. The canvas helpers keep the offset fields centred, and PerspOutline computes the
 * preview outline from the same strength and direction that PerspCall sends.
 */
#include "geometry_choices.h"

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>

namespace tapetra {

namespace {

// The dialogs' controls keep their values in range, so the call always parses.
OpCall Call(const std::string& text)
{
    OpCall call;
    std::string error;
    // A parse failure means a value outside the dialog's range. It is thrown rather than returned,
    // so no caller receives an empty call.
    if (!ParseOperation(text, call, error))
        throw std::logic_error("dialog values out of range: " + error);
    return call;
}

} // namespace

std::string ValueText(double value)
{
    char buffer[32];
    // to_chars without a format writes the shortest text that reads back as the same double, so
    // 1.4 stays "1.4". to_string is used only if the conversion reports an error.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::to_string(value);
}

OpCall RotateCall(const RotateChoice& c)
{
    using A = RotateChoice::Angle;
    switch (c.angle) {
    // A quarter turn one way equals three quarter turns the other, so 270 to the right is RotLeft.
    case A::Grad90: return Call(c.right ? "RotRight" : "RotLeft");
    case A::Grad270: return Call(c.right ? "RotLeft" : "RotRight");
    case A::Grad180: return Call("Rot180");
    case A::Frei: break;
    }
    // For example, grad 45 with right gives "Rotate=45,right".
    return Call("Rotate=" + ValueText(c.grad) + (c.right ? ",right" : ",left"));
}

void SetBorderField(BorderChoice& c, BorderChoice::Field field, int value)
{
    // While symmetric, all four fields take the value, whichever field changed; at() checks the
    // field index.
    if (c.symmetric)
        c.sizes.fill(value);
    else
        c.sizes.at(static_cast<std::size_t>(field)) = value;
}

OpCall BorderCall(const BorderChoice& c)
{
    // The fields are stored Top, Bottom, Left, Right but sent in another order. Sizes {1, 2, 3, 4}
    // send "AddBorders=1,2,4,3".
    const auto& s = c.sizes;
    // AddBorders takes top, bottom, right, left.
    return Call("AddBorders=" + std::to_string(s[BorderChoice::Top]) + "," + std::to_string(s[BorderChoice::Bottom]) +
                "," + std::to_string(s[BorderChoice::Right]) + "," + std::to_string(s[BorderChoice::Left]));
}

CanvasChoice CanvasStart(int pictureWidth, int pictureHeight, bool centreH, bool centreV)
{
    CanvasChoice c;
    c.oldWidth = pictureWidth;
    c.oldHeight = pictureHeight;
    c.width = pictureWidth;
    c.height = pictureHeight;
    c.centreH = centreH;
    c.centreV = centreV;
    // The offsets start at 0 and are centred only for the checked boxes, so an unchanged size
    // gives 0.
    ApplyCanvasCentring(c);
    return c;
}

void ApplyCanvasCentring(CanvasChoice& c)
{
    // round(d / 2) with ties to even: nearbyint in the default rounding mode.
    if (c.centreH)
        c.left = static_cast<int>(std::nearbyint((c.width - c.oldWidth) / 2.0));
    // Growing from 320 to 325 gives 2.5, rounded to 2; growing to 327 gives 3.5, rounded to 4. A
    // smaller canvas gives negative offsets.
    if (c.centreV)
        c.top = static_cast<int>(std::nearbyint((c.height - c.oldHeight) / 2.0));
}

OpCall CanvasCall(const CanvasChoice& c)
{
    return Call("NewCanvas=" + std::to_string(c.width) + "," + std::to_string(c.height) + "," + std::to_string(c.left) +
                "," + std::to_string(c.top));
}

OpCall PerspCall(const PerspChoice& c)
{
    return Call("Perspektive=" + std::to_string(c.strength) + (c.perspective ? ",persp" : ",skew") +
                (c.horizontal ? ",h" : ",v"));
}

std::array<Point, 4> PerspOutline(const PerspChoice& c, int box)
{
    // e is the last pixel index, so the corners of the square lie at 0 and box - 1.
    const int e = box - 1;
    std::array<Point, 4> p{Point{0, 0}, Point{e, 0}, Point{e, e}, Point{0, e}}; // tl, tr, br, bl
    if (c.perspective) {
        // The compressed edge is shortened at each end.
        const int d = (box / 2) * std::abs(c.strength) / 100;
        // d is half the box scaled by the strength's percentage: box 57 and strength 50 give 28 *
        // 50 / 100 = 14. The sign of strength picks which edge shrinks.
        if (c.horizontal) {
            if (c.strength >= 0) { // right edge
                p[1].y += d;
                p[2].y -= d;
            } else { // left edge
                p[0].y += d;
                p[3].y -= d;
            }
        } else if (c.strength >= 0) { // bottom edge
            p[3].x += d;
            p[2].x -= d;
        } else { // top edge
            p[0].x += d;
            p[1].x -= d;
        }
        return p;
    }
    // Skew: two opposite edges shifted in opposite directions.
    const int s = box * c.strength / 200;
    if (c.horizontal) {
        p[0].x += s;
        p[1].x += s;
        p[2].x -= s;
        p[3].x -= s;
    } else {
        p[0].y += s;
        p[3].y += s;
        p[1].y -= s;
        p[2].y -= s;
    }
    return p;
}

OpCall WoelbenCall(const WoelbenChoice& c)
{
    // A strength at or below 0 is sent as 0.01. Strength 1.4 with Vertical gives "Woelben=1.4,v".
    const double k = c.strength <= 0 ? 0.01 : c.strength;
    const char* mode = c.mode == WoelbenChoice::Mode::Horizontal ? ",h"
                       : c.mode == WoelbenChoice::Mode::Vertical ? ",v"
                                                                 : ",both";
    return Call("Woelben=" + ValueText(k) + mode);
}

} // namespace tapetra
