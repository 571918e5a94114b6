/*
 * Keeps one global pointer to the current message handler, starting at a stderr writer. Each
 * ScopedMessages puts back the pointer it replaced, so nested scopes must end in reverse order.
 */
#include "user_messages.h"

#include <cstdio>

namespace tapetra {

namespace {
StderrMessages g_stderrMessages;
UserMessages* g_current = &g_stderrMessages;
} // namespace

MsgAnswer StderrMessages::Show(const std::string& text, const std::string& caption, MsgIcon /*icon*/,
                               MsgButtons buttons)
{
    if (caption.empty())
        std::fprintf(stderr, "%s\n", text.c_str());
    else
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    // Yes/No questions get Yes and every other box gets Ok. The icon is ignored.
    return buttons == MsgButtons::YesNo || buttons == MsgButtons::YesNoCancel ? MsgAnswer::Yes : MsgAnswer::Ok;
}

UserMessages& Messages() { return *g_current; }

ScopedMessages::ScopedMessages(UserMessages& handler) : previous_(g_current) { g_current = &handler; }
ScopedMessages::~ScopedMessages() { g_current = previous_; }

} // namespace tapetra
