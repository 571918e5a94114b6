/*
 * Turns the layout's controls and state into a PosterPlan value and derives the print order from
 * it. MakePosterPlan copies the fields one by one, and UpdatedPosterPlan first refreshes the
 * options from the check boxes. SheetsInPrintOrder lists every grid position, and
 * SheetInPrintOrder picks one of them by its 1-based number.
 */
#include "poster_plan.h"

namespace tapetra {

bool PosterPlan::IsSkipped(int column, int row) const
{
    // Positions outside the 101 x 101 array count as not switched off, so no read goes past the
    // array.
    if (column < 0 || row < 0 || column >= kMaxSheets || row >= kMaxSheets)
        return false;
    // The index is column-major: column 3, row 2 sits at 3 * 101 + 2 = 305.
    return Skipped[static_cast<std::size_t>(column * kMaxSheets + row)] != 0;
}

bool PosterPlan::Drawable() const
{
    return PagesX > 0 && PagesY > 0 && SheetsW > 0 && SheetsH > 0 && Picture.Bits != nullptr;
}

PosterPlan MakePosterPlan(const PosterLayout& layout)
{
    PosterPlan p;
    p.Picture = layout.Picture;
    p.Page = layout.Quantities();
    p.PagesX = layout.PagesX;
    p.PagesY = layout.PagesY;
    p.SheetsW = layout.SheetsW;
    p.SheetsH = layout.SheetsH;
    p.Gx = layout.Gx();
    p.Gy = layout.Gy();
    p.Options = layout.Options;
    p.Skipped = layout.Skipped;
    p.RowsFirst = layout.ZeilenWeise();
    p.LeaveOutSkipped = layout.LeaveOutSkipped();
    p.RenderOwn = layout.RenderOwn();
    return p;
}

PosterPlan UpdatedPosterPlan(PosterLayout& layout)
{
    // UpdateOptions copies the check boxes into layout.Options, which MakePosterPlan then copies
    // into the plan.
    layout.UpdateOptions();
    return MakePosterPlan(layout);
}

std::vector<SheetPosition> SheetsInPrintOrder(const PosterPlan& plan)
{
    std::vector<SheetPosition> order;
    if (plan.PagesX < 1 || plan.PagesY < 1)
        return order;
    order.reserve(static_cast<std::size_t>(plan.PagesX) * static_cast<std::size_t>(plan.PagesY));
    // With RowsFirst on a 3 x 2 grid, outer runs over the 2 rows and inner over the 3 columns,
    // giving (0,0), (1,0), (2,0), (0,1) and so on. Here b is the column, so it comes first in
    // SheetPosition.
    const int outer = plan.RowsFirst ? plan.PagesY : plan.PagesX;
    const int inner = plan.RowsFirst ? plan.PagesX : plan.PagesY;
    for (int a = 0; a < outer; ++a)
        for (int b = 0; b < inner; ++b)
            order.push_back(plan.RowsFirst ? SheetPosition{b, a} : SheetPosition{a, b});
    return order;
}

std::optional<SheetPosition> SheetInPrintOrder(const PosterPlan& plan, int n)
{
    // The whole list is rebuilt on each call, so the cost grows with PagesX * PagesY.
    const std::vector<SheetPosition> order = SheetsInPrintOrder(plan);
    if (n < 1 || static_cast<std::size_t>(n) > order.size())
        return std::nullopt;
    return order[static_cast<std::size_t>(n - 1)];
}

} // namespace tapetra
