// The system clipboard as the editor's commands see it: a packed
// device-independent bitmap (header, colour table, bottom-up rows) and,
// beside it, the private block with the shape of a copied selection. The
// window puts them on the desktop's clipboard; scripts and tests keep them
// in memory.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace tapetra {

// The private clipboard format's name and the MIME type it travels under.
inline constexpr std::string_view kSelectionFormatName = "KOLORIN_SELECTION";
inline constexpr std::string_view kSelectionMimeType = "application/x-kolorin-selection";

struct ClipboardBlocks {
    std::vector<std::uint8_t> dib;                      // empty: no picture
    std::optional<std::vector<std::uint8_t>> selection; // the shape of a copied selection
};

class SystemClipboard {
public:
    virtual ~SystemClipboard() = default;
    // Empties the clipboard and puts the blocks on it; false when it cannot be opened.
    virtual bool Put(const ClipboardBlocks& blocks) = 0;
    // What is on it; nullopt when it cannot be opened.
    virtual std::optional<ClipboardBlocks> Get() = 0;
    // Empties it; false when it cannot be opened.
    virtual bool Empty() = 0;
    // Whether a picture is on it.
    virtual bool HasPicture() = 0;
};

class MemoryClipboard : public SystemClipboard {
public:
    bool Put(const ClipboardBlocks& blocks) override
    {
        blocks_ = blocks;
        return true;
    }
    std::optional<ClipboardBlocks> Get() override { return blocks_; }
    bool Empty() override
    {
        blocks_ = {};
        return true;
    }
    bool HasPicture() override { return !blocks_.dib.empty(); }

private:
    ClipboardBlocks blocks_;
};

} // namespace tapetra
