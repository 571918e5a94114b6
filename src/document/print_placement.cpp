/*
 * Computes where the picture lands on the printed page, the page's shape inside the dialog's
 * preview box, and the print dialog's coupled width and height percentages. PlacePicture and
 * PreviewPage are pure functions. PrintPercentages holds the dialog's PrintChoice together with
 * the picture and page sizes, each at least 1. It rewrites one percentage whenever the other
 * changes while the aspect is kept.
 */
#include "print_placement.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tapetra {

namespace {

// Round to the nearest integer, halves to even.
int RoundEven(double v) { return static_cast<int>(std::nearbyint(v)); }

} // namespace

Rect PlacePicture(const PrintChoice& c, int P, int Q, int w, int h)
{
    // The 64-bit intermediates keep products such as P * h from overflowing int.
    std::int64_t W = P, H = Q;
    if (w <= 0 || h <= 0)
        return {0, 0, 0, 0};
    if (c.useFull) {
        if (c.keepAspect) {
            // The height limits when the page is too short for the width-scaled picture. Example:
            // page 1000 x 1400 and picture 200 x 400 give 2000 > 1400, so W = 700 and H = 1400.
            if (Q < std::int64_t{P} * h / w) {
                W = std::int64_t{Q} * w / h;
                H = Q;
            } else {
                H = std::int64_t{P} * h / w;
                W = P;
            }
        }
    } else {
        // Halves round to even: 50 % of 1001 is 500.5, which becomes 500.
        W = RoundEven(static_cast<double>(P) * c.breit / 100.0);
        H = RoundEven(static_cast<double>(Q) * c.hoch / 100.0);
    }
    // Centring splits the free space, with integer division rounding toward zero.
    const std::int64_t x = c.centre ? (P - W) / 2 : 0;
    const std::int64_t y = c.centre ? (Q - H) / 2 : 0;
    return {static_cast<int>(x), static_cast<int>(y), static_cast<int>(x + W), static_cast<int>(y + H)};
}

Rect PreviewPage(int boxW, int boxH, int pageW, int pageH)
{
    int w = boxW, h = boxH;
    if (pageW > 0 && pageH > 0) {
        if (pageH < pageW)
            h = static_cast<int>(std::int64_t{boxW} * pageH / pageW);
        else
            w = static_cast<int>(std::int64_t{boxH} * pageW / pageH);
    }
    const int x = (boxW - w) / 2, y = (boxH - h) / 2;
    return {x, y, x + w, y + h};
}

PrintPercentages::PrintPercentages(int pictureW, int pictureH, int pageW, int pageH)
    : w_(std::max(1, pictureW)), h_(std::max(1, pictureH)), pw_(std::max(1, pageW)), ph_(std::max(1, pageH))
{
}

void PrintPercentages::SetPage(int pageW, int pageH)
{
    pw_ = std::max(1, pageW);
    ph_ = std::max(1, pageH);
}

int PrintPercentages::clamp(double v) const { return static_cast<int>(std::clamp(std::trunc(v), 1.0, 100.0)); }

void PrintPercentages::BreitEditChange(int value)
{
    choice_.breit = std::clamp(value, 1, 100);
    if (coupling_ || !choice_.keepAspect)
        return;
    coupling_ = true;
    // The height percent that keeps the picture's shape on the page is breit * h / w * pw / ph.
    // Example: a 400 x 200 picture on a 1000 x 1000 page at breit 50 gives 25.
    const double x = static_cast<double>(choice_.breit) * h_ / w_ * pw_ / ph_;
    choice_.hoch = clamp(x);
    // A height clamped from outside 1 … 100 no longer matches the width, so the width is derived
    // back from it once.
    if (x < 1 || x > 100)
        choice_.breit = clamp(static_cast<double>(choice_.hoch) * w_ / h_ * ph_ / pw_);
    coupling_ = false;
}

void PrintPercentages::HochEditChange(int value)
{
    choice_.hoch = std::clamp(value, 1, 100);
    if (coupling_ || !choice_.keepAspect)
        return;
    coupling_ = true;
    const double x = static_cast<double>(choice_.hoch) * w_ / h_ * ph_ / pw_;
    choice_.breit = clamp(x);
    if (x < 1 || x > 100)
        choice_.hoch = clamp(static_cast<double>(choice_.breit) * h_ / w_ * pw_ / ph_);
    coupling_ = false;
}

void PrintPercentages::CoupleFromWidth() { BreitEditChange(choice_.breit); }

} // namespace tapetra
