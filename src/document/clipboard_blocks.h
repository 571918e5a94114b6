// The blocks the editor exchanges through the clipboard, built and read
// without a window:
// - the packed device-independent bitmap: a 40-byte BITMAPINFOHEADER, the
//   colour table (4 bytes an entry: blue, green, red, 0; 2, 16 or 256 entries
//   for 1, 4 and 8 bits, none for 24), then the rows bottom-up, each padded
//   to four bytes;
// - the selection's shape "KOLORIN_SELECTION": the 40-byte header of a
//   1-bit picture of the copied rectangle's size, its two colours, four
//   bytes not read back, then the mask rows bottom-up (1 = selected).
#pragma once

#include "document/system_clipboard.h"
#include "raster/picture/tdib.h"

#include <string>

namespace tapetra {

class TMDIChild;

// Copy: the selection's bounding rectangle (its pixels outside the
// selection 0) with its shape, or the whole picture without a shape, whose
// box then becomes the selection box of the frame.
ClipboardBlocks MakeCopyBlocks(TMDIChild& frame);

// A picture from a packed bitmap. 1, 4, 8 and 24 bits keep their depth and
// colours; 16- and 32-bit pictures (plain or with bit-field masks) become 24
// bits; rows stored top-down are turned. Without pixels, with `why` set,
// when the block is malformed or compressed; `noMemory` tells that the
// picture could not be allocated.
TDib PictureFromDibBlock(const std::vector<std::uint8_t>& block, std::string& why, bool& noMemory);

// The mask of a selection block; without pixels when the block is malformed.
TDib MaskFromSelectionBlock(const std::vector<std::uint8_t>& block);

// MakeCompatibleDib: `pasted` in the document picture's depth and colours:
// palette colours to the nearest entry of the document's palette, or to
// their 24-bit values. The pasted picture as it is when the new one cannot
// be made.
TDib MakeCompatibleDib(const TDib& document, TDib pasted);

} // namespace tapetra
