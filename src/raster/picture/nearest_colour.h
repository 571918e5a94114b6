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
    // An entry: its index and colour.
    struct Match {
        std::uint8_t r, g, b, index;
        int Distance(int red, int green, int blue) const
        {
            const int dr = red - r, dg = green - g, db = blue - b;
            return dr * dr + dg * dg + db * db;
        }
    };

    // At most 256 entries; an empty palette answers 0.
    explicit NearestColour(std::span<const Rgb> palette);

    // The nearest entry with its colour.
    Match Nearest(int r, int g, int b) const
    {
        const Box& box = boxes_[(static_cast<std::uint32_t>(r >> 3) << 10) |
                                (static_cast<std::uint32_t>(g >> 3) << 5) | static_cast<std::uint32_t>(b >> 3)];
        Match best = box.first;
        if (box.more == 0) // most boxes have a single candidate
            return best;
        int bestDistance = best.Distance(r, g, b);
        const Match* c = more_.data() + (box.more >> kCountBits);
        const Match* end = c + (box.more & kCountMask);
        for (; c < end; ++c) { // candidates come in index order: the lower index keeps a tie
            const int d = c->Distance(r, g, b);
            const bool nearer = d < bestDistance;
            best = nearer ? *c : best;
            bestDistance = nearer ? d : bestDistance;
        }
        return best;
    }

    int Find(int r, int g, int b) const { return Nearest(r, g, b).index; }

    std::span<const Rgb> Palette() const { return palette_; }

private:
    // The first candidate of a box of 8 x 8 x 8 colours, and where the others
    // are (first << kCountBits | number; 0 when there are none).
    struct Box {
        Match first;
        std::uint32_t more;
    };
    static constexpr std::uint32_t kCountBits = 9, kCountMask = (1u << kCountBits) - 1;

    std::vector<Rgb> palette_;
    std::vector<Box> boxes_; // 32 x 32 x 32
    std::vector<Match> more_;
};

} // namespace tapetra
