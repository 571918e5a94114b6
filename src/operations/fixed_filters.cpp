// The twelve fixed filters of the image menu.
#include "color_adjustments.h"
#include "filters.h"

namespace tapetra {

namespace {

using Rows5 = std::array<std::array<std::int32_t, 5>, 5>;
using Rows3 = std::array<std::array<std::int32_t, 3>, 3>;

// Weights as they lie in the picture, rows top to bottom.
TFilterRecord FromRows(std::int32_t divisor, std::int32_t bias, const Rows5& rows)
{
    TFilterRecord f;
    f.Divisor = divisor;
    f.Bias = bias;
    // SetWeight takes the column first, so rows[r][c] lands at x = c, y = r; with the indices
    // swapped, kLeftRight would act as kTopBottom.
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            f.SetWeight(c, r, rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]);
    return f;
}

// A 3 x 3 kernel in the centre of the window, the outer ring 0.
TFilterRecord FromRows(std::int32_t divisor, std::int32_t bias, const Rows3& rows)
{
    // Value-initialised, so the outer ring of the 5 x 5 window stays 0; rows[0][0] lands at
    // wide[1][1], the corner of the 3 x 3 centre.
    Rows5 wide{};
    for (std::size_t r = 0; r < 3; ++r)
        for (std::size_t c = 0; c < 3; ++c)
            wide[r + 1][c + 1] = rows[r][c];
    return FromRows(divisor, bias, wide);
}

Rows5 Sharpen5()
{
    Rows5 rows{};
    for (auto& row : rows)
        row.fill(-1);
    // Twenty-four weights of -1 and a centre of 60 sum to 36, the divisor this kernel gets below;
    // kSharpen3 likewise sums to its divisor 12.
    rows[2][2] = 60;
    return rows;
}

Rows5 Ones5()
{
    Rows5 rows{};
    for (auto& row : rows)
        row.fill(1);
    return rows;
}

constexpr Rows3 kEdges9{{{-1, -1, -1}, {-1, 9, -1}, {-1, -1, -1}}};
constexpr Rows3 kEdges8{{{-1, -1, -1}, {-1, 8, -1}, {-1, -1, -1}}};
constexpr Rows3 kLeftRight{{{-1, 0, 1}, {-1, 0, 1}, {-1, 0, 1}}};
constexpr Rows3 kTopBottom{{{-1, -1, -1}, {0, 0, 0}, {1, 1, 1}}};
constexpr Rows3 kCross{{{0, 1, 0}, {1, 1, 1}, {0, 1, 0}}};
constexpr Rows3 kOnes3{{{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}};
constexpr Rows3 kSharpen3{{{-1, -1, -1}, {-1, 20, -1}, {-1, -1, -1}}};

} // namespace

const std::array<FixedFilter, 12>& FixedFilters()
{
    // Built once, on the first call, and kept for the program's life, so the pointers
    // FindFixedFilter hands out stay valid. Each divisor equals its kernel's weight sum (5, 9, 25)
    // or is 1 where the weights sum to 0 or 1; the contour entry reuses kEdges8 and differs from
    // the second entry only by invertAfter.
    static const std::array<FixedFilter, 12> filters{{
        {"Eckenhervorheben1", "&Ecken hervorheben", FromRows(1, 0, kEdges9), false},
        {"Eckenfinden1", "Ecken &finden", FromRows(1, 0, kEdges8), false},
        {"HorizontaleEckenfinden1", "&Horizontale Ecken finden", FromRows(1, 0, kLeftRight), false},
        {"VertikaleEckenfinden1", "&Vertikale Ecken finden", FromRows(1, 0, kTopBottom), false},
        {"Konturenzeichnen1", "&Konturen zeichnen", FromRows(1, 0, kEdges8), true},
        {"SchwachWeichzeichnen1", "Schwach We&ichzeichnen", FromRows(5, 0, kCross), false},
        {"Soften1", "&Weichzeichnen", FromRows(9, 0, kOnes3), false},
        {"StarkSoften1", "Stark W&eichzeichnen", FromRows(25, 0, Ones5()), false},
        {"Sharpen1", "&Schärfen", FromRows(12, 0, kSharpen3), false},
        {"StarkSchrfen1", "Stark Sch&ärfen", FromRows(36, 0, Sharpen5()), false},
        {"Emboss1", "Emboss &Horizontal", FromRows(1, 128, kLeftRight), false},
        {"EmbossVertikal1", "Emboss &Vertikal", FromRows(1, 128, kTopBottom), false},
    }};
    return filters;
}

const FixedFilter* FindFixedFilter(std::string_view caption)
{
    // The first entry whose caption matches wins; nullptr when none does.
    for (const FixedFilter& f : FixedFilters())
        if (SameCaption(f.caption, caption))
            return &f;
    return nullptr;
}

OpStatus ApplyFixedFilter(TDib& dib, const FixedFilter& filter, const TDib* mask, const ProgressFn& progress)
{
    const OpStatus status = DibFilter(dib, filter.filter, mask, progress);
    // The inversion runs only when the filter reports Done, with the same mask and progress; any
    // other status is returned without inverting.
    if (status == OpStatus::Done && filter.invertAfter)
        return DibInvert(dib, mask, progress);
    return status;
}

} // namespace tapetra
