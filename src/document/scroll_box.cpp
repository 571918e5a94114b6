/*
 * Turns the scroll position and client size into the zoom-aligned rectangle PaintBox1Paint draws,
 * with the matching source rows counted from the bottom.
 */
#include "scroll_box.h"

namespace tapetra {

namespace {

// Rounds w up to a multiple of z: RoundedUp(10, 4) is 12.
int RoundedUp(int w, int z) { return w % z > 0 ? w + z - w % z : w; }

} // namespace

DrawRect VisiblePictureRect(const ScrollBox& box, Zoom z, int dibHeight)
{
    const int h = box.posX, v = box.posY;
    DrawRect r;
    r.x = h / z.num * z.num;
    r.y = v / z.num * z.num;
    r.destWidth = RoundedUp(box.clientWidth + h % z.num, z.num);
    r.destHeight = RoundedUp(box.clientHeight + v % z.num, z.num);
    r.srcX = r.x * z.den / z.num;
    const int sy = r.y * z.den / z.num;
    r.srcWidth = r.destWidth * z.den / z.num;
    r.srcHeight = r.destHeight * z.den / z.num;
    r.srcY = dibHeight - r.srcHeight - sy;
    return r;
}

} // namespace tapetra
