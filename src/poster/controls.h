// Values of the controls that the poster formulas read and write, modelled
// without widgets: a value written from code is limited to the control's
// range, kept with the control's decimals, and runs the control's change
// handler when the shown value changes — the same re-entrance a window's
// edit control gives. The window binds its widgets to these models.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tapetra {

// A number with fixed decimals and a point as separator, whatever the locale.
std::string FormatFixed(double v, int decimals);

class SpinValue {
public:
    SpinValue(double min, double max, double step, int decimals, double value);

    double Value() const { return value_; }
    // Writes the value as a user or the program would; returns whether the shown value changed.
    bool SetValue(double v);
    // The value as shown: fixed decimals, a point as separator.
    std::string Text() const;

    double Min() const { return min_; }
    double Max() const { return max_; }
    int Decimals() const { return decimals_; }
    double Step() const { return step_; }
    void SetStep(double step);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

    std::function<void()> OnChange; // the program's handler
    std::function<void()> OnShow;   // a view that shows the control refreshes itself

private:
    double normalised(double v) const;
    double min_, max_, step_;
    int decimals_;
    double value_;
    bool enabled_ = true;
};

class CheckValue {
public:
    explicit CheckValue(bool checked) : checked_(checked) {}
    bool Checked() const { return checked_; }
    // A change of state runs the click handler, whether the user or the program made it.
    void SetChecked(bool checked);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

    std::function<void()> OnClick;
    std::function<void()> OnShow;

private:
    bool checked_;
    bool enabled_ = true;
};

// Radio buttons of one group: checking one unchecks the others; unchecking
// one leaves the group without a checked button. A change runs the click handler.
class RadioGroup {
public:
    RadioGroup(int count, int checked);
    bool Checked(int index) const;
    void SetChecked(int index, bool checked);
    int Count() const { return static_cast<int>(checked_.size()); }

    std::function<void()> OnClick;
    std::function<void()> OnShow;

private:
    std::vector<bool> checked_;
};

// A read-only text or status panel.
class TextValue {
public:
    const std::string& Text() const { return text_; }
    void SetText(const std::string& text);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    std::function<void()> OnShow;

private:
    std::string text_;
    bool enabled_ = true;
};

} // namespace tapetra
