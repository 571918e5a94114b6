// The editor driven by a script: `tapetra-cli edit` runs editor commands one
// per line on the editor's own handlers, with a window that answers its
// dialogs and questions from the script, a virtual clock for its timers and
// message boxes that are recorded for the state report.
#pragma once

#include "document/editor_shell.h"
#include "raster/base/user_messages.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace tapetra::cli {

// The commands, for the usage text.
const char* EditCommandsUsage();

class EditScript {
public:
    EditScript();
    ~EditScript();
    EditScript(const EditScript&) = delete;
    EditScript& operator=(const EditScript&) = delete;

    // Loads the picture file as "Ö&ffnen..." does; false with the reason.
    bool Load(const std::string& path, std::string& why);
    // Runs one line of the script; false with the reason.
    bool RunLine(const std::string& line, std::string& why);
    // The document's state as one line of JSON.
    std::string StateJson() const;
    const TDib& Picture() const;

    struct Message {
        std::string caption, text;
        MsgIcon icon;
    };

private:
    class Window;
    class Recorder;
    struct State;

    bool runCommand(const std::vector<std::string>& words, const std::string& rest, std::string& why);
    bool mouse(const std::vector<std::string>& words, int kind, std::string& why);
    bool colour(const std::vector<std::string>& words, int which, std::string& why);
    bool menu(const std::string& text, std::string& why);
    bool clipboard(const std::vector<std::string>& words, std::string& why);
    bool afterHandler(std::string& why);

    std::unique_ptr<State> state_;
    std::unique_ptr<Recorder> recorder_;
    std::unique_ptr<ScopedMessages> scope_;
    std::unique_ptr<Window> window_;
    MemorySettings settings_;
    std::unique_ptr<EditorShell> shell_;
    MouseButton downButton_ = MouseButton::Left;
    int downShift_ = 0;
};

} // namespace tapetra::cli
