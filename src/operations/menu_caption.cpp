/*
 * Compares menu captions with text written without their access-key marker, or with it on another
 * letter, by stripping the markers before comparing.
 */
#include "menu_caption.h"

namespace tapetra {

std::string StripAccelerator(std::string_view caption)
{
    std::string out;
    out.reserve(caption.size());
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&') {
            if (i + 1 < caption.size() && caption[i + 1] == '&') // "&&" stands for "&"
                out += caption[++i];
            // A single "&", even one at the very end, is dropped: "Farben &umkehren" gives "Farben
            // umkehren".
            continue;
        }
        out += caption[i];
    }
    return out;
}

bool SameCaption(std::string_view caption, std::string_view written)
{
    const std::string plain = StripAccelerator(caption);
    return caption == written || plain == written || plain == StripAccelerator(written);
}

} // namespace tapetra
