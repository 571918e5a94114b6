// DibFilter: 5 x 5 convolution with a TFilterRecord.
//
// The sums of one picture row are formed for all of its bytes at once: in the
// working copy, the value that weight (c, r) meets for byte j of row y lies at
// byte j + 3c of working row y + r, whatever the channel. The kernel's rows
// are grouped by their pattern of column weights (a row that is a whole
// multiple of another shares its pattern): each group's working rows are
// first added up with their multiples, then the pattern's taps run along
// that one row of sums. A box filter is one group of five rows and five
// taps of weight 1, "Stark Schärfen" a box plus its centre row. The sum type
// is the narrowest that holds every possible sum exactly (255 times the sum
// of the weights' magnitudes; doubles, exact for whole numbers below 2^53,
// beyond 32 bits), so the grouped sums equal the plain ones. The
// rows are filtered in place in bands on the shared thread pool, each band
// reading the original rows from its own ring (see in_place_bands.h), so the
// sums are those of the working copy without a copy of the whole picture.
#include "filter_rows.h"
#include "filters.h"
#include "in_place_bands.h"
#include "pixel_passes.h"

#include "raster/base/row_bands.h"

#include <cstdlib>
#include <limits>
#include <new>
#include <numeric>
#include <optional>
#include <vector>

namespace tapetra {

namespace {

using ops::RowDivision;

// One pattern of column weights and the kernel rows that use it.
struct Group {
    int rows[5] = {};
    std::int64_t factor[5] = {}; // row r's weights are factor times the pattern
    int rowCount = 0;
    int offset[5] = {};          // byte offsets 3c of the pattern's non-zero columns
    std::int64_t weight[5] = {};
    int tapCount = 0;
};

std::vector<Group> GroupKernelRows(const TFilterRecord& f)
{
    std::vector<Group> groups;
    for (int r = 0; r < 5; ++r) {
        std::int64_t w[5];
        std::int64_t divisor = 0;
        for (int c = 0; c < 5; ++c) {
            w[c] = f.Weight(c, r);
            divisor = std::gcd(divisor, std::abs(w[c]));
        }
        if (divisor == 0)
            continue; // a row of zeros adds nothing
        // The pattern: the row divided by its common factor, first non-zero weight positive.
        for (int c = 0; c < 5; ++c)
            if (w[c] != 0) {
                if (w[c] < 0)
                    divisor = -divisor;
                break;
            }
        Group pattern;
        for (int c = 0; c < 5; ++c)
            if (w[c] != 0) {
                pattern.offset[pattern.tapCount] = 3 * c;
                pattern.weight[pattern.tapCount++] = w[c] / divisor;
            }
        Group* same = nullptr;
        for (Group& g : groups)
            if (g.tapCount == pattern.tapCount &&
                std::equal(g.offset, g.offset + g.tapCount, pattern.offset) &&
                std::equal(g.weight, g.weight + g.tapCount, pattern.weight))
                same = &g;
        if (!same) {
            groups.push_back(pattern);
            same = &groups.back();
        }
        same->rows[same->rowCount] = r;
        same->factor[same->rowCount++] = divisor;
    }
    return groups;
}

// The groups with their numbers in the sum type.
template <class Acc>
struct TypedGroup {
    int rows[5];
    Acc factor[5];
    int rowCount;
    int offset[5];
    Acc weight[5];
    int tapCount;
};

template <class Acc>
std::vector<TypedGroup<Acc>> Typed(const std::vector<Group>& groups)
{
    std::vector<TypedGroup<Acc>> typed;
    for (const Group& g : groups) {
        TypedGroup<Acc> t{};
        t.rowCount = g.rowCount;
        t.tapCount = g.tapCount;
        for (int i = 0; i < g.rowCount; ++i) {
            t.rows[i] = g.rows[i];
            t.factor[i] = static_cast<Acc>(g.factor[i]);
        }
        for (int i = 0; i < g.tapCount; ++i) {
            t.offset[i] = g.offset[i];
            t.weight[i] = static_cast<Acc>(g.weight[i]);
        }
        typed.push_back(t);
    }
    return typed;
}

// Writes the finished bytes of one row: all of them, or the selected runs.
void StoreRow(std::uint8_t* row, const std::uint8_t* line, const TDib* mask, int y, int w)
{
    if (!mask)
        return; // computed in place
    ForEachSelectedRun(DibRow(*mask, y), w, [&](int x, int count) {
        const auto at = static_cast<std::size_t>(x) * 3;
        std::copy_n(line + at, static_cast<std::size_t>(count) * 3, row + at);
    });
}

// Sums of 16 or 32 bits, or beyond in doubles: grouped rows and vector arithmetic.
template <class Acc>
OpStatus ConvolveGrouped(TDib& dib, const std::vector<Group>& groups, const TFilterRecord& f, const TDib* mask,
                         const ProgressFn& progress)
{
    const int w = DibWidth(dib);
    const auto n = static_cast<std::size_t>(w) * 3;
    const std::vector<TypedGroup<Acc>> typed = Typed<Acc>(groups);
    const RowDivision division = ops::MakeRowDivision(f.Divisor, f.Bias, sizeof(Acc) == 2 ? 15 : 31);

    struct Scratch {
        std::vector<Acc> sums, acc;
        std::vector<std::uint8_t> line;
    };
    const std::int64_t rowCost = static_cast<std::int64_t>(n) * 25;
    const bool done = ops::ForRowsInPlace<Scratch>(
        dib, 2, rowCost,
        [&](Scratch& s) {
            s.sums.resize(n + 12);
            s.acc.resize(n);
            if (mask)
                s.line.resize(n);
        },
        [&](int y, const ops::WidenedRing& ring, Scratch& s) {
            Acc* sums = s.sums.data();
            Acc* acc = s.acc.data();
            if (typed.empty())
                std::fill_n(acc, n, Acc{0});
            bool firstGroup = true;
            for (const TypedGroup<Acc>& g : typed) {
                const std::uint8_t* rows[5];
                for (int i = 0; i < g.rowCount; ++i)
                    rows[i] = ring.Row(y, g.rows[i] - 2);
                ops::SumRows(sums, n + 12, rows, g.factor, g.rowCount);
                ops::AddTaps(acc, sums, n, g.offset, g.weight, g.tapCount, firstGroup);
                firstGroup = false;
            }
            std::uint8_t* row = DibRow(dib, y);
            ops::DivideRow(mask ? s.line.data() : row, acc, n, division);
            StoreRow(row, s.line.data(), mask, y, w);
        },
        progress);
    return done ? OpStatus::Done : OpStatus::NoMemory;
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

    std::int64_t magnitude = 0;
    for (const std::int32_t wgt : filter.Weights)
        magnitude += std::abs(static_cast<std::int64_t>(wgt));
    // Every partial sum, grouped or not, lies within 255 times the sum of the
    // weights' magnitudes, so the type that holds that never overflows.
    const std::int64_t largest = 255 * magnitude;

    std::vector<Group> groups;
    try {
        groups = GroupKernelRows(filter);
    } catch (const std::bad_alloc&) {
        return OpStatus::NoMemory;
    }
    // Without memory for the rows nothing is written.
    if (largest <= std::numeric_limits<std::int16_t>::max())
        return ConvolveGrouped<std::int16_t>(dib, groups, filter, mask, progress);
    if (largest <= std::numeric_limits<std::int32_t>::max())
        return ConvolveGrouped<std::int32_t>(dib, groups, filter, mask, progress);
    return ConvolveGrouped<double>(dib, groups, filter, mask, progress);
}

} // namespace tapetra
