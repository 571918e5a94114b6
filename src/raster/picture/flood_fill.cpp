/*
 * Flood-fills a region of a 1-, 4-, 8- or 24-bit picture. FitsTheFill checks the start point and
 * checks that the work picture, and the mask when used, is 1-bit and the same size. The work
 * picture is then cleared, and MarkRegion sets one bit per joining pixel, using RegionTest to
 * accept colours within the tolerance of the start pixel's; it returns the region's bounding box.
 * FillRegion stops there and leaves the marks in the work picture. filldib goes on to paint the
 * marked runs with one colour, a tiled pattern or a gradient built from Ramp and Gradient.
 */
#include "flood_fill.h"

#include "rastra.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <optional>
#include <vector>

namespace tapetra {

namespace {

// Bits are numbered from the most significant, so x = 10 tests 0x20 of byte 1.
bool Bit(const std::uint8_t* row, int x) { return (row[x >> 3] & (0x80 >> (x & 7))) != 0; }

// Sets bits a..b (inclusive) of a 1-bit row.
void SetBits(std::uint8_t* row, int a, int b)
{
    // This works in three phases: single bits up to a byte boundary, then whole bytes, then the
    // tail. For a = 5 and b = 20, bits 5 to 7 are set singly, byte 1 becomes 0xFF, then bits 16 to
    // 20 are set singly.
    while (a <= b && (a & 7) != 0)
        row[a >> 3] |= static_cast<std::uint8_t>(0x80 >> (a & 7)), ++a;
    while (a + 7 <= b) {
        row[a >> 3] = 0xFF;
        a += 8;
    }
    while (a <= b)
        row[a >> 3] |= static_cast<std::uint8_t>(0x80 >> (a & 7)), ++a;
}

// The palette index of pixel x of a row of 1, 4 or 8 bits.
int IndexAt(const std::uint8_t* row, int x, int bits)
{
    switch (bits) {
    case 8: return row[x];
    // Even x is the high nibble and odd x the low nibble.
    case 4: return (x & 1) ? row[x >> 1] & 0x0F : row[x >> 1] >> 4;
    default: return Bit(row, x) ? 1 : 0;
    }
}

void PutIndex(std::uint8_t* row, int x, int bits, int v)
{
    switch (bits) {
    case 8: row[x] = static_cast<std::uint8_t>(v); break;
    case 4:
        if (x & 1)
            row[x >> 1] = static_cast<std::uint8_t>((row[x >> 1] & 0xF0) | (v & 0x0F));
        else
            row[x >> 1] = static_cast<std::uint8_t>((row[x >> 1] & 0x0F) | ((v & 0x0F) << 4));
        break;
    default:
        if (v & 1)
            row[x >> 3] |= static_cast<std::uint8_t>(0x80 >> (x & 7));
        else
            row[x >> 3] &= static_cast<std::uint8_t>(~(0x80 >> (x & 7)));
        break;
    }
}

void PutValue(std::uint8_t* row, int x, int bits, std::uint32_t v)
{
    // For 24 bits, v is a colour value with red in the low byte and is stored blue, green, red.
    // For palette depths, v is the index.
    if (bits == 24) {
        std::uint8_t* p = row + 3 * x;
        p[0] = static_cast<std::uint8_t>(GetBValue(v));
        p[1] = static_cast<std::uint8_t>(GetGValue(v));
        p[2] = static_cast<std::uint8_t>(GetRValue(v));
    } else {
        PutIndex(row, x, bits, static_cast<int>(v));
    }
}

bool Within(int a, int b, int tolerance) { return std::abs(a - b) <= tolerance; }

bool SameSize(const TDib& a, const TDib& b)
{
    return b.Bits && b.Info && DibWidth(a) == DibWidth(b) && DibHeight(a) == DibHeight(b);
}

struct Box {
    int x0, y0, x1, y1;
};

// Which pixels join the region: not marked yet, in the mask when it is in
// use, and of a colour close enough to the start pixel's.
class RegionTest {
public:
    RegionTest(const TDib& dib, const TDib& work, const TDib* mask, int sx, int sy, int tolerance)
        : dib_(dib), work_(work), mask_(mask), bits_(DibBitCount(dib))
    {
        // For 24 bits, each channel's accepted range is clamped to 0..255. A start value of 10
        // with tolerance 20 gives lo 0 and span 30; a start of 250 gives lo 230 and span 25.
        if (bits_ == 24) {
            const std::uint8_t* p = DibRow(dib, sy) + 3 * sx;
            // Each channel's range [lo, lo + span] within 0 … 255.
            auto range = [tolerance](int c, int& lo, unsigned& span) {
                lo = std::max(c - tolerance, 0);
                span = static_cast<unsigned>(std::min(c + tolerance, 255) - lo);
            };
            range(p[0], loB_, spanB_);
            range(p[1], loG_, spanG_);
            range(p[2], loR_, spanR_);
        } else {
            // For palette depths, each of the 256 logical palette entries is judged once by
            // colour, so different indices with close colours join the region.
            const PALETTEENTRY start = dib.LogPal.palPalEntry[IndexAt(DibRow(dib, sy), sx, bits_)];
            for (int i = 0; i < 256; ++i) {
                const PALETTEENTRY& e = dib.LogPal.palPalEntry[i];
                match_[static_cast<std::size_t>(i)] = Within(e.peRed, start.peRed, tolerance) &&
                                                      Within(e.peGreen, start.peGreen, tolerance) &&
                                                      Within(e.peBlue, start.peBlue, tolerance);
            }
        }
    }

    // This must be called before operator() or WorkRow for a row, because both read whichever row
    // was set last.
    void SetRow(int y)
    {
        row_ = DibRow(dib_, y);
        workRow_ = DibRow(work_, y);
        maskRow_ = mask_ ? DibRow(*mask_, y) : nullptr;
    }
    std::uint8_t* WorkRow() const { return workRow_; }

    bool operator()(int x) const
    {
        // Marked pixels fail, so the test also keeps any pixel from being taken twice. With a
        // mask, only pixels whose mask bit is set can join.
        if (Bit(workRow_, x) || (maskRow_ && !Bit(maskRow_, x)))
            return false;
        if (bits_ == 24) {
            const std::uint8_t* p = row_ + 3 * x;
            // Unsigned subtraction wraps values below lo to large numbers, so one comparison
            // checks both ends of each range.
            return static_cast<unsigned>(p[0] - loB_) <= spanB_ && static_cast<unsigned>(p[1] - loG_) <= spanG_ &&
                   static_cast<unsigned>(p[2] - loR_) <= spanR_;
        }
        return match_[static_cast<std::size_t>(IndexAt(row_, x, bits_))];
    }

private:
    const TDib& dib_;
    const TDib& work_;
    const TDib* mask_;
    int bits_;
    int loR_ = 0, loG_ = 0, loB_ = 0;
    unsigned spanR_ = 0, spanG_ = 0, spanB_ = 0;
    std::array<bool, 256> match_{};
    const std::uint8_t* row_ = nullptr;
    std::uint8_t* workRow_ = nullptr;
    const std::uint8_t* maskRow_ = nullptr;
};

// Marks the region in `work` with a scan-line fill. Each entry of the stack
// is a run of a row already marked; it grows to the left and right as far as
// the region goes, and the rows above and below are searched along it for
// runs that join, which are marked at once and stacked. So each pixel's
// colour is tested about once; marked pixels are passed over by whole bytes.
// Returns the region's bounding box.
Box MarkRegion(const TDib& dib, const TDib& work, const TDib* mask, int sx, int sy, int tolerance)
{
    const int w = DibWidth(dib), h = DibHeight(dib);
    RegionTest test(dib, work, mask, sx, sy, tolerance);
    // The box starts inverted, so x1 < x0 on return means nothing was marked.
    Box box{w, h, -1, -1};
    struct Run {
        int a, b, y;
    };
    std::vector<Run> runs;
    test.SetRow(sy);
    // Both callers clear the work picture, and the start colour always matches itself, so this
    // fails only when the mask excludes the start pixel.
    if (!test(sx))
        return box;
    // Runs are marked before they are stacked, so no run is stacked twice.
    SetBits(test.WorkRow(), sx, sx);
    runs.push_back({sx, sx, sy});
    while (!runs.empty()) {
        Run r = runs.back();
        runs.pop_back();
        test.SetRow(r.y);
        int a = r.a, b = r.b;
        // The popped run is widened as far as the region goes on both sides, and only the newly
        // reached pixels are marked.
        while (a > 0 && test(a - 1))
            --a;
        while (b < w - 1 && test(b + 1))
            ++b;
        if (a < r.a)
            SetBits(test.WorkRow(), a, r.a - 1);
        if (b > r.b)
            SetBits(test.WorkRow(), r.b + 1, b);
        // The box grows only from popped runs. Every stacked run is popped later, so the box ends
        // up covering all marked pixels.
        box.x0 = std::min(box.x0, a);
        box.x1 = std::max(box.x1, b);
        box.y0 = std::min(box.y0, r.y);
        box.y1 = std::max(box.y1, r.y);
        for (const int ny : {r.y - 1, r.y + 1}) {
            if (ny < 0 || ny >= h)
                continue;
            test.SetRow(ny);
            const std::uint8_t* marks = test.WorkRow();
            int x = a;
            while (x <= b) {
                // Whole bytes of marked pixels.
                if ((x & 7) == 0 && x + 7 <= b && marks[x >> 3] == 0xFF) {
                    x += 8;
                    continue;
                }
                if (!test(x)) {
                    ++x;
                    continue;
                }
                int e = x;
                // Each joining stretch of the neighbour row is marked and stacked. Its own
                // extension past a and b happens when it is popped.
                while (e < b && test(e + 1))
                    ++e;
                SetBits(test.WorkRow(), x, e);
                runs.push_back({x, e, ny});
                x = e + 1;
            }
        }
    }
    return box;
}

// A colour value at each of 256 steps from `from` to `to`.
std::array<std::uint32_t, 256> Ramp(const TDib& dib, std::uint32_t from, std::uint32_t to)
{
    const int bits = DibBitCount(dib);
    // 24-bit values are colour values. Palette values are indices whose colour is read from the
    // logical palette.
    auto rgbOf = [&](std::uint32_t v) -> COLORREF {
        if (bits == 24)
            return v & 0xFFFFFFu;
        const PALETTEENTRY& e = dib.LogPal.palPalEntry[v & 0xFFu];
        return RGB(e.peRed, e.peGreen, e.peBlue);
    };
    const COLORREF a = rgbOf(from), b = rgbOf(to);
    const int colours = DibColors(dib);
    std::array<std::uint32_t, 256> ramp{};
    for (int i = 0; i < 256; ++i) {
        // This is rounded interpolation, with ±127 rounding both rising and falling ramps. p = 0,
        // q = 100 and i = 128 give (12800 + 127) / 255 = 50.
        auto mix = [&](int p, int q) { return p + ((q - p) * i + (q > p ? 127 : -127)) / 255; };
        const COLORREF c = RGB(mix(GetRValue(a), GetRValue(b)), mix(GetGValue(a), GetGValue(b)),
                               mix(GetBValue(a), GetBValue(b)));
        if (bits == 24) {
            ramp[static_cast<std::size_t>(i)] = c;
            continue;
        }
        if (i == 0 || i == 255) { // the ends are the colours given
            ramp[static_cast<std::size_t>(i)] = (i == 0 ? from : to) & 0xFFu;
            continue;
        }
        // Between the ends, each step takes the nearest of the first DibColors entries by squared
        // distance. Ties keep the lower index.
        int best = 0;
        long bestDistance = -1;
        for (int k = 0; k < colours && k < 256; ++k) {
            const PALETTEENTRY& e = dib.LogPal.palPalEntry[k];
            const long dr = e.peRed - GetRValue(c), dg = e.peGreen - GetGValue(c), db = e.peBlue - GetBValue(c);
            const long d = dr * dr + dg * dg + db * db;
            if (bestDistance < 0 || d < bestDistance)
                best = k, bestDistance = d;
        }
        ramp[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(best);
    }
    return ramp;
}

// The position 0 … 1 of a pixel in a gradient over the box.
class Gradient {
public:
    Gradient(FillStyle style, int direction, const Box& box) : style_(style)
    {
        static constexpr int kDx[8] = {1, 0, -1, -1, -1, 0, 1, 1};
        static constexpr int kDy[8] = {1, 1, 1, 0, -1, -1, -1, 0};
        // Direction 0..7 picks a step from these tables, and any other value is treated as 0.
        const int d = direction >= 0 && direction < 8 ? direction : 0;
        dx_ = kDx[d], dy_ = kDy[d];
        // w_ and h_ are the box's spans (pixels minus one). The start point is the centre less
        // half the span along the direction, so direction 0 starts at (x0, y0) and direction 3 at
        // the middle of the x1 edge.
        w_ = box.x1 - box.x0, h_ = box.y1 - box.y0;
        cx_ = box.x0 + w_ / 2.0, cy_ = box.y0 + h_ / 2.0;
        sx_ = cx_ - dx_ * w_ / 2.0, sy_ = cy_ - dy_ * h_ / 2.0;
        // Along an axis the direction moves on, the radius is the full span. Along an axis it does
        // not move on, the start sits at the centre, so half the span suffices.
        rx_ = dx_ != 0 ? w_ : w_ / 2.0;
        ry_ = dy_ != 0 ? h_ : h_ / 2.0;
        reach_ = std::hypot(rx_, ry_);
        // This is the angle from the centre towards the start point, which the sunwheel measures
        // from.
        startAngle_ = (dx_ == 0 && dy_ == 0) ? 0.0 : std::atan2(static_cast<double>(-dy_), static_cast<double>(-dx_));
    }

    int Step(int x, int y) const
    {
        double t = 0;
        switch (style_) {
        case FillStyle::Linear: {
            // Each moving axis gives 0 at the start and 1 at the far side, averaged over the
            // moving axes. Direction 3 (dx = -1) gives t = 1 at x0 and 0 at x1.
            const double fx = w_ > 0 ? (x - sx_) * dx_ / w_ : 0.0;
            const double fy = h_ > 0 ? (y - sy_) * dy_ / h_ : 0.0;
            t = (fx + fy) / (std::abs(dx_) + std::abs(dy_));
            break;
        }
        case FillStyle::Rectangular:
            // This takes the larger of the two axis distances from the start, each scaled by its
            // radius.
            t = std::max(rx_ > 0 ? std::abs(x - sx_) / rx_ : 0.0, ry_ > 0 ? std::abs(y - sy_) / ry_ : 0.0);
            break;
        case FillStyle::Radial: t = reach_ > 0 ? std::hypot(x - sx_, y - sy_) / reach_ : 0.0; break;
        case FillStyle::Sunwheel: {
            // The exact centre has no angle and gets step 0.
            if (x == cx_ && y == cy_)
                break;
            constexpr double kTurn = 2 * std::numbers::pi;
            // The angle is measured from the start direction and wrapped into 0..2π.
            double a = std::fmod(std::atan2(y - cy_, x - cx_) - startAngle_, kTurn);
            if (a < 0)
                a += kTurn;
            t = a / kTurn;
            break;
        }
        default: break;
        }
        // t is clamped to 0..1 and rounded to a ramp index from 0 to 255.
        return static_cast<int>(std::lround(std::clamp(t, 0.0, 1.0) * 255));
    }

private:
    FillStyle style_;
    int dx_ = 1, dy_ = 1;
    int w_ = 0, h_ = 0;
    double cx_ = 0, cy_ = 0, sx_ = 0, sy_ = 0, rx_ = 0, ry_ = 0, reach_ = 0, startAngle_ = 0;
};

// Paints the pixels x0..x1 of row y in the colour value v.
void PaintSpan(const TDib& dib, int y, int x0, int x1, std::uint32_t v)
{
    std::uint8_t* row = DibRow(dib, y);
    const int bits = DibBitCount(dib);
    if (bits == 8) {
        std::memset(row + x0, static_cast<int>(v & 0xFF), static_cast<std::size_t>(x1 - x0 + 1));
        return;
    }
    if (bits == 24) {
        // One pixel, then copies of what is done, doubling.
        std::uint8_t* p = row + 3 * x0;
        const std::size_t total = 3 * static_cast<std::size_t>(x1 - x0 + 1);
        PutValue(row, x0, 24, v);
        // Each copy is at most as long as what is already done, so source and target never
        // overlap. For 5 pixels (15 bytes), copies of 3, 6 and 3 bytes follow the first pixel.
        for (std::size_t done = 3; done < total;) {
            const std::size_t n = std::min(done, total - done);
            std::memcpy(p + done, p, n);
            done += n;
        }
        return;
    }
    // 1- and 4-bit rows are painted pixel by pixel.
    for (int x = x0; x <= x1; ++x)
        PutValue(row, x, bits, v);
}

bool FitsTheFill(const TDib& dib, int x, int y, const TDib& mask, bool maskInUse, const TDib& work)
{
    if (!dib.Bits || !dib.Info || x < 0 || y < 0 || x >= DibWidth(dib) || y >= DibHeight(dib))
        return false;
    const int bits = DibBitCount(dib);
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24)
        return false;
    // The work picture must be 1-bit and the same size. The mask is checked only when it is in
    // use.
    return SameSize(dib, work) && DibBitCount(work) == 1 &&
           (!maskInUse || (SameSize(dib, mask) && DibBitCount(mask) == 1));
}

} // namespace

bool FillRegion(const TDib& dib, int x, int y, int tolerance, const TDib& mask, bool maskInUse, const TDib& work)
{
    if (!FitsTheFill(dib, x, y, mask, maskInUse, work))
        return false;
    // Marks left from an earlier fill would block the region, so the work picture is cleared
    // first. The new marks stay there for the caller.
    std::memset(work.Bits, 0, DibImageSize(work));
    MarkRegion(dib, work, maskInUse ? &mask : nullptr, x, y, std::max(tolerance, 0));
    return true;
}

bool filldib(const TDib& dib, int x, int y, std::uint32_t colour, std::uint32_t colour2, int tolerance,
             const TDib& mask, bool maskInUse, const TDib& work, int style, int direction, const TDib& pattern)
{
    if (!FitsTheFill(dib, x, y, mask, maskInUse, work))
        return false;
    const int bits = DibBitCount(dib);
    // Styles outside 0..5 are treated as style 0.
    const auto fillStyle = static_cast<FillStyle>(style >= 0 && style <= 5 ? style : 0);
    // A pattern must have pixels and the picture's depth; otherwise the call fails before anything
    // is marked.
    if (fillStyle == FillStyle::Pattern &&
        (!pattern.Bits || !pattern.Info || DibBitCount(pattern) != bits || DibWidth(pattern) < 1 ||
         DibHeight(pattern) < 1))
        return false;

    std::memset(work.Bits, 0, DibImageSize(work));
    const Box box = MarkRegion(dib, work, maskInUse ? &mask : nullptr, x, y, std::max(tolerance, 0));
    if (box.x1 < box.x0)
        return true; // the start pixel lies outside the mask

    std::array<std::uint32_t, 256> ramp{};
    std::optional<Gradient> gradient;
    // Uniform and pattern fills need no ramp. The other styles index a 256-step ramp by the
    // gradient step.
    if (fillStyle != FillStyle::Uniform && fillStyle != FillStyle::Pattern) {
        ramp = Ramp(dib, colour, colour2);
        gradient.emplace(fillStyle, direction, box);
    }
    const int pw = fillStyle == FillStyle::Pattern ? DibWidth(pattern) : 1;
    const int ph = fillStyle == FillStyle::Pattern ? DibHeight(pattern) : 1;

    // Paint the region run by run, reading it back from the work picture.
    for (int row = box.y0; row <= box.y1; ++row) {
        const std::uint8_t* marks = DibRow(work, row);
        std::uint8_t* pixels = DibRow(dib, row);
        // Patterns tile from the picture origin: row y uses pattern row y % ph, and pixel px uses
        // column px % pw.
        const std::uint8_t* source = fillStyle == FillStyle::Pattern ? DibRow(pattern, row % ph) : nullptr;
        int a = box.x0;
        while (a <= box.x1) {
            // A zero mark byte at a byte boundary skips eight unmarked pixels.
            if ((a & 7) == 0 && marks[a >> 3] == 0) {
                a += 8;
                continue;
            }
            if (!Bit(marks, a)) {
                ++a;
                continue;
            }
            int b = a;
            while (b < box.x1 && Bit(marks, b + 1))
                ++b;
            switch (fillStyle) {
            // colour is a colour value for 24 bits and an index otherwise, as PutValue takes it.
            case FillStyle::Uniform: PaintSpan(dib, row, a, b, colour); break;
            case FillStyle::Pattern:
                for (int px = a; px <= b; ++px) {
                    const int sx = px % pw;
                    if (bits == 24)
                        std::memcpy(pixels + 3 * px, source + 3 * sx, 3);
                    else
                        PutIndex(pixels, px, bits, IndexAt(source, sx, bits));
                }
                break;
            default:
                for (int px = a; px <= b; ++px)
                    PutValue(pixels, px, bits, ramp[static_cast<std::size_t>(gradient->Step(px, row))]);
                break;
            }
            a = b + 1;
        }
    }
    return true;
}

} // namespace tapetra
