/*
 * Small lookups used around a run: the failure message for a status, whether a selection suits an
 * entry, and the background colour and seed. Each of the last two falls back from the context to a
 * fixed or clock-derived value.
 */
#include "operation.h"

#include <chrono>

namespace tapetra {

std::string DepthSet::Text() const
{
    std::string text;
    // The order is fixed, so DepthSet{24, 1} reads "1, 24"; an empty set gives an empty string.
    for (int d : {1, 4, 8, 24})
        if (Has(d))
            text += (text.empty() ? "" : ", ") + std::to_string(d);
    return text;
}

bool Operation::TakesParameters() const
{
    for (const ParamForm& f : forms)
        if (!f.params.empty())
            return true;
    return false;
}

std::optional<FailureText> Operation::Failure(OpStatus status) const
{
    for (const FailureText& f : failures)
        if (f.status == status)
            return f;
    // Reached only when no listed text matches; the empty caption makes the application's title
    // show.
    if (status == OpStatus::NoMemory)
        return FailureText{OpStatus::NoMemory, kEditorNoMemoryText, {}};
    return std::nullopt;
}

std::optional<std::string> MaskProblem(const Operation& op, bool hasSelection)
{
    if (op.mask == MaskUse::Needs && !hasSelection)
        return std::string(op.name) + " needs a selection";
    if (op.mask == MaskUse::Refuses && hasSelection)
        return std::string(op.name) + " works on the whole picture only, not on a selection";
    return std::nullopt;
}

COLORREF BackgroundColour(const TDib& picture, const OpContext& context)
{
    if (context.background)
        return *context.background;
    if (picture.HasPalette)
        return static_cast<COLORREF>(DibColors(picture) - 1);
    return RGB(255, 255, 255);
}

std::uint32_t ChooseSeed(std::optional<std::uint32_t> parameter, const OpContext& context)
{
    if (parameter)
        return *parameter;
    if (context.seed)
        return *context.seed;
    // Folds the 64-bit tick count into 32 bits by XOR of its two halves.
    const auto ticks = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    return static_cast<std::uint32_t>(ticks ^ (ticks >> 32));
}

} // namespace tapetra
