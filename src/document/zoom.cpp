/*
 * Steps through the 31 zoom levels and converts a zoom to and from its ZoomBox index and its "N:D"
 * text.
 */
#include "zoom.h"

#include <charconv>

namespace tapetra {

Zoom ZoomedIn(Zoom z)
{
    // Zooming in first shrinks den and then grows num, so 1:2 → 1:1 → 2:1.
    if (z.den > 1)
        --z.den;
    else if (z.num < kMaxZoom)
        ++z.num;
    return z;
}

Zoom ZoomedOut(Zoom z)
{
    if (z.num > 1)
        --z.num;
    else if (z.den < kMaxZoom)
        ++z.den;
    return z;
}

bool IsZoomLevel(Zoom z)
{
    const bool inRange = z.num >= 1 && z.num <= kMaxZoom && z.den >= 1 && z.den <= kMaxZoom;
    return inRange && (z.num == 1 || z.den == 1);
}

int ZoomBoxIndex(Zoom z)
{
    // Worked values: 16:1 → 0, 2:1 → 14, 1:1 → 15, 1:2 → 16, 1:16 → 30.
    if (z.num >= 2)
        return 16 - z.num;
    if (z.den >= 2)
        return z.den + 14;
    return 15;
}

Zoom ZoomFromIndex(int index)
{
    if (index < 0 || index >= kZoomBoxCount)
        return {};
    // Index 15 gives {1, 1}; index 20 gives {1, 6}; index 3 gives {13, 1}.
    return {index < 16 ? 16 - index : 1, index >= 15 ? index - 14 : 1};
}

std::string ZoomText(Zoom z) { return std::to_string(z.num) + ":" + std::to_string(z.den); }

bool ParseZoom(const std::string& text, Zoom& z)
{
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos)
        return false;
    Zoom read;
    const char* begin = text.data();
    const char* end = begin + text.size();
    auto [p1, e1] = std::from_chars(begin, begin + colon, read.num);
    auto [p2, e2] = std::from_chars(begin + colon + 1, end, read.den);
    // Each number must use up its whole side of the colon, so "2:1x" fails because p2 stops before
    // end. On any failure z is left unchanged.
    if (e1 != std::errc() || p1 != begin + colon || e2 != std::errc() || p2 != end || !IsZoomLevel(read))
        return false;
    z = read;
    return true;
}

} // namespace tapetra
