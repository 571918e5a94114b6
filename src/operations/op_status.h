// What a picture operation did.
#pragma once

namespace tapetra {

enum class OpStatus {
    Done,          // the operation ran (the picture may still look the same)
    NotApplicable, // the picture's colour depth is left alone by this operation
    BadInput,      // no picture, a selection mask that does not fit, or a parameter the formula cannot use
    NoMemory,      // the working copy could not be made; the picture is unchanged
};

} // namespace tapetra
