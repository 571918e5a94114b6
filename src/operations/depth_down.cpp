// DepthDownTo: fewer bits per pixel through a new palette.
#include "colour_depth.h"

#include "dither.h"
#include "optimized_palette.h"
#include "pixel_passes.h"

#include "raster/picture/rastra.h"
#include "raster/picture/standard_palettes.h"

#include <algorithm>
#include <vector>

namespace tapetra {

namespace {

// The 20 system colours of the standard 256-colour palette sit at both ends.
constexpr int kFirstFree = 10, kLastFree = 245;

// The flags byte of each entry written here is 0.
void SetEntry(TDib& dib, int i, const Rgb& c) { dib.LogPal.palPalEntry[i] = PALETTEENTRY{c.r, c.g, c.b, 0}; }

template <std::size_t N>
void SetPalette(TDib& dib, const std::array<Rgb, N>& colours)
{
    for (std::size_t i = 0; i < N; ++i)
        SetEntry(dib, static_cast<int>(i), colours[i]);
}

// All `entries` entries the first optimised colour, then the k colours in order.
void SetOptimized(TDib& dib, const std::vector<Rgb>& colours, int entries)
{
    // An empty result leaves the palette that newdib gave the picture.
    if (colours.empty())
        return;
    // Entries beyond the k colours keep the first colour. For example, k = 5 into 16 entries gives
    // colours 0 … 4 at entries 0 … 4 and colour 0 at entries 5 … 15.
    for (int i = 0; i < entries; ++i)
        SetEntry(dib, i, colours.front());
    for (std::size_t i = 0; i < colours.size() && i < static_cast<std::size_t>(entries); ++i)
        SetEntry(dib, static_cast<int>(i), colours[i]);
}

} // namespace

bool DepthDownOffered(int from, int to)
{
    // Only lowering steps are offered. A target of 0 means the free number of colours.
    switch (to) {
    case 1:
        return from == 4 || from == 8 || from == 24;
    case 0:
    case 4:
        return from == 8 || from == 24;
    case 8:
        return from == 24;
    default:
        return false;
    }
}

std::pair<int, int> FreeColoursRange(int bits, bool windowsColours)
{
    // For 8-bit sources at most 16 colours are allowed, so the free count always leads to a 4-bit
    // result.
    if (bits == 8)
        return {2, 16};
    return {windowsColours ? 22 : 2, 256};
}

OpStatus DepthDownTo(TDib& dib, const DepthDownSettings& settings, const ProgressFn& progress)
{
    if (!dib.Bits || !dib.Info)
        return OpStatus::BadInput;
    const int from = DibBitCount(dib);
    if (!DepthDownOffered(from, settings.depth))
        return OpStatus::NotApplicable;
    int n = settings.depth;
    // These are the entries of a fixed depth: 2, 16 or 256.
    int k = n == 1 ? 2 : n == 4 ? 16 : 256;
    bool optimized = settings.optimized;
    // The Windows colours apply only to 24-bit sources.
    bool windowsColours = settings.windowsColours && from == 24;
    // For example, k = 64 gives 8 bits and k = 12 gives 4 bits. The free count always uses an
    // optimised palette.
    if (n == 0) {
        const auto [lo, hi] = FreeColoursRange(from, windowsColours);
        if (settings.colours < lo || settings.colours > hi)
            return OpStatus::BadInput;
        k = settings.colours;
        n = k > 16 ? 8 : 4;
        optimized = true;
    }
    // This check comes before any allocation, so a rejected setting leaves the picture untouched.
    if (settings.method == DepthMethod::Ordered && (n != 8 || optimized))
        return OpStatus::BadInput;

    const ops::ProgressBracket bracket(progress);
    TDib out;
    newdib(out, DibWidth(dib), DibHeight(dib), n, nullptr, 0); // 1 bit: black 0, white 1
    // If the new picture cannot be made, the old one stays as it was.
    if (!out.Bits)
        return OpStatus::NoMemory;
    if (n == 4) {
        if (optimized)
            SetOptimized(out, OptimizedPalette(dib, k, 5), 16);
        else
            SetPalette(out, kStandard16);
    } else if (n == 8) {
        // The halftone palette supplies the 20 system colours at both ends. Entries 10 … 245 are
        // first set to its entry 0 and then overwritten by the k − 20 optimised colours. For
        // example, k = 64 puts 44 colours at 10 … 53. The loop stops at 245, leaving room for at
        // most 236 colours.
        if (optimized && windowsColours) {
            SetPalette(out, kHalftone256);
            for (int i = kFirstFree; i <= kLastFree; ++i)
                SetEntry(out, i, kHalftone256[0]);
            const std::vector<Rgb> colours = OptimizedPalette(dib, k - 20, 4);
            for (std::size_t i = 0; i < colours.size() && kFirstFree + static_cast<int>(i) <= kLastFree; ++i)
                SetEntry(out, kFirstFree + static_cast<int>(i), colours[i]);
        } else if (optimized) {
            SetOptimized(out, OptimizedPalette(dib, k, 4), 256);
        } else {
            SetPalette(out, kHalftone256);
        }
    }
    // The palette handle has to match the entries before the pixels are mapped, as dither.h
    // requires.
    SyncPaletteFromLogPal(out);

    // A 1-bit target goes through the brightness threshold unless Floyd–Steinberg is chosen.
    // Ordered dithering reaches this point only for 8 bits with the standard palette. All other
    // cases map each pixel to the nearest entry.
    if (n == 1 && settings.method != DepthMethod::FloydSteinberg)
        ThresholdToOneBit(dib, out, progress);
    else if (settings.method == DepthMethod::FloydSteinberg)
        FloydSteinbergDib(dib, out, progress);
    else if (settings.method == DepthMethod::Ordered)
        OrderedDither(dib, out, progress);
    else
        MapToNearest(dib, out, ops::OneBitColours::BlackWhite, progress);
    // The old picture is replaced only after the new one is completely filled.
    dib = out;
    return OpStatus::Done;
}

} // namespace tapetra
