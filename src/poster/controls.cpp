/*
 * Value models for form controls: a number spin, a check box, a radio group and a text. Each holds
 * its state and reports through optional callbacks: OnShow when anything shown changes, and
 * OnChange or OnClick when the value itself changes. Numbers are stored exactly as their
 * fixed-decimal text reads, so comparing them with == shows a real change.
 */
#include "controls.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace tapetra {

std::string FormatFixed(double v, int decimals)
{
    // A large double in fixed notation runs past 300 digits before its decimals, hence the size.
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    return std::string(buf, r.ptr);
}

namespace {
void notify(const std::function<void()>& f)
{
    if (f)
        f();
}


} // namespace

SpinValue::SpinValue(double min, double max, double step, int decimals, double value)
    : min_(min), max_(max), step_(step), decimals_(decimals), value_(0)
{
    value_ = normalised(value);
}

double SpinValue::normalised(double v) const
{
    if (std::isnan(v))
        v = min_;
    // This requires min not above max. Reading the text back makes value_ match what is shown:
    // with one decimal, 2.349 becomes 2.3.
    v = std::clamp(v, min_, max_);
    // Keep exactly what the control shows: format with its decimals and read back.
    const std::string text = FormatFixed(v, decimals_);
    double back = v;
    std::from_chars(text.data(), text.data() + text.size(), back);
    return back;
}

bool SpinValue::SetValue(double v)
{
    const double n = normalised(v);
    // A value that rounds to the current one changes nothing. With one decimal and 2.3 held,
    // SetValue(2.34) returns false and calls no callback.
    if (n == value_)
        return false;
    value_ = n;
    notify(OnShow);
    notify(OnChange);
    return true;
}

std::string SpinValue::Text() const { return FormatFixed(value_, decimals_); }

void SpinValue::SetStep(double step)
{
    step_ = step;
    notify(OnShow);
}

void SpinValue::SetEnabled(bool enabled)
{
    if (enabled_ != enabled) {
        enabled_ = enabled;
        notify(OnShow);
    }
}

void CheckValue::SetChecked(bool checked)
{
    if (checked_ == checked)
        return;
    checked_ = checked;
    notify(OnShow);
    notify(OnClick);
}

void CheckValue::SetEnabled(bool enabled)
{
    if (enabled_ != enabled) {
        enabled_ = enabled;
        notify(OnShow);
    }
}

RadioGroup::RadioGroup(int count, int checked) : checked_(static_cast<std::size_t>(count), false)
{
    if (checked >= 0 && checked < count)
        checked_[static_cast<std::size_t>(checked)] = true;
}

bool RadioGroup::Checked(int index) const
{
    return index >= 0 && index < Count() && checked_[static_cast<std::size_t>(index)];
}

void RadioGroup::SetChecked(int index, bool checked)
{
    if (index < 0 || index >= Count())
        return;
    // Checking an index clears the others, while unchecking one may leave none checked. OnClick
    // runs only when some flag differs from this copy.
    const std::vector<bool> before = checked_;
    if (checked)
        std::fill(checked_.begin(), checked_.end(), false);
    checked_[static_cast<std::size_t>(index)] = checked;
    notify(OnShow);
    if (checked_ != before)
        notify(OnClick);
}

void TextValue::SetText(const std::string& text)
{
    if (text_ != text) {
        text_ = text;
        notify(OnShow);
    }
}

void TextValue::SetEnabled(bool enabled)
{
    if (enabled_ != enabled) {
        enabled_ = enabled;
        notify(OnShow);
    }
}

} // namespace tapetra
