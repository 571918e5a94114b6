// Random noise, and the removal of lone noisy pixels by a thresholded 5 x 5
// mean.
#include "effects.h"
#include "filters.h"
#include "pixel_passes.h"
#include "row_bands.h"
#include "selection.h"

#include <array>
#include <cstdlib>
#include <vector>

namespace tapetra {

namespace {

// A small uniform generator (a permuted congruential generator, 64-bit state,
// 32-bit output), written here so that one seed gives the same noise with
// every compiler and library.
class Random {
public:
    explicit Random(std::uint32_t seed)
    {
        next();
        state_ += seed;
        next();
    }
    std::uint32_t next()
    {
        const std::uint64_t old = state_;
        state_ = old * 6364136223846793005ull + kIncrement;
        const auto shifted = static_cast<std::uint32_t>(((old >> 18) ^ old) >> 27);
        const auto rot = static_cast<std::uint32_t>(old >> 59);
        return (shifted >> rot) | (shifted << ((32 - rot) & 31));
    }
    // Uniform over 0 … n - 1 (n >= 1), without the bias of a plain modulo:
    // the high half of next() * n, drawing again in the rare cases that would
    // favour some values.
    std::uint32_t below(std::uint32_t n)
    {
        std::uint64_t m = std::uint64_t{next()} * n;
        auto low = static_cast<std::uint32_t>(m);
        if (low < n) {
            const std::uint32_t threshold = (0u - n) % n;
            while (low < threshold) {
                m = std::uint64_t{next()} * n;
                low = static_cast<std::uint32_t>(m);
            }
        }
        return static_cast<std::uint32_t>(m >> 32);
    }

private:
    static constexpr std::uint64_t kIncrement = 1442695040888963407ull;
    std::uint64_t state_ = 0;
};

} // namespace

OpStatus AddNoise(TDib& dib, int s, int p, std::uint32_t seed, const TDib* mask, const ProgressFn& progress)
{
    if (!ops::Usable(dib, mask) || s < 1 || p < 0)
        return OpStatus::BadInput;
    if (DibBitCount(dib) != 24)
        return OpStatus::NotApplicable;
    ops::ProgressBracket bracket(progress);
    Random random(seed);
    const auto strength = static_cast<std::uint32_t>(s);
    const int half = s / 2;
    // One draw decides for each pixel, then three more change it; the order
    // of the draws (row by row from the top, left to right, blue, green, red)
    // makes a seed's noise reproducible, so this runs on one thread.
    ops::ForEachSelected24(dib, mask, progress, [&](std::uint8_t* px, int n) {
        for (int i = 0; i < n; ++i, px += 3) {
            if (random.below(100) >= static_cast<std::uint32_t>(p))
                continue;
            for (int c = 0; c < 3; ++c)
                px[c] = ops::Clamp255(px[c] + static_cast<int>(random.below(strength)) - half);
        }
    });
    return OpStatus::Done;
}

OpStatus DelNoise(TDib& dib, int g, const TDib* mask, const ProgressFn& progress)
{
    if (!ops::Usable(dib, mask))
        return OpStatus::BadInput;
    if (DibBitCount(dib) != 24)
        return OpStatus::NotApplicable;
    ops::ProgressBracket bracket(progress);
    TDib copy;
    if (!MakeFilterWorkingCopy(dib, copy))
        return OpStatus::NoMemory;
    const int w = DibWidth(dib);
    const int h = DibHeight(dib);
    const int columns = (w + 4) * 3; // channel values of a working copy row

    // Each band keeps the sums of five working copy rows for every column
    // and channel, moving them down one row at a time.
    const bool done = ops::ForBands(h, progress, [&](int begin, int end) {
        std::vector<int> sums(static_cast<std::size_t>(columns), 0);
        for (int r = begin; r < begin + 5; ++r) {
            const std::uint8_t* in = DibRow(copy, r);
            for (int i = 0; i < columns; ++i)
                sums[static_cast<std::size_t>(i)] += in[i];
        }
        for (int y = begin; y < end; ++y) {
            if (y > begin) {
                const std::uint8_t* gone = DibRow(copy, y - 1);
                const std::uint8_t* come = DibRow(copy, y + 4);
                for (int i = 0; i < columns; ++i)
                    sums[static_cast<std::size_t>(i)] += come[i] - gone[i];
            }
            std::uint8_t* out = DibRow(dib, y);
            const std::uint8_t* maskRow = mask ? DibRow(*mask, y) : nullptr;
            // The window of picture pixel x covers working copy columns x … x + 4.
            std::array<int, 3> window{};
            for (int k = 0; k < 5; ++k)
                for (int c = 0; c < 3; ++c)
                    window[static_cast<std::size_t>(c)] += sums[static_cast<std::size_t>(3 * k + c)];
            for (int x = 0; x < w; ++x) {
                if (x > 0)
                    for (int c = 0; c < 3; ++c)
                        window[static_cast<std::size_t>(c)] += sums[static_cast<std::size_t>(3 * (x + 4) + c)] -
                                                               sums[static_cast<std::size_t>(3 * (x - 1) + c)];
                if (maskRow && !((maskRow[x >> 3] >> (7 - (x & 7))) & 1))
                    continue;
                std::uint8_t* px = out + 3 * x;
                const int m0 = window[0] / 25, m1 = window[1] / 25, m2 = window[2] / 25;
                if (std::abs(m0 - px[0]) > g || std::abs(m1 - px[1]) > g || std::abs(m2 - px[2]) > g) {
                    px[0] = static_cast<std::uint8_t>(m0);
                    px[1] = static_cast<std::uint8_t>(m1);
                    px[2] = static_cast<std::uint8_t>(m2);
                }
            }
        }
    }, 8);
    return done ? OpStatus::Done : OpStatus::NoMemory;
}

} // namespace tapetra
