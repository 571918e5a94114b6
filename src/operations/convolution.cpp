// DibFilter: 5 x 5 convolution with a TFilterRecord.
//
// The sums of one picture row are formed for all of its bytes at once: in the
// working copy, the value that weight (c, r) meets for byte j of row y lies at
// byte j + 3c of working row y + r, whatever the channel. So each non-zero
// weight adds one shifted working row into a row of accumulators. The
// accumulator type is the narrowest that holds every possible sum exactly
// (255 times the sum of the weights' magnitudes), and the division, bias and
// clamp are one table over all possible sums when that range is modest.
#include "filters.h"
#include "pixel_passes.h"

#include <cstdlib>
#include <limits>
#include <new>
#include <vector>

namespace tapetra {

namespace {

struct Tap {
    int column;
    int row;
    std::int32_t weight;
};

// Largest range of sums turned into a table of results (one byte each).
constexpr std::int64_t kMaxTableSpan = std::int64_t{1} << 20;

template <class Acc>
void AccumulateRow(Acc* __restrict acc, std::size_t n, const std::vector<Tap>& taps, const TDib& work, int y)
{
    bool first = true;
    for (const Tap& t : taps) {
        const std::uint8_t* __restrict s = DibRow(work, y + t.row) + 3 * t.column;
        const auto w = static_cast<Acc>(t.weight);
        if (first) {
            for (std::size_t j = 0; j < n; ++j)
                acc[j] = static_cast<Acc>(w * static_cast<Acc>(s[j]));
            first = false;
        } else if (w == 1) {
            for (std::size_t j = 0; j < n; ++j)
                acc[j] = static_cast<Acc>(acc[j] + s[j]);
        } else if (w == -1) {
            for (std::size_t j = 0; j < n; ++j)
                acc[j] = static_cast<Acc>(acc[j] - s[j]);
        } else {
            for (std::size_t j = 0; j < n; ++j)
                acc[j] = static_cast<Acc>(acc[j] + w * static_cast<Acc>(s[j]));
        }
    }
    if (first)
        for (std::size_t j = 0; j < n; ++j)
            acc[j] = 0;
}

std::uint8_t FinalValue(std::int64_t sum, std::int64_t divisor, std::int64_t bias)
{
    return ops::Clamp255(sum / divisor + bias);
}

template <class Acc>
bool Convolve(TDib& dib, const TDib& work, const std::vector<Tap>& taps, const TFilterRecord& f, std::int64_t minSum,
              std::int64_t maxSum, const TDib* mask, const ProgressFn& progress)
{
    const int w = DibWidth(dib);
    const int h = DibHeight(dib);
    const auto n = static_cast<std::size_t>(w) * 3;
    const std::int64_t divisor = f.Divisor;
    const std::int64_t bias = f.Bias;
    const std::int64_t span = maxSum - minSum + 1;

    std::vector<Acc> acc;
    std::vector<std::uint8_t> table;
    try {
        acc.resize(n);
        if (span <= kMaxTableSpan) {
            table.resize(static_cast<std::size_t>(span));
            for (std::int64_t s = minSum; s <= maxSum; ++s)
                table[static_cast<std::size_t>(s - minSum)] = FinalValue(s, divisor, bias);
        }
    } catch (const std::bad_alloc&) {
        return false;
    }

    const std::uint8_t* lut = table.empty() ? nullptr : table.data() - minSum;
    auto store = [&](std::uint8_t* __restrict out, const Acc* __restrict sums, std::size_t count) {
        if (lut) {
            for (std::size_t j = 0; j < count; ++j)
                out[j] = lut[sums[j]];
        } else {
            for (std::size_t j = 0; j < count; ++j)
                out[j] = FinalValue(sums[j], divisor, bias);
        }
    };

    for (int y = 0; y < h; ++y) {
        AccumulateRow(acc.data(), n, taps, work, y);
        std::uint8_t* row = DibRow(dib, y);
        if (!mask) {
            store(row, acc.data(), n);
        } else {
            ForEachSelectedRun(DibRow(*mask, y), w, [&](int x, int count) {
                const auto at = static_cast<std::size_t>(x) * 3;
                store(row + at, acc.data() + at, static_cast<std::size_t>(count) * 3);
            });
        }
        Report(progress, ops::Percent(y, h));
    }
    return true;
}

} // namespace

OpStatus DibFilter(TDib& dib, const TFilterRecord& filter, const TDib* mask, const ProgressFn& progress)
{
    using namespace ops;
    if (!Usable(dib, mask) || filter.Divisor == 0)
        return OpStatus::BadInput;
    if (DibBitCount(dib) != 24)
        return OpStatus::NotApplicable;
    ProgressBracket bracket(progress);

    std::vector<Tap> taps;
    std::int64_t positive = 0;
    std::int64_t negative = 0;
    for (int c = 0; c < 5; ++c)
        for (int r = 0; r < 5; ++r) {
            const std::int32_t wgt = filter.Weight(c, r);
            if (wgt == 0)
                continue;
            taps.push_back({c, r, wgt});
            (wgt > 0 ? positive : negative) += wgt;
        }
    const std::int64_t minSum = 255 * negative;
    const std::int64_t maxSum = 255 * positive;
    const std::int64_t largest = std::max(-minSum, maxSum);

    TDib work;
    if (!MakeFilterWorkingCopy(dib, work, progress))
        return OpStatus::NoMemory;
    // Every partial sum lies between minSum and maxSum, so the type that holds
    // both ends never overflows.
    bool ok;
    if (largest <= std::numeric_limits<std::int16_t>::max())
        ok = Convolve<std::int16_t>(dib, work, taps, filter, minSum, maxSum, mask, progress);
    else if (largest <= std::numeric_limits<std::int32_t>::max())
        ok = Convolve<std::int32_t>(dib, work, taps, filter, minSum, maxSum, mask, progress);
    else
        ok = Convolve<std::int64_t>(dib, work, taps, filter, minSum, maxSum, mask, progress);
    if (!ok) // nothing has been written yet
        return OpStatus::NoMemory;
    return OpStatus::Done;
}

} // namespace tapetra
