#include "brush_stroke.h"

#include "document/document_frame.h"
#include "document/editor_controls.h"
#include "document/pixel_row.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace tapetra {

namespace {

enum class StampMode { Normal, Clone, Replace, Retouch };

int Red(std::uint32_t c) { return static_cast<int>(c & 0xFFu); }
int Green(std::uint32_t c) { return static_cast<int>((c >> 8) & 0xFFu); }
int Blue(std::uint32_t c) { return static_cast<int>((c >> 16) & 0xFFu); }
std::uint32_t Rgb(int r, int g, int b)
{
    return static_cast<std::uint32_t>(r) | (static_cast<std::uint32_t>(g) << 8) | (static_cast<std::uint32_t>(b) << 16);
}

// One segment's stamps on the frame's picture. The picture's geometry, the
// tip and the per-tip-pixel transparency are worked out once per segment;
// each candidate pixel then costs a few table reads and, on 24-bit
// pictures, three byte blends in place.
class Stamper {
public:
    Stamper(TMDIChild& frame, const BrushSettings& settings, BrushTip tip, Point segmentStart, int colour)
        : frame_(frame), settings_(settings), tip_(std::move(tip)), start_(segmentStart),
          colour_(static_cast<std::uint32_t>(colour)), width_(DibWidth(frame.Dib)), height_(DibHeight(frame.Dib)),
          bits_(DibBitCount(frame.Dib)), selection_(frame.HasSelection && frame.SelDib.Bits)
    {
        if (frame.CloneActive)
            mode_ = StampMode::Clone;
        else if (frame.ReplaceMode)
            mode_ = StampMode::Replace;
        else if (frame.RetouchMode && bits_ == 24)
            mode_ = StampMode::Retouch;
        if (bits_ == 24) {
            const int s = tip_.size, t = settings.transparency;
            transparency_.resize(static_cast<std::size_t>(s) * static_cast<std::size_t>(s));
            for (int j = 0; j < s; ++j)
                for (int i = 0; i < s; ++i) {
                    const int e = tip_.Softness(i, j);
                    transparency_[static_cast<std::size_t>(j * s + i)] =
                        static_cast<std::uint8_t>(e == 0 ? t : e + (100 - e) * t / 100);
                }
        }
        if (mode_ == StampMode::Clone) {
            const Point base =
                settings.cloneAligned ? frame.CloneOrigin : frame.ToPicture(frame.CloneStrokeStart);
            cloneDx_ = frame.CloneSource.x - base.x;
            cloneDy_ = frame.CloneSource.y - base.y;
        }
        if (mode_ == StampMode::Replace)
            prepareReplace();
        orderFree_ = settings.density >= 100 &&
                     (mode_ == StampMode::Normal || mode_ == StampMode::Replace ||
                      (mode_ == StampMode::Retouch && (settings.retouch == RetouchEffect::Aufhellen ||
                                                       settings.retouch == RetouchEffect::Abdunkeln)));
    }

    void Stamp(Point centre)
    {
        const int s = tip_.size;
        const int left = centre.x + tip_.lo, top = centre.y + tip_.lo;
        // Only tip pixels inside the picture are candidates.
        const int i0 = std::max(0, -left), i1 = std::min(s, width_ - left);
        const int j0 = std::max(0, -top), j1 = std::min(s, height_ - top);
        if (orderFree_) {
            // Each pixel's result depends on its own old value only: row by
            // row, along the picture's memory.
            for (int j = j0; j < j1; ++j)
                for (int i = i0; i < i1; ++i)
                    if (tip_.Inside(i, j))
                        candidate(left + i, top + j, i, j);
            return;
        }
        // Column by column, each from the top: the order the candidates
        // draw their random numbers and a clone or the mix reads what it
        // has just written.
        for (int i = i0; i < i1; ++i) {
            const int x = left + i;
            for (int j = j0; j < j1; ++j) {
                if (!tip_.Inside(i, j))
                    continue;
                candidate(x, top + j, i, j);
            }
        }
    }

private:
    bool densityMisses() { return settings_.density < 100 && RandomBelow(frame_, 100) >= settings_.density; }
    bool unselected(int x, int y) const
    {
        return selection_ && !pixel_row::Bit(DibRow(frame_.SelDib, y), x);
    }
    std::uint32_t get(int x, int y) const { return pixel_row::Get(DibRow(frame_.Dib, y), x, bits_); }
    // A sample near the edge: points beyond the picture read its nearest edge pixel.
    std::uint32_t getClamped(int x, int y) const
    {
        return get(std::clamp(x, 0, width_ - 1), std::clamp(y, 0, height_ - 1));
    }

    void candidate(int x, int y, int i, int j)
    {
        switch (mode_) {
        case StampMode::Clone: {
            if (unselected(x, y) || densityMisses())
                return;
            const int qx = x + cloneDx_, qy = y + cloneDy_;
            if (qx < 0 || qy < 0 || qx >= width_ || qy >= height_)
                return;
            put(x, y, i, j, get(qx, qy));
            return;
        }
        case StampMode::Replace:
            if (unselected(x, y) || !matchesReplaceColour(get(x, y)) || densityMisses())
                return;
            put(x, y, i, j, colour_);
            return;
        case StampMode::Retouch:
            if (densityMisses() || unselected(x, y))
                return;
            put(x, y, i, j, retouched(x, y));
            return;
        case StampMode::Normal:
            if (densityMisses() || unselected(x, y))
                return;
            put(x, y, i, j, colour_);
            return;
        }
    }

    std::uint32_t retouched(int x, int y)
    {
        const int s = tip_.size;
        switch (settings_.retouch) {
        case RetouchEffect::Aufhellen: {
            const std::uint32_t v = get(x, y);
            return Rgb(std::min(255, Red(v) + 8), std::min(255, Green(v) + 8), std::min(255, Blue(v) + 8));
        }
        case RetouchEffect::Abdunkeln: {
            const std::uint32_t v = get(x, y);
            return Rgb(std::max(0, Red(v) - 8), std::max(0, Green(v) - 8), std::max(0, Blue(v) - 8));
        }
        case RetouchEffect::Verschmieren: {
            // Every candidate samples near the segment's start, dragging its colour along.
            const int ry = RandomBelow(frame_, s);
            const int rx = RandomBelow(frame_, s);
            return getClamped(start_.x + tip_.lo + s / 2 - rx, start_.y + tip_.lo + s / 2 - ry);
        }
        case RetouchEffect::Mixen: {
            const int ry = RandomBelow(frame_, s);
            const int rx = RandomBelow(frame_, s);
            return getClamped(x + s / 2 - rx, y + s / 2 - ry);
        }
        }
        return get(x, y);
    }

    // PutBrushPixel: palette pictures take the index as it is; 24-bit ones
    // blend the colour over the old bytes with the tip pixel's transparency.
    void put(int x, int y, int i, int j, std::uint32_t colour)
    {
        std::uint8_t* row = DibRow(frame_.Dib, y);
        if (bits_ != 24) {
            pixel_row::Put(row, x, bits_, colour);
            return;
        }
        const int g = transparency_[static_cast<std::size_t>(j * tip_.size + i)];
        const int k = 100 - g;
        std::uint8_t* p = row + 3 * x;
        p[0] = static_cast<std::uint8_t>((k * Blue(colour) + g * p[0]) / 100);
        p[1] = static_cast<std::uint8_t>((k * Green(colour) + g * p[1]) / 100);
        p[2] = static_cast<std::uint8_t>((k * Red(colour) + g * p[2]) / 100);
    }

    // SplitColor of a colour value: the palette entry's channels for
    // pictures of up to 256 colours, else the value's own.
    std::uint32_t split(std::uint32_t value) const
    {
        if (bits_ == 24)
            return value & 0xFFFFFFu;
        const PALETTEENTRY& e = frame_.Dib.LogPal.palPalEntry[value & 0xFFu];
        return Rgb(e.peRed, e.peGreen, e.peBlue);
    }

    void prepareReplace()
    {
        const std::uint32_t target = split(static_cast<std::uint32_t>(frame_.ReplaceColor));
        r0_ = Red(target);
        g0_ = Green(target);
        b0_ = Blue(target);
        if (bits_ != 24) {
            const int entries = std::min(256, DibColors(frame_.Dib));
            for (int k = 0; k < entries; ++k)
                indexMatches_[static_cast<std::size_t>(k)] = channelsMatch(split(static_cast<std::uint32_t>(k)));
        }
    }
    bool channelsMatch(std::uint32_t c) const
    {
        const int t = settings_.tolerance;
        return std::abs(Red(c) - r0_) <= t && std::abs(Green(c) - g0_) <= t && std::abs(Blue(c) - b0_) <= t;
    }
    // MatchesReplaceColor: every channel within the tolerance of ReplaceColor's.
    bool matchesReplaceColour(std::uint32_t v) const
    {
        return bits_ == 24 ? channelsMatch(v) : indexMatches_[v & 0xFFu];
    }

    TMDIChild& frame_;
    const BrushSettings& settings_;
    BrushTip tip_;
    Point start_;
    std::uint32_t colour_;
    int width_, height_, bits_;
    bool selection_;
    StampMode mode_ = StampMode::Normal;
    bool orderFree_ = false; // no random numbers and no reads of other pixels
    std::vector<std::uint8_t> transparency_; // per tip pixel, 24-bit pictures
    int cloneDx_ = 0, cloneDy_ = 0;
    int r0_ = 0, g0_ = 0, b0_ = 0;
    std::array<bool, 256> indexMatches_{};
};

} // namespace

BrushSettings BrushSettingsOf(const EditorControls& c)
{
    BrushSettings s;
    s.size = c.SizeEdit.Value();
    s.form = static_cast<TipForm>(c.FormBox.Index());
    s.hardness = c.HardEdit.Value();
    s.density = c.DensEdit.Value();
    s.transparency = c.OpaCityEdit.Value();
    s.cloneAligned = c.CloneBox.Index() == 0;
    s.retouch = static_cast<RetouchEffect>(c.RetouchBox.Index());
    s.tolerance = c.TolEdit.Value();
    return s;
}

int RandomBelow(TMDIChild& frame, int n)
{
    // Multiply and shift: uniform up to n / 2^32, and cheaper than a division.
    return static_cast<int>((static_cast<std::uint64_t>(frame.Random()) * static_cast<std::uint64_t>(n)) >> 32);
}

std::optional<Rect> BrushLine(TMDIChild& frame, const BrushSettings& settings, Point from, Point to, int colour)
{
    if (!frame.Dib.Bits || settings.size < 1)
        return std::nullopt;
    const int w = DibWidth(frame.Dib), h = DibHeight(frame.Dib);
    const int s = settings.size, m = s / 2, lo = s % 2 ? -m : -m + 1;
    // The box every stamp of the segment stays in, within the picture.
    const Rect box{std::max(0, std::min(from.x, to.x) + lo), std::max(0, std::min(from.y, to.y) + lo),
                   std::min(w, std::max(from.x, to.x) + m + 1), std::min(h, std::max(from.y, to.y) + m + 1)};
    if (box.left >= box.right || box.top >= box.bottom)
        return std::nullopt;
    BrushTip tip = MakeBrushTip(s, settings.form, settings.hardness, DibBitCount(frame.Dib) == 24);
    if (tip.Empty())
        return std::nullopt;
    Stamper stamper(frame, settings, std::move(tip), from, colour);
    WalkStroke(from, to, [&](Point p) { stamper.Stamp(p); });
    return box;
}

} // namespace tapetra
