#include "selection.h"

namespace tapetra {

bool MaskFits(const TDib& dib, const TDib* mask)
{
    if (!mask)
        return true;
    return mask->Bits && mask->Info && DibBitCount(*mask) == 1 && DibWidth(*mask) == DibWidth(dib) &&
           DibHeight(*mask) == DibHeight(dib);
}

} // namespace tapetra
