// Message boxes for code without windows of its own.
#pragma once

#include "raster/base/user_messages.h"

namespace tapetra {

class QtMessages : public UserMessages {
public:
    MsgAnswer Show(const std::string& text, const std::string& caption, MsgIcon icon, MsgButtons buttons) override;
};

} // namespace tapetra
