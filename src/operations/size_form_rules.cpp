#include "size_form_rules.h"

#include <algorithm>
#include <cstdint>

namespace tapetra {

namespace {

int ClampSide(std::int64_t v)
{
    return static_cast<int>(std::clamp<std::int64_t>(v, ResizeFormRules::kMinSide, ResizeFormRules::kMaxSide));
}

// trunc(value · num / den); the sides are at most 32767, so 64 bits hold the
// product. A picture without pixels leaves the other side as it is.
std::int64_t Scaled(int value, int num, int den, int fallback)
{
    if (den <= 0 || num <= 0)
        return fallback;
    return static_cast<std::int64_t>(value) * num / den;
}

} // namespace

ResizeFormRules::ResizeFormRules(int refWidth, int refHeight, int bits, bool keepAspect, bool interpolate)
    : refWidth_(refWidth), refHeight_(refHeight), bits_(bits), keepAspect_(keepAspect), interpolate_(interpolate),
      width_(ClampSide(refWidth)), height_(ClampSide(refHeight))
{
}

void ResizeFormRules::SetWidth(int width)
{
    width_ = ClampSide(width);
    if (keepAspect_)
        height_ = ClampSide(Scaled(width_, refHeight_, refWidth_, height_));
}

void ResizeFormRules::SetHeight(int height)
{
    height_ = ClampSide(height);
    if (keepAspect_)
        width_ = ClampSide(Scaled(height_, refWidth_, refHeight_, width_));
}

void ResizeFormRules::SetKeepAspect(bool on)
{
    keepAspect_ = on;
    if (on)
        SetWidth(width_);
}

} // namespace tapetra
