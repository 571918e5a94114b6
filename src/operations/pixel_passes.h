// Building blocks shared by the colour operations: the row pass over the
// selected pixels of a 24-bit picture, the palette rewrite of palette
// pictures, per-channel tables and the luminance formulas.
#pragma once

#include "op_status.h"
#include "selection.h"

#include "raster/base/progress.h"
#include "raster/picture/tdib.h"

#include <array>
#include <cstdint>

namespace tapetra::ops {

using ChannelTable = std::array<std::uint8_t, 256>;

inline std::uint8_t Clamp255(std::int64_t v)
{
    return static_cast<std::uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
}

// Item i of n as a percentage, i * 100 / (n - 1); 0 when there is only one.
inline int Percent(std::int64_t i, std::int64_t n)
{
    return n > 1 ? static_cast<int>(i * 100 / (n - 1)) : 0;
}

// The progress bar reads 0 when an operation starts and again when it ends.
class ProgressBracket {
public:
    explicit ProgressBracket(const ProgressFn& progress) : progress_(progress) { Report(progress_, 0); }
    ~ProgressBracket() { Report(progress_, 0); }
    ProgressBracket(const ProgressBracket&) = delete;
    ProgressBracket& operator=(const ProgressBracket&) = delete;

private:
    const ProgressFn& progress_;
};

// A picture an operation can work on: it has pixels of a known depth and the
// mask (if any) fits it.
inline bool Usable(const TDib& dib, const TDib* mask)
{
    if (!dib.Bits || !dib.Info)
        return false;
    const int bits = DibBitCount(dib);
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24)
        return false;
    return MaskFits(dib, mask);
}

// Palette entries rewritten by most colour operations: 16 for 4-bit and 256
// for 8-bit pictures, none for 1-bit pictures (and none for 24-bit ones,
// which are changed pixel by pixel).
inline int PaletteEntries(const TDib& dib)
{
    switch (DibBitCount(dib)) {
    case 4: return 16;
    case 8: return 256;
    default: return 0;
    }
}

// Luminance with one division of the weighted sum.
inline int Luminance(int r, int g, int b) { return (30 * r + 59 * g + 11 * b) / 100; }

// Calls fn(bgr, count) for every run of selected pixels of a 24-bit picture,
// row by row from the top, reporting each row's percentage.
template <class Fn>
void ForEachSelected24(const TDib& dib, const TDib* mask, const ProgressFn& progress, Fn&& fn)
{
    const int w = DibWidth(dib);
    const int h = DibHeight(dib);
    for (int y = 0; y < h; ++y) {
        std::uint8_t* row = DibRow(dib, y);
        if (!mask)
            fn(row, w);
        else
            ForEachSelectedRun(DibRow(*mask, y), w, [&](int x, int n) { fn(row + 3 * x, n); });
        Report(progress, Percent(y, h));
    }
}

// Rewrites the first `entries` entries of the logical palette through
// fn(PALETTEENTRY&), reporting each entry's percentage, then copies them into
// the colour table and makes a new palette handle.
template <class Fn>
void RewritePalette(TDib& dib, int entries, const ProgressFn& progress, Fn&& fn)
{
    for (int i = 0; i < entries; ++i) {
        fn(dib.LogPal.palPalEntry[i]);
        Report(progress, Percent(i, entries));
    }
    SyncPaletteFromLogPal(dib);
}

// Maps every channel through its table: `paletteEntries` entries of a palette
// picture, or the selected pixels of a 24-bit picture.
void ApplyChannelTables(TDib& dib, const ChannelTable& red, const ChannelTable& green, const ChannelTable& blue,
                        int paletteEntries, const TDib* mask, const ProgressFn& progress);

inline void ApplyChannelTable(TDib& dib, const ChannelTable& table, int paletteEntries, const TDib* mask,
                              const ProgressFn& progress)
{
    ApplyChannelTables(dib, table, table, table, paletteEntries, mask, progress);
}

// A table that maps c to f(c) for c = 0 … 255.
template <class F>
ChannelTable MakeTable(F&& f)
{
    ChannelTable t{};
    for (int c = 0; c < 256; ++c)
        t[static_cast<std::size_t>(c)] = Clamp255(f(c));
    return t;
}

} // namespace tapetra::ops
