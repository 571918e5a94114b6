/*
 * Converts between a document picture and clipboard blocks in the device-independent bitmap layout
 * with a 40-byte header. MakeCopyBlocks writes the selection's bounding box, or the whole picture,
 * with rows bottom-up, plus a 1-bit mask block when there is a selection. PictureFromDibBlock and
 * MaskFromSelectionBlock read such blocks back, and MakeCompatibleDib converts a pasted picture to
 * the document's depth and palette. The pixel_row helpers address pixels of any depth within a
 * row.
 */
#include "clipboard_blocks.h"

#include "document/colour_panel.h"
#include "document/document_frame.h"
#include "document/pixel_row.h"
#include "raster/picture/rastra.h"

#include <algorithm>
#include <cstring>

namespace tapetra {

namespace {

using pixel_row::Bit;
using pixel_row::Get;
using pixel_row::Put;
using pixel_row::SetBit;

constexpr std::size_t kHeaderSize = 40;
constexpr std::size_t kSelectionPixels = 52; // header, two colours, four bytes kept as they come

std::size_t RowBytes(int width, int bits) { return static_cast<std::size_t>(DibRowBytes(width, bits)); }

std::uint32_t Le32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

BITMAPINFOHEADER ReadHeader(const std::uint8_t* p)
{
    BITMAPINFOHEADER h{};
    std::memcpy(&h, p, sizeof h);
    return h;
}

// The colour channel selected by a bit-field mask, scaled to 0 … 255.
int Channel(std::uint32_t v, std::uint32_t mask)
{
    // A zero mask would make the search for the lowest set bit endless, so it yields 0.
    if (mask == 0)
        return 0;
    // The shift finds the mask's lowest set bit; 0x7C00 gives a shift of 10 and a top of 31, so a
    // field of 16 scales to 16 × 255 / 31 = 131.
    int shift = 0;
    while (((mask >> shift) & 1u) == 0)
        ++shift;
    const std::uint32_t top = mask >> shift;
    return static_cast<int>(((v & mask) >> shift) * 255u / top);
}

} // namespace

// Returns empty blocks when the picture has no pixels, and a zeroed picture block with no mask
// when the picture has no info header.
ClipboardBlocks MakeCopyBlocks(TMDIChild& frame)
{
    ClipboardBlocks out;
    const TDib& dib = frame.Dib;
    if (!dib.Bits)
        return out;
    const int colours = DibColors(dib);
    const std::size_t palette = colours <= 256 ? 4 * static_cast<std::size_t>(colours) : 0;
    const int bits = DibBitCount(dib);
    const bool selection = frame.HasSelection;
    // Without a selection, the frame's selection bounds are overwritten with the whole picture,
    // which callers see afterwards.
    if (!selection) {
        frame.SelMinX = frame.SelMinY = 0;
        frame.SelMaxX = DibWidth(dib) - 1;
        frame.SelMaxY = DibHeight(dib) - 1;
    }
    const int x0 = frame.SelMinX, y0 = frame.SelMinY;
    const int w = frame.SelMaxX - x0 + 1, h = frame.SelMaxY - y0 + 1;
    // A selection is packed to its own row width; the whole picture keeps its stride so that it
    // can be copied in one piece.
    const std::size_t row = selection ? RowBytes(w, bits) : static_cast<std::size_t>(dib.Stride);
    const std::size_t image = row * static_cast<std::size_t>(h);
    out.dib.assign(kHeaderSize + palette + image, 0);
    std::uint8_t* block = out.dib.data();
    if (!dib.Info)
        return out;
    BITMAPINFOHEADER header = dib.Info->bmiHeader;
    header.biSize = kHeaderSize;
    header.biWidth = w;
    header.biHeight = h;
    header.biSizeImage = static_cast<std::uint32_t>(image);
    std::memcpy(block, &header, kHeaderSize);
    std::memcpy(block + kHeaderSize, dib.Info->bmiColors, palette);
    std::uint8_t* pixels = block + kHeaderSize + palette;

    TDib shape;
    if (selection)
        newdib(shape, w, h, 1, nullptr, 0);
    // Pixels are moved one at a time when the depth is below 8 bits or there is a selection;
    // pixels outside the mask stay zero.
    if (bits < 8 || selection) {
        for (int j = 0; j < h; ++j) {
            const std::uint8_t* src = DibRow(dib, y0 + j);
            const std::uint8_t* sel = selection ? DibRow(frame.SelDib, y0 + j) : nullptr;
            // Row j from the top is stored at h − 1 − j, so the top row of a 10-row copy lands at
            // stored row 9.
            std::uint8_t* dst = pixels + static_cast<std::size_t>(h - 1 - j) * row;
            std::uint8_t* m = shape.Bits ? DibRow(shape, j) : nullptr;
            for (int i = 0; i < w; ++i) {
                const bool on = !sel || Bit(sel, x0 + i);
                if (on)
                    Put(dst, i, bits, Get(src, x0 + i, bits));
                if (m)
                    SetBit(m, i, on);
            }
        }
    } else {
        // A whole picture of 8 bits or more is copied in one piece, in the row order its buffer
        // already has.
        std::memcpy(pixels, dib.Bits, image);
    }
    // The mask block takes the 1-bit shape's header with its image size filled in, its two colours
    // plus the four bytes after them, and then its rows.
    if (const BITMAPINFO* shapeInfo = shape.Bits ? shape.Info : nullptr) {
        const std::size_t maskImage = RowBytes(w, 1) * static_cast<std::size_t>(h);
        BITMAPINFOHEADER mh = shapeInfo->bmiHeader;
        mh.biSizeImage = static_cast<std::uint32_t>(maskImage);
        const auto* head = reinterpret_cast<const std::uint8_t*>(&mh);
        const auto* twoColours = reinterpret_cast<const std::uint8_t*>(shapeInfo->bmiColors);
        std::vector<std::uint8_t> s(head, head + kHeaderSize);
        s.insert(s.end(), twoColours, twoColours + 12); // two colours and the four bytes after them
        s.insert(s.end(), shape.Bits, shape.Bits + maskImage);
        out.selection = std::move(s);
    }
    return out;
}

// Each rejection returns an empty picture with the reason in why; noMemory is set only when
// allocating the result fails.
TDib PictureFromDibBlock(const std::vector<std::uint8_t>& block, std::string& why, bool& noMemory)
{
    noMemory = false;
    TDib out;
    if (block.size() < kHeaderSize) {
        why = "the picture's header is cut short";
        return out;
    }
    const BITMAPINFOHEADER h = ReadHeader(block.data());
    const int bits = h.biBitCount;
    const bool bitfields = h.biCompression == 3;
    // The header size must be at least 40 and fit within the block, since the colour table starts
    // right after it.
    if (h.biSize < kHeaderSize || h.biSize > block.size()) {
        why = "the picture's header has a wrong size";
        return out;
    }
    // A negative height marks rows stored top-down; a height of zero and sides beyond kMaxDibSide
    // are refused.
    if (h.biWidth < 1 || h.biWidth > kMaxDibSide || h.biHeight == 0 || h.biHeight < -kMaxDibSide ||
        h.biHeight > kMaxDibSide) {
        why = "the picture's size is out of range";
        return out;
    }
    const bool paletted = bits == 1 || bits == 4 || bits == 8;
    if (!((paletted || bits == 24) && h.biCompression == 0) && !((bits == 16 || bits == 32) && (h.biCompression == 0 || bitfields))) {
        why = "pictures of " + std::to_string(bits) + " bits with compression " + std::to_string(h.biCompression) +
              " are not read";
        return out;
    }
    const int width = h.biWidth, height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    const bool topDown = h.biHeight < 0;
    std::size_t offset = h.biSize;
    // Without bit fields, 16 bits use 5 bits per channel and 32 bits use one byte per channel.
    std::uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F};
    if (bits == 32)
        masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
    if (bitfields) {
        // The three masks follow a 40-byte header or lie inside a longer one.
        if (block.size() < kHeaderSize + 12) {
            why = "the picture's colour masks are cut short";
            return out;
        }
        // A 40-byte header is followed by the 12 mask bytes, so the colour table and pixels start
        // after them; a longer header already contains the masks.
        if (h.biSize < kHeaderSize + 12)
            offset = kHeaderSize + 12;
        for (int k = 0; k < 3; ++k)
            masks[k] = Le32(block.data() + kHeaderSize + 4 * k);
    }
    std::size_t entries = paletted ? std::size_t{1} << bits : 0;
    const std::size_t row = RowBytes(width, bits);
    const std::size_t image = row * static_cast<std::size_t>(height);
    // A shorter colour table than the depth's is read when the header says
    // so and the block has room for no more.
    if (paletted && h.biClrUsed > 0 && h.biClrUsed < entries && block.size() < offset + 4 * entries + image)
        entries = h.biClrUsed;
    // For example, an 8-bit picture 100 wide and 10 high behind a 40-byte header needs 40 + 1024 +
    // 1000 bytes.
    if (block.size() < offset + 4 * entries + image) {
        why = "the picture's pixels are cut short";
        return out;
    }
    const std::uint8_t* table = block.data() + offset;
    const std::uint8_t* pixels = table + 4 * entries;
    BITMAPINFO info{};
    info.bmiHeader = h;
    std::memcpy(info.bmiColors, table, 4 * entries);
    // Paletted pictures keep their depth and colour table; 16- and 32-bit pictures become 24-bit
    // and are converted pixel by pixel below.
    newdib(out, width, height, paletted ? bits : 24, paletted ? &info : nullptr,
           paletted ? (1 << bits) : 0);
    if (!out.Bits) {
        noMemory = true;
        why = "no memory";
        return out;
    }
    for (int y = 0; y < height; ++y) {
        // Stored row of the picture row y counted from the top.
        const std::uint8_t* src = pixels + static_cast<std::size_t>(topDown ? y : height - 1 - y) * row;
        std::uint8_t* dst = DibRow(out, y);
        // Paletted and 24-bit rows have the same layout on both sides, so they are copied whole.
        if (paletted || bits == 24) {
            std::memcpy(dst, src, row);
            continue;
        }
        for (int x = 0; x < width; ++x) {
            const std::uint32_t v = bits == 16 ? static_cast<std::uint32_t>(src[2 * x] | (src[2 * x + 1] << 8))
                                               : Le32(src + 4 * x);
            Put(dst, x, 24, RGB(Channel(v, masks[0]), Channel(v, masks[1]), Channel(v, masks[2])));
        }
    }
    return out;
}

// Returns an empty mask unless the block holds a 1-bit header with positive sides and every mask
// row after the fixed 52-byte prefix; the colours in that prefix are not read.
TDib MaskFromSelectionBlock(const std::vector<std::uint8_t>& block)
{
    TDib mask;
    if (block.size() < kSelectionPixels)
        return mask;
    const BITMAPINFOHEADER h = ReadHeader(block.data());
    if (h.biBitCount != 1 || h.biWidth < 1 || h.biWidth > kMaxDibSide || h.biHeight < 1 || h.biHeight > kMaxDibSide)
        return mask;
    const std::size_t image = RowBytes(h.biWidth, 1) * static_cast<std::size_t>(h.biHeight);
    if (block.size() < kSelectionPixels + image)
        return mask;
    newdib(mask, h.biWidth, h.biHeight, 1, nullptr, 0);
    if (mask.Bits)
        std::memcpy(mask.Bits, block.data() + kSelectionPixels, image);
    return mask;
}

// Redraws a pasted picture in the document's depth and palette; if that allocation fails, the
// pasted picture is returned unchanged. Each pasted colour is matched by NearestPaletteIndex
// against the document's first n colours.
TDib MakeCompatibleDib(const TDib& document, TDib pasted)
{
    const int docBits = DibBitCount(document), bits = DibBitCount(pasted);
    const int colours = DibColors(document);
    TDib out;
    newdib(out, DibWidth(pasted), DibHeight(pasted), docBits, document.Info, colours <= 256 ? colours : 0);
    if (!out.Bits)
        return pasted;
    const int n = colours <= 256 ? colours : 0;
    // Palette colours of the pasted picture looked up once each.
    std::vector<std::uint32_t> byIndex;
    // A paletted source is matched once per palette index; for a deeper document, the colour
    // itself is stored instead of an index.
    if (bits <= 8) {
        byIndex.resize(std::size_t{1} << bits);
        for (std::size_t i = 0; i < byIndex.size(); ++i) {
            const PALETTEENTRY& e = pasted.LogPal.palPalEntry[i];
            const COLORREF c = RGB(e.peRed, e.peGreen, e.peBlue);
            byIndex[i] = docBits <= 8 ? static_cast<std::uint32_t>(NearestPaletteIndex(document.LogPal, n, c)) : c;
        }
    }
    for (int y = 0; y < DibHeight(pasted); ++y) {
        const std::uint8_t* src = DibRow(pasted, y);
        std::uint8_t* dst = DibRow(out, y);
        // Deeper sources keep the last colour and its match, so a run of one colour costs one
        // palette search.
        COLORREF last = 0xFFFFFFFFu;
        std::uint32_t lastIndex = 0;
        for (int x = 0; x < DibWidth(pasted); ++x) {
            const std::uint32_t v = Get(src, x, bits);
            std::uint32_t nv;
            if (bits <= 8) {
                nv = byIndex[v];
            } else {
                if (v != last) {
                    last = v;
                    lastIndex = static_cast<std::uint32_t>(NearestPaletteIndex(document.LogPal, n, v));
                }
                nv = lastIndex;
            }
            Put(dst, x, docBits, nv);
        }
    }
    return out;
}

} // namespace tapetra
