// Helpers of the line, shape, fill and text tool tests: drags, and pictures
// as rows of text.
#pragma once

#include "editor_fixture.h"

#include <string>
#include <vector>

namespace tapetra::test {

inline void DragTo(EditorFixture& e, Point from, Point to, MouseButton b = MouseButton::Left)
{
    e.press(from.x, from.y, b);
    e.move((from.x + to.x) / 2, (from.y + to.y) / 2);
    e.move(to.x, to.y);
    e.release(to.x, to.y, b);
}

// The picture as text: '#' where the pixel has `value`, '.' elsewhere.
inline std::vector<std::string> Where(const TDib& dib, std::uint32_t value)
{
    std::vector<std::string> rows;
    for (int y = 0; y < DibHeight(dib); ++y) {
        std::string s;
        for (int x = 0; x < DibWidth(dib); ++x)
            s += getpixel(dib, x, y) == value ? '#' : '.';
        rows.push_back(s);
    }
    return rows;
}

// The same for a picture drawn by a plain function on a white copy.
template <typename Draw>
std::vector<std::string> Expected(int w, int h, std::uint32_t value, Draw draw)
{
    TDib dib = WhitePage(w, h);
    draw(dib);
    return Where(dib, value);
}

} // namespace tapetra::test
