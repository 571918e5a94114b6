// 5 x 5 neighbourhood filters on 24-bit pictures: the convolution with a
// TFilterRecord, the two luminance-driven filters and the editor's twelve
// fixed filters.
//
// Each filter reads the original picture with a 2-pixel border that repeats
// the nearest edge pixel (see MakeFilterWorkingCopy), never pixels it has
// already written, and writes only the pixels inside the selection mask
// (nullptr = all); near the mask's edge the window still sees the unselected
// neighbours. The convolution and the two luminance filters keep only the
// few original rows they still need (in_place_bands.h) instead of a whole
// copy. Palette pictures are left alone (NotApplicable). When the memory for
// the rows cannot be had the picture stays as it was (NoMemory); the
// operation shows no message, so a preview can run it again and again, and
// its caller tells the user (the operation catalogue holds the text).
//
// Progress: 0 at the start and at the end, row * 100 / (height - 1) while
// filtering.
#pragma once

#include "filter_record.h"
#include "menu_caption.h"
#include "op_status.h"

#include "raster/base/progress.h"
#include "raster/picture/tdib.h"

#include <array>
#include <string>
#include <string_view>

namespace tapetra {

// The picture (24 bits) with a 2-pixel border on every side that repeats the
// nearest edge pixel: 4 pixels wider and 4 rows higher; picture pixel (x, y)
// lies at (x + 2, y + 2). Returns false, and `copy` holds no pixels, when the
// picture is not a 24-bit one or the copy cannot be allocated.
bool MakeFilterWorkingCopy(const TDib& dib, TDib& copy, const ProgressFn& progress = {});

// Per channel: sum of weight(c, r) x value at (x + c - 2, y + r - 2), divided
// by the divisor (truncating toward zero), plus the bias, limited to 0 … 255.
// A divisor of 0 is refused (BadInput).
OpStatus DibFilter(TDib& dib, const TFilterRecord& filter, const TDib* mask = nullptr,
                   const ProgressFn& progress = {});

// "Auswaschen": where the window's mean luminance is below 96, the pixel
// becomes half the window's mean colour.
OpStatus DibErodeFilter(TDib& dib, const TDib* mask = nullptr, const ProgressFn& progress = {});
// "Erweitern": where the window's mean luminance is above 160, the pixel
// becomes a grey of 1.25 times that luminance (at most 255).
OpStatus DibDilateFilter(TDib& dib, const TDib* mask = nullptr, const ProgressFn& progress = {});

struct FixedFilter {
    const char* menuItem;  // the menu item's name
    const char* caption;   // its caption, with the "&" before the access key
    TFilterRecord filter;  // divisor, bias and weights; name and caption empty
    bool invertAfter;      // "Konturen zeichnen": the result is inverted
};

// The twelve fixed filters of the image menu, in menu order.
const std::array<FixedFilter, 12>& FixedFilters();

// The fixed filter with this caption (with or without its "&"), or nullptr.
const FixedFilter* FindFixedFilter(std::string_view caption);

// Runs a fixed filter: DibFilter, then DibInvert when the filter asks for it.
OpStatus ApplyFixedFilter(TDib& dib, const FixedFilter& filter, const TDib* mask = nullptr,
                          const ProgressFn& progress = {});

} // namespace tapetra
