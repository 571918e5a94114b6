// The rules of the size dialog "Größe verändern" without its window: the new
// width and height (1 … 32767), the aspect coupling of
// "Seitenverhältnis beibehalten" and whether "Farbwerte interpolieren" is
// offered. The window feeds each edit's change in and shows the values back.
#pragma once

namespace tapetra {

// What the dialog's OK hands to Resize (geometry.h).
struct ResizeChoice {
    int width = 1;
    int height = 1;
    bool interpolate = false;
};

class ResizeFormRules {
public:
    static constexpr int kMinSide = 1;
    static constexpr int kMaxSide = 32767;

    // The reference size W × H is the picture's; both edits start there.
    ResizeFormRules(int refWidth, int refHeight, int bits, bool keepAspect, bool interpolate);

    // A change of "Neue Breite:": with the aspect kept the height becomes
    // trunc(width · H / W). The height set here does not feed back.
    void SetWidth(int width);
    // A change of "Neue Höhe:": with the aspect kept the width becomes
    // trunc(height · W / H).
    void SetHeight(int height);
    // Checking the box applies the width rule to the current width.
    void SetKeepAspect(bool on);
    void SetInterpolate(bool on) { interpolate_ = on; }

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool KeepAspect() const { return keepAspect_; }
    bool Interpolate() const { return interpolate_; }
    // Interpolation is offered for pictures of more than 8 bits only.
    bool InterpolateEnabled() const { return bits_ > 8; }

    // A checked but disabled interpolation is not used.
    ResizeChoice Choice() const { return {width_, height_, interpolate_ && InterpolateEnabled()}; }

private:
    int refWidth_;
    int refHeight_;
    int bits_;
    bool keepAspect_;
    bool interpolate_;
    int width_;
    int height_;
};

} // namespace tapetra
