/*
 * Checks a mask against a picture, builds a 1-bit mask from a picture's non-black pixels, and
 * finds the bounding box of a mask's set bits. MaskFromPicture turns the palette into a table of
 * lit indices once and then reads each pixel by its depth; FindSelectionBox gathers each row's
 * runs through ForEachSelectedRun.
 */
#include "selection.h"

#include "raster/picture/rastra.h"

#include <algorithm>
#include <array>

namespace tapetra {

bool MaskFits(const TDib& dib, const TDib* mask)
{
    if (!mask)
        return true;
    return mask->Bits && mask->Info && DibBitCount(*mask) == 1 && DibWidth(*mask) == DibWidth(dib) &&
           DibHeight(*mask) == DibHeight(dib);
}

bool MaskFromPicture(const TDib& picture, TDib& mask)
{
    // Cleared first so that each false return leaves the mask without pixels.
    mask = TDib{};
    if (!picture.Bits || !picture.Info)
        return false;
    const int bits = DibBitCount(picture);
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24)
        return false;
    const int w = DibWidth(picture);
    const int h = DibHeight(picture);
    newdib(mask, w, h, 1, nullptr, 0);
    if (!mask.Bits)
        return false;

    // For palette pictures: which indices stand for a colour other than black.
    std::array<bool, 256> lit{};
    // The table gets 1 << bits entries (2, 16 or 256), so lit is never read past its 256 slots.
    if (bits <= 8)
        for (int i = 0; i < (1 << bits); ++i) {
            const RGBQUAD& q = picture.Info->bmiColors[i];
            lit[static_cast<std::size_t>(i)] = (q.rgbRed | q.rgbGreen | q.rgbBlue) != 0;
        }

    for (int y = 0; y < h; ++y) {
        const std::uint8_t* src = DibRow(picture, y);
        std::uint8_t* dst = DibRow(mask, y);
        for (int x = 0; x < w; ++x) {
            bool on;
            switch (bits) {
            case 24: on = (src[3 * x] | src[3 * x + 1] | src[3 * x + 2]) != 0; break;
            case 8: on = lit[src[x]]; break;
            // Even x is the high nibble of byte x / 2; in 1-bit rows x = 10 is bit 5 of byte 1,
            // counting the most significant bit first.
            case 4: on = lit[(x & 1) ? (src[x >> 1] & 0x0F) : (src[x >> 1] >> 4)]; break;
            default: on = lit[(src[x >> 3] >> (7 - (x & 7))) & 1]; break;
            }
            if (on)
                dst[x >> 3] = static_cast<std::uint8_t>(dst[x >> 3] | (0x80 >> (x & 7)));
        }
    }
    return true;
}

std::optional<SelectionBox> FindSelectionBox(const TDib& mask)
{
    if (!mask.Bits || !mask.Info || DibBitCount(mask) != 1)
        return std::nullopt;
    const int w = DibWidth(mask);
    const int h = DibHeight(mask);
    // Starts inverted so the first selected row sets all four edges; maxY staying -1 means nothing
    // was selected.
    SelectionBox box{w, h, -1, -1};
    for (int y = 0; y < h; ++y) {
        int first = -1, last = -1;
        ForEachSelectedRun(DibRow(mask, y), w, [&](int x, int n) {
            if (first < 0)
                first = x;
            last = x + n - 1;
        });
        if (first < 0)
            continue;
        box.minX = std::min(box.minX, first);
        box.maxX = std::max(box.maxX, last);
        box.minY = std::min(box.minY, y);
        box.maxY = y;
    }
    if (box.maxY < 0)
        return std::nullopt;
    return box;
}

} // namespace tapetra
