// The nearest colour of a palette: the entry with the least sum of squared
// channel differences, as the platform's GetNearestPaletteIndex finds it.
// When several entries are equally near, the one with the lowest index wins.
//
// NearestColour answers exactly what the full search over every entry
// answers, without looking at every entry: the colour space is cut into
// 32 x 32 x 32 boxes of 8 x 8 x 8 colours, and each box keeps the few entries
// that can be nearest to some colour inside it. An entry whose least
// distance to the box is larger than the greatest distance of some other
// entry to the box can never win there, nor tie. Entries that repeat an
// earlier entry's colour never win either (the earlier one does) and are left
// out from the start.
#pragma once

#include "standard_palettes.h"

#include <cstdint>
#include <span>
#include <vector>

namespace tapetra {

// The full search over all entries; -1 for an empty palette.
int NearestByFullSearch(std::span<const Rgb> palette, int r, int g, int b);

class NearestColour {
public:
    // At most 256 entries; an empty palette answers 0.
    explicit NearestColour(std::span<const Rgb> palette);

    int Find(int r, int g, int b) const
    {
        const std::uint32_t box = (static_cast<std::uint32_t>(r >> 3) << 10) |
                                  (static_cast<std::uint32_t>(g >> 3) << 5) | static_cast<std::uint32_t>(b >> 3);
        const std::uint8_t* c = candidates_.data() + start_[box];
        const std::uint8_t* end = candidates_.data() + start_[box + 1];
        int best = *c;
        int bestDistance = Distance(best, r, g, b);
        for (++c; c < end; ++c) {
            const int d = Distance(*c, r, g, b);
            if (d < bestDistance) { // candidates come in index order: the lower index keeps a tie
                bestDistance = d;
                best = *c;
            }
        }
        return best;
    }

    std::span<const Rgb> Palette() const { return palette_; }

private:
    int Distance(int i, int r, int g, int b) const
    {
        const Rgb& e = palette_[static_cast<std::size_t>(i)];
        const int dr = r - e.r, dg = g - e.g, db = b - e.b;
        return dr * dr + dg * dg + db * db;
    }

    std::vector<Rgb> palette_;
    std::vector<std::uint32_t> start_;      // 32768 + 1 offsets into candidates_
    std::vector<std::uint8_t> candidates_; // entry indices per box, ascending
};

} // namespace tapetra
