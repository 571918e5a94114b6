// A message handler for tests: records every message and answers as told.
#pragma once

#include "raster/base/user_messages.h"

#include <deque>
#include <string>
#include <vector>

namespace tapetra::test {

struct ShownMessage {
    std::string text;
    std::string caption;
    MsgIcon icon;
    MsgButtons buttons;
};

class RecordingMessages : public UserMessages {
public:
    RecordingMessages() : scope_(*this) {}

    MsgAnswer Show(const std::string& text, const std::string& caption, MsgIcon icon, MsgButtons buttons) override
    {
        shown.push_back({text, caption, icon, buttons});
        if (!answers.empty()) {
            const MsgAnswer a = answers.front();
            answers.pop_front();
            return a;
        }
        return buttons == MsgButtons::YesNo || buttons == MsgButtons::YesNoCancel ? MsgAnswer::Yes : MsgAnswer::Ok;
    }

    std::vector<ShownMessage> shown;
    std::deque<MsgAnswer> answers; // given out in order; then OK / Yes

private:
    ScopedMessages scope_;
};

} // namespace tapetra::test
