// The editor's undo store: up to three snapshots of the document, each made
// of private copies of the picture, the selection mask and the floating
// selection's pictures. A snapshot is taken before every change; the fourth
// drops the oldest. Restoring a snapshot hands its pictures to the document
// without copying them again.
#pragma once

#include "raster/picture/tdib.h"

#include <array>

namespace tapetra {

// A deep copy of a picture (MakeDIBCopy): same size, depth and colour table,
// its own pixels. A source without pixels gives a record without pixels; so
// does a copy that cannot be allocated, after the message "Fehler: nicht
// genug Speicher für diese Operation!".
TDib MakeDIBCopy(const TDib& source);

struct TUndoStep {
    TDib picture;
    bool hadSelection = false;
    TDib selectionMask;     // only with hadSelection
    bool wasFloating = false; // only with hadSelection
    TDib backPicture, dragPicture, dragMask; // only when wasFloating
    bool transparent = false, hasMask = false; // only when wasFloating
};

class UndoStore {
public:
    static constexpr int kSteps = 3;

    int Count() const { return count_; }
    // Makes room for a new step (dropping the oldest when all three are
    // taken) and returns it, empty, as the newest.
    TUndoStep& Push();
    // Removes the newest step and gives its pictures away. Count() must be > 0.
    TUndoStep PopNewest();
    // FreeUndoBuffer(i): frees step i (1 = oldest … Count()) and closes the gap.
    void Free(int slot);
    void Clear();
    // Step i, 1 = oldest.
    const TUndoStep& Step(int slot) const { return steps_.at(static_cast<std::size_t>(slot - 1)); }

private:
    std::array<TUndoStep, kSteps> steps_{};
    int count_ = 0;
};

} // namespace tapetra
