#include "nearest_colour.h"

#include <algorithm>
#include <array>
#include <climits>

namespace tapetra {

int NearestByFullSearch(std::span<const Rgb> palette, int r, int g, int b)
{
    int best = -1, bestDistance = INT_MAX;
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const int dr = r - palette[i].r, dg = g - palette[i].g, db = b - palette[i].b;
        const int d = dr * dr + dg * dg + db * db;
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

namespace {

// A box of colours, each channel lo[c] .. hi[c] inclusive (0 = red).
struct ColourBox {
    int lo[3], hi[3];
};

int Component(const Rgb& e, int c) { return c == 0 ? e.r : c == 1 ? e.g : e.b; }

// Least and greatest squared distance from an entry to any colour of the box.
int LeastDistance(const Rgb& e, const ColourBox& box)
{
    int d = 0;
    for (int c = 0; c < 3; ++c) {
        const int v = Component(e, c);
        const int off = v < box.lo[c] ? box.lo[c] - v : v > box.hi[c] ? v - box.hi[c] : 0;
        d += off * off;
    }
    return d;
}

int GreatestDistance(const Rgb& e, const ColourBox& box)
{
    int d = 0;
    for (int c = 0; c < 3; ++c) {
        const int v = Component(e, c);
        const int off = std::max(v - box.lo[c], box.hi[c] - v);
        d += off * off;
    }
    return d;
}

// The entries among `from` (ascending) that can be nearest to some colour of
// the box, ascending.
void Candidates(const std::vector<Rgb>& palette, const std::vector<std::uint8_t>& from, const ColourBox& box,
                std::vector<std::uint8_t>& out)
{
    int bound = INT_MAX;
    for (std::uint8_t i : from)
        bound = std::min(bound, GreatestDistance(palette[i], box));
    out.clear();
    for (std::uint8_t i : from)
        if (LeastDistance(palette[i], box) <= bound)
            out.push_back(i);
}

} // namespace

NearestColour::NearestColour(std::span<const Rgb> palette)
    : palette_(palette.begin(), palette.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(palette.size(), 256)))
{
    if (palette_.empty())
        palette_.push_back(Rgb{0, 0, 0});
    // Entries that repeat an earlier colour can only lose a tie to it.
    std::vector<std::uint8_t> distinct;
    for (std::size_t i = 0; i < palette_.size(); ++i) {
        const Rgb& e = palette_[i];
        const bool repeat = std::any_of(distinct.begin(), distinct.end(), [&](std::uint8_t j) {
            return palette_[j].r == e.r && palette_[j].g == e.g && palette_[j].b == e.b;
        });
        if (!repeat)
            distinct.push_back(static_cast<std::uint8_t>(i));
    }

    // Two levels: the candidates of 512 boxes of 32^3 colours first, then
    // those of their 64 boxes of 8^3 colours from them alone (an entry that
    // can win in the small box can win in the large one).
    std::vector<std::vector<std::uint8_t>> coarse(512);
    for (int box = 0; box < 512; ++box) {
        const int R = box >> 6, G = (box >> 3) & 7, B = box & 7;
        Candidates(palette_, distinct, ColourBox{{R * 32, G * 32, B * 32}, {R * 32 + 31, G * 32 + 31, B * 32 + 31}},
                   coarse[static_cast<std::size_t>(box)]);
    }
    boxes_.assign(32768, Box{});
    more_.reserve(32768);
    std::vector<std::uint8_t> fine;
    for (int box = 0; box < 32768; ++box) {
        const int r = box >> 10, g = (box >> 5) & 31, b = box & 31;
        const auto& from = coarse[static_cast<std::size_t>(((r >> 2) << 6) | ((g >> 2) << 3) | (b >> 2))];
        Candidates(palette_, from, ColourBox{{r * 8, g * 8, b * 8}, {r * 8 + 7, g * 8 + 7, b * 8 + 7}}, fine);
        auto match = [this](std::uint8_t i) { return Match{palette_[i].r, palette_[i].g, palette_[i].b, i}; };
        Box& slot = boxes_[static_cast<std::size_t>(box)];
        slot.first = match(fine.front());
        if (fine.size() > 1)
            slot.more = static_cast<std::uint32_t>(more_.size() << kCountBits) | static_cast<std::uint32_t>(fine.size() - 1);
        for (std::size_t k = 1; k < fine.size(); ++k)
            more_.push_back(match(fine[k]));
    }
}

} // namespace tapetra
