/*
 * Keeps up to kSteps snapshots in a fixed array, oldest at index 0. count_ tells how many are in
 * use; the slots above it are kept empty.
 */
#include "undo_store.h"

#include "operations/operation.h"
#include "raster/base/user_messages.h"
#include "raster/picture/rastra.h"

#include <cstring>
#include <utility>

namespace tapetra {

TDib MakeDIBCopy(const TDib& source)
{
    TDib copy;
    if (!source.Bits)
        return copy;
    const int colours = DibColors(source);
    // Only colour tables of up to 256 entries are copied; larger counts are passed as 0.
    newdib(copy, DibWidth(source), DibHeight(source), DibBitCount(source), source.Info, colours <= 256 ? colours : 0);
    if (!copy.Bits) {
        ShowMessage(std::string(kEditorNoMemoryText), {}, MsgIcon::Error);
        return copy;
    }
    // Both pictures share size and depth, so all pixel bytes are copied in one block.
    std::memcpy(copy.Bits, source.Bits, DibImageSize(source));
    return copy;
}

TUndoStep& UndoStore::Push()
{
    // With all three steps taken, the oldest goes first; the push then keeps the two newest and
    // adds one.
    if (count_ >= kSteps)
        Free(1);
    TUndoStep& step = steps_[static_cast<std::size_t>(count_)];
    step = TUndoStep{};
    ++count_;
    return step;
}

TUndoStep UndoStore::PopNewest()
{
    TUndoStep step = std::exchange(steps_[static_cast<std::size_t>(count_ - 1)], TUndoStep{});
    --count_;
    return step;
}

void UndoStore::Free(int slot)
{
    if (count_ == 0 || slot < 1 || slot > count_)
        return;
    // Example: with count 3, Free(1) moves slot 2 to 1 and slot 3 to 2, empties the last slot and
    // leaves count 2.
    for (int i = slot; i < count_; ++i)
        steps_[static_cast<std::size_t>(i - 1)] = std::move(steps_[static_cast<std::size_t>(i)]);
    steps_[static_cast<std::size_t>(count_ - 1)] = TUndoStep{};
    --count_;
}

void UndoStore::Clear()
{
    while (count_ > 0)
        Free(1);
}

} // namespace tapetra
