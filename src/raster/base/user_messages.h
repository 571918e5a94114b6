// Message boxes and questions from code that has no window of its own.
//
// The window layer installs an implementation with real message boxes, the
// command-line tool one that writes to stderr and gives default answers, and
// tests one that records what was shown and answers as told.
#pragma once

#include <string>

namespace tapetra {

enum class MsgIcon { None, Error, Warning, Information, Question };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MsgAnswer { Ok, Cancel, Yes, No };

class UserMessages {
public:
    virtual ~UserMessages() = default;
    // An empty caption means the system's default (the program's title).
    virtual MsgAnswer Show(const std::string& text, const std::string& caption, MsgIcon icon,
                           MsgButtons buttons) = 0;
};

// Writes the message to stderr and answers OK / Yes.
class StderrMessages : public UserMessages {
public:
    MsgAnswer Show(const std::string& text, const std::string& caption, MsgIcon icon, MsgButtons buttons) override;
};

// The current handler; StderrMessages until one is installed.
UserMessages& Messages();

// Installs a handler for the lifetime of this object, then restores the previous one.
class ScopedMessages {
public:
    explicit ScopedMessages(UserMessages& handler);
    ~ScopedMessages();
    ScopedMessages(const ScopedMessages&) = delete;
    ScopedMessages& operator=(const ScopedMessages&) = delete;

private:
    UserMessages* previous_;
};

inline MsgAnswer ShowMessage(const std::string& text, const std::string& caption = {}, MsgIcon icon = MsgIcon::None,
                             MsgButtons buttons = MsgButtons::Ok)
{
    return Messages().Show(text, caption, icon, buttons);
}

} // namespace tapetra
