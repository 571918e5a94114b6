/*
 * Implements the size accessors and palette bookkeeping of the picture record. The accessors read
 * the header that Info points to and return 0 for a record without one, so an empty record reports
 * a 0 x 0 picture of depth 0. The two sync functions copy colours between the header's colour
 * table and LogPal and then replace PalHandle, so one of them must run after either side is
 * written. The error text of a failed load is kept in the bytes of LogPal's entry array.
 */
#include "tdib.h"

#include "raster/device/device.h"

#include <algorithm>
#include <cstring>

namespace tapetra {

PaletteHandle CreatePalette(const LOGPALETTE& pal)
{
    return std::make_shared<const LOGPALETTE>(pal);
}

std::int32_t DibWidth(const TDib& dib) { return dib.Info ? dib.Info->bmiHeader.biWidth : 0; }
std::int32_t DibHeight(const TDib& dib) { return dib.Info ? dib.Info->bmiHeader.biHeight : 0; }
std::int32_t DibStride(const TDib& dib) { return dib.Stride; }
std::int32_t DibBitCount(const TDib& dib) { return dib.Info ? dib.Info->bmiHeader.biBitCount : 0; }

// A negative n gives 1.
std::int32_t TwoPower(std::int32_t n)
{
    std::int32_t v = 1;
    for (std::int32_t i = 0; i < n && i < 31; ++i)
        v *= 2;
    return v;
}

std::int32_t DibColors(const TDib& dib) { return TwoPower(DibBitCount(dib)); }

std::int64_t DibRowBytes(std::int64_t width, int bits)
{
    if (width < 0 || bits <= 0 || width > (std::int64_t{1} << 40))
        return 0;
    // Rounds the bits up to whole 32-bit words: width 3 at 24 bits is 72 bits, 3 words, 12 bytes.
    return (width * bits + 31) / 32 * 4;
}

std::size_t DibImageSize(const TDib& dib) { return dib.Info ? dib.Info->bmiHeader.biSizeImage : 0; }

void SyncPaletteFromLogPal(TDib& dib)
{
    if (dib.Info && dib.HasPalette) {
        // The cap keeps n within the 256 entries of both arrays whatever the bit count says.
        const int n = std::min(DibColors(dib), 256);
        for (int i = 0; i < n; ++i) {
            const PALETTEENTRY& e = dib.LogPal.palPalEntry[i];
            RGBQUAD& q = dib.Info->bmiColors[i];
            q.rgbRed = e.peRed;
            q.rgbGreen = e.peGreen;
            q.rgbBlue = e.peBlue;
        }
    }
    // The handle is rebuilt even without a colour table, so it always reflects the current LogPal.
    dib.PalHandle = CreatePalette(dib.LogPal);
}

void SyncLogPalFromColorTable(TDib& dib)
{
    dib.LogPal.palVersion = kPaletteVersion;
    if (dib.Info && dib.HasPalette) {
        const int n = std::min(DibColors(dib), 256);
        dib.LogPal.palNumEntries = static_cast<std::uint16_t>(n);
        for (int i = 0; i < n; ++i) {
            const RGBQUAD& q = dib.Info->bmiColors[i];
            dib.LogPal.palPalEntry[i] = PALETTEENTRY{q.rgbRed, q.rgbGreen, q.rgbBlue, 0};
        }
    }
    dib.PalHandle = CreatePalette(dib.LogPal);
}

namespace {
// The error text starts four bytes into LogPal, i.e. at byte 26 of the record.
constexpr std::size_t kErrorCapacity = sizeof(LOGPALETTE::palPalEntry);
}

std::string DibErrorText(const TDib& dib)
{
    const auto* p = reinterpret_cast<const char*>(dib.LogPal.palPalEntry);
    // strnlen stops at the capacity, so a full area without a zero byte still yields a bounded
    // string.
    return std::string(p, strnlen(p, kErrorCapacity));
}

void SetDibErrorText(TDib& dib, const std::string& text)
{
    auto* p = reinterpret_cast<char*>(dib.LogPal.palPalEntry);
    std::memset(p, 0, kErrorCapacity);
    // Cut at a character boundary so the stored text stays valid UTF-8.
    std::size_t n = std::min(text.size(), kErrorCapacity - 1);
    // Steps back while the cut would fall on a UTF-8 continuation byte, so no character is split;
    // a text that fits is never shortened.
    while (n > 0 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
        --n;
    std::memcpy(p, text.data(), n);
}

} // namespace tapetra
