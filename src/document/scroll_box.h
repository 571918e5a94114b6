// The scroll box around the editor's paint box, as plain values: its outer
// and client size, the paint box's size (the scroll range) and the scroll
// position. The window shows these values with its scroll bars and reports
// the user's scrolling and resizing back; the scripts set them directly.
#pragma once

#include "zoom.h"

#include "raster/device/drawdib.h"

#include <algorithm>

namespace tapetra {

struct ScrollBox {
    int width = 800, height = 600;             // the whole box (ScrollBox1.Width, .Height)
    int clientWidth = 800, clientHeight = 600; // what shows of the paint box
    int rangeX = 0, rangeY = 0;                // the paint box's size
    int posX = 0, posY = 0;                    // scroll positions

    // Largest position each scroll bar takes: what can be shown.
    int MaxX() const { return std::max(0, rangeX - clientWidth); }
    int MaxY() const { return std::max(0, rangeY - clientHeight); }
    // Sets a position as the scroll box does: limited to what can be shown.
    void SetPosX(int x) { posX = std::clamp(x, 0, MaxX()); }
    void SetPosY(int y) { posY = std::clamp(y, 0, MaxY()); }
    // A target limited first to 0 … range − 1, as the zoom and hand tools
    // limit it, then set.
    void ScrollToTarget(int x, int y)
    {
        SetPosX(std::clamp(x, 0, std::max(0, rangeX - 1)));
        SetPosY(std::clamp(y, 0, std::max(0, rangeY - 1)));
    }
    // New content size; the positions keep within what can be shown.
    void SetRange(int w, int h)
    {
        rangeX = std::max(0, w);
        rangeY = std::max(0, h);
        SetPosX(posX);
        SetPosY(posY);
    }
    void SetSize(int outerW, int outerH, int clientW, int clientH)
    {
        width = std::max(0, outerW);
        height = std::max(0, outerH);
        clientWidth = std::max(0, clientW);
        clientHeight = std::max(0, clientH);
        SetPosX(posX);
        SetPosY(posY);
    }
};

// PaintBox1Paint's rectangle for a picture of dibHeight rows at zoom z with
// the scroll box in `box`: the visible part of the paint box widened to whole
// zoomed pixels (destination in paint-box coordinates) and the picture part
// drawn into it, its row counted from the bottom as DrawDib takes it.
DrawRect VisiblePictureRect(const ScrollBox& box, Zoom z, int dibHeight);

} // namespace tapetra
