// The brush tip ("Pinselspitze"): which pixels of an s x s square a stamp
// covers, and for 24-bit pictures how much extra transparency each of them
// adds towards the rim. Built afresh for every stroke segment from the
// options as they stand.
#pragma once

#include <cstdint>
#include <vector>

namespace tapetra {

// The entries of FormBox, in its order.
enum class TipForm { Quadrat, Kreis, Quer1, Quer2, Horizontal, Vertikal };

struct BrushTip {
    int size = 0; // s
    int lo = 0;   // first offset from the centre: -(s div 2), one more for even s
    int hi = 0;   // last offset: s div 2
    // Row-major s x s, tip pixel (i, j) at [j * s + i]: 1 inside the tip.
    std::vector<std::uint8_t> inside;
    // Row-major s x s extra transparency 0 … 100; empty when the tip has
    // none (pictures of up to 256 colours, or s <= 3).
    std::vector<std::uint8_t> softness;

    bool Empty() const { return inside.empty(); }
    bool Inside(int i, int j) const { return inside[static_cast<std::size_t>(j * size + i)] != 0; }
    int Softness(int i, int j) const
    {
        return softness.empty() ? 0 : softness[static_cast<std::size_t>(j * size + i)];
    }
};

// The tip of size s (1 … 200) in `form` with hardness h (0 … 100). The shape
// is drawn into a 1-bit picture with the raster library's line, filled
// rectangle and filled ellipse; `soft` asks for the softness map (24-bit
// documents). An empty tip when its picture cannot be made.
BrushTip MakeBrushTip(int size, TipForm form, int hardness, bool soft);

} // namespace tapetra
