// Helpers for the painting tools' tests: an editor on a small picture with
// the brush options set as a user sets them, strokes, and the picture's
// pixels as text rows.
#pragma once

#include "editor_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tapetra::test {

struct BrushFixture : EditorFixture {
    using EditorFixture::EditorFixture;

    // Sets option controls by name, as "set NAME=VALUE" does.
    void set(std::initializer_list<std::pair<const char*, const char*>> values)
    {
        for (const auto& [name, value] : values) {
            std::string error;
            ASSERT_TRUE(shell.SetControl(name, value, &error)) << error;
        }
    }
    // A click: press and release at the same point.
    void click(int x, int y, MouseButton b = MouseButton::Left, int shift = 0)
    {
        press(x, y, b, shift);
        release(x, y, b, shift);
    }
    // A stroke through the points: press at the first, a move to each
    // other, release at the last.
    void stroke(std::initializer_list<Point> points, MouseButton b = MouseButton::Left)
    {
        const Point* p = points.begin();
        press(p->x, p->y, b);
        for (++p; p != points.end(); ++p)
            move(p->x, p->y);
        const Point last = *(points.end() - 1);
        release(last.x, last.y, b);
    }
    std::uint32_t at(int x, int y) const { return getpixel(frame.Dib, x, y); }
};

// Rows of the picture: '#' where the pixel's value is `value`, '.' elsewhere.
inline std::vector<std::string> RowsOf(const TDib& dib, std::uint32_t value)
{
    std::vector<std::string> rows;
    for (int y = 0; y < DibHeight(dib); ++y) {
        std::string r;
        for (int x = 0; x < DibWidth(dib); ++x)
            r += getpixel(dib, x, y) == value ? '#' : '.';
        rows.push_back(r);
    }
    return rows;
}

// Rows of w x h with '#' inside the inclusive box x0..x1 x y0..y1.
inline std::vector<std::string> BoxRows(int w, int h, int x0, int y0, int x1, int y1)
{
    std::vector<std::string> rows(static_cast<std::size_t>(h), std::string(static_cast<std::size_t>(w), '.'));
    for (int y = std::max(0, y0); y <= std::min(h - 1, y1); ++y)
        for (int x = std::max(0, x0); x <= std::min(w - 1, x1); ++x)
            rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = '#';
    return rows;
}

// The picture's pixel bytes, to compare whole pictures.
inline std::vector<std::uint8_t> PixelBytes(const TDib& dib)
{
    return std::vector<std::uint8_t>(dib.Bits, dib.Bits + DibImageSize(dib));
}

inline TDib Solid(int w, int h, int bits, std::uint32_t value)
{
    return MakePicture(w, h, bits, [value](int, int) { return value; });
}

} // namespace tapetra::test
