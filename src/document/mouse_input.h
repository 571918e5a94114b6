// A mouse event as the document frame receives it from the window: the
// button, the modifier keys and the paint-box point.
#pragma once

#include "raster/device/device.h"

namespace tapetra {

enum class MouseButton { Left, Right, Middle, None };

// Modifier keys as the frame keeps them in ShiftState.
inline constexpr int kShiftKey = 1;
inline constexpr int kAltKey = 2;
inline constexpr int kCtrlKey = 4;

struct MouseInput {
    MouseButton button = MouseButton::None; // the button pressed or released; None for moves
    int shift = 0;                          // kShiftKey | kAltKey | kCtrlKey
    int x = 0, y = 0;                       // paint-box point
    Point At() const { return {x, y}; }
};

} // namespace tapetra
