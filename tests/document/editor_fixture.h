// An editor shell on a recording window, with a picture of the test's choice.
#pragma once

#include "recording_window.h"

#include "document/editor_shell.h"
#include "support/pictures.h"
#include "support/recording_messages.h"

namespace tapetra::test {

// Fields are built in declaration order. The messages, window and settings exist before the shell
// takes them, and frame binds to the shell's frame only after the shell is built.
struct EditorFixture {
    RecordingMessages messages;
    RecordingWindow window;
    MemorySettings settings;
    EditorShell shell{window, settings, "/tmp/"};
    TMDIChild& frame = shell.Frame();

    EditorFixture() = default;
    EditorFixture(TDib picture, int viewW = 400, int viewH = 300)
    {
        // Opens the picture in a new window named NONAME and gives the scroll box the view size,
        // 400 x 300 unless set.
        shell.NewWindow(std::move(picture), "NONAME");
        frame.ScrollBox1.SetSize(viewW, viewH, viewW, viewH);
    }
    // Mouse events go straight to the frame's paint-box handlers in paint-box coordinates. A move
    // carries no button, only the shift state.
    void press(int x, int y, MouseButton b = MouseButton::Left, int shift = 0)
    {
        frame.PaintBox1MouseDown({b, shift, x, y});
    }
    void move(int x, int y, int shift = 0) { frame.PaintBox1MouseMove({MouseButton::None, shift, x, y}); }
    void release(int x, int y, MouseButton b = MouseButton::Left, int shift = 0)
    {
        frame.PaintBox1MouseUp({b, shift, x, y});
    }
    void useTool(ToolButton b) { shell.ZoomBtnClick(b); }
};

} // namespace tapetra::test
