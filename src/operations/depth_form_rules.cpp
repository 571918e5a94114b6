/*
 * Keeps the state of the depth dialogs apart from their windows. It maps the four list entries to
 * depths and classifies a change as raising or lowering. It also tracks the palette, method and
 * Windows-colour choices of the lowering dialog, keeping them consistent with what is enabled.
 * Settings then turns that state into what DepthDownTo receives.
 */
#include "depth_form_rules.h"

namespace tapetra {

namespace {
constexpr int kListDepths[] = {1, 4, 8, 24};
} // namespace

int DepthListIndex(int bits)
{
    for (int i = 0; i < 4; ++i)
        if (kListDepths[i] == bits)
            return i;
    // Any depth not in the list returns index 3, which is 24 bits.
    return 3;
}

int DepthOfListIndex(int index) { return index >= 0 && index < 4 ? kListDepths[index] : 24; }

DepthChange DepthChangeFor(int fromBits, int toBits)
{
    if (toBits < fromBits)
        return DepthChange::Down;
    if (toBits > fromBits)
        return DepthChange::Up;
    return DepthChange::None;
}

// Any n other than 1 or 4 is treated as 8.
DepthDownFormRules::DepthDownFormRules(int n) : n_(n == 1 || n == 4 ? n : 8) {}

void DepthDownFormRules::ChoosePalette(bool optimized)
{
    // For 1 bit the palette buttons are disabled, so the click changes nothing.
    if (!PaletteEnabled())
        return;
    optimized_ = optimized;
    // For example, with 8 bits and ordered dithering chosen, a switch to the optimised palette
    // disables dithering, so the method becomes Floyd–Steinberg.
    if (method_ == DepthMethod::Ordered && !DitherEnabled())
        method_ = DepthMethod::FloydSteinberg;
}

void DepthDownFormRules::ChooseMethod(DepthMethod method)
{
    if (method == DepthMethod::Ordered && !DitherEnabled())
        return;
    method_ = method;
}

DepthDownSettings DepthDownFormRules::Settings() const
{
    DepthDownSettings s;
    s.depth = n_;
    s.method = method_;
    s.optimized = optimized_;
    // The stored choice is kept but only passed on where enabled, so it survives a palette switch.
    s.windowsColours = windowsColours_ && WindowsColoursEnabled();
    // This is 1 << n, for example 256 for 8 bits.
    s.colours = Colours();
    return s;
}

} // namespace tapetra
