// The desktop's clipboard for the editor's commands: the packed bitmap as
// "image/bmp" (with the 14-byte file header that BMP readers expect), the
// selection's shape under its own MIME type; other programs' pictures are
// read as "image/bmp" first, else through Qt's image as 24 bits.
#pragma once

#include "document/system_clipboard.h"

namespace tapetra {

class QtClipboard : public SystemClipboard {
public:
    bool Put(const ClipboardBlocks& blocks) override;
    std::optional<ClipboardBlocks> Get() override;
    bool Empty() override;
    bool HasPicture() override;
};

} // namespace tapetra
