// Helligkeit, Kontrast and Saettigung: the three sliders of the brightness
// dialog, each a per-channel table.
#include "color_adjustments.h"
#include "pixel_passes.h"

namespace tapetra {

namespace {

// Brightness and contrast also rewrite the two entries of 1-bit pictures.
int EntriesByDepth(const TDib& dib)
{
    // Other depths give 0 palette entries to rewrite.
    switch (DibBitCount(dib)) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
    }
}

} // namespace

OpStatus Helligkeit(TDib& dib, int b, const TDib* mask, const ProgressFn& progress)
{
    using namespace ops;
    if (!Usable(dib, mask))
        return OpStatus::BadInput;
    ProgressBracket bracket(progress);
    // Adds b to every channel value; b may be negative.
    const auto table = MakeTable([b](std::int64_t c) { return c + b; });
    ApplyChannelTable(dib, table, EntriesByDepth(dib), mask, progress);
    return OpStatus::Done;
}

OpStatus Kontrast(TDib& dib, int k, const TDib* mask, const ProgressFn& progress)
{
    using namespace ops;
    if (!Usable(dib, mask))
        return OpStatus::BadInput;
    ProgressBracket bracket(progress);
    const std::int64_t kk = k;
    // Up to 100, values are pulled toward 127 by k percent, so k = 50 maps 27 to 77. Above 100,
    // values are pushed toward the ends, so k = 150 maps 200 to 228 and 100 to 50.
    const auto table = MakeTable([kk](std::int64_t c) -> std::int64_t {
        if (kk <= 100)
            return (c - 127) * kk / 100 + 127;
        if (c >= 128)
            return 255 - (255 - c) * (200 - kk) / 100;
        return c * (200 - kk) / 100;
    });
    ApplyChannelTable(dib, table, EntriesByDepth(dib), mask, progress);
    return OpStatus::Done;
}

OpStatus Saettigung(TDib& dib, int s, const TDib* mask, const ProgressFn& progress)
{
    using namespace ops;
    if (!Usable(dib, mask))
        return OpStatus::BadInput;
    // 1-bit pictures are refused here, unlike with brightness and contrast.
    if (DibBitCount(dib) == 1)
        return OpStatus::NotApplicable;
    ProgressBracket bracket(progress);
    // s is a percent change. s = 0 gives factor 100, which leaves values unchanged; s = -100 maps
    // every value to 128.
    const std::int64_t factor = std::int64_t{s} + 100;
    const auto table = MakeTable([factor](std::int64_t c) { return (c - 128) * factor / 100 + 128; });
    ApplyChannelTable(dib, table, PaletteEntries(dib), mask, progress);
    return OpStatus::Done;
}

} // namespace tapetra
