// Colour adjustments of the editor's "Farben" menu and the retouch tab.
//
// Every function changes the picture in place and keeps its size and depth:
// - palette pictures (4 and 8 bits) by rewriting their 16 or 256 palette
//   entries (logical palette, colour table and palette handle stay in step);
//   their pixel indices stay, so the selection plays no part;
// - 24-bit pictures pixel by pixel, only where the selection mask (if given)
//   has a 1; every other byte keeps its value;
// - 1-bit pictures: DibInvert inverts the pixel bytes, Helligkeit and Kontrast
//   rewrite the two palette entries, the others leave them alone
//   (NotApplicable).
// Channel values are 0 … 255, divisions truncate toward zero, results are
// limited to 0 … 255. Parameters outside the dialogs' ranges (the operation
// catalogue holds them) are computed with the same formulas without
// overflowing.
//
// Progress: 0 at the start and at the end; in between i * 100 / (n - 1) for
// palette entry i of n, or for row y of a picture h rows high.
#pragma once

#include "op_status.h"

#include "raster/base/progress.h"
#include "raster/picture/tdib.h"

#include <cstdint>

namespace tapetra {

// c' = 255 - c.
OpStatus DibInvert(TDib& dib, const TDib* mask = nullptr, const ProgressFn& progress = {});
// c' = c + b.
OpStatus Helligkeit(TDib& dib, int b, const TDib* mask = nullptr, const ProgressFn& progress = {});
// Toward 127 for k < 100, away from the middle for k > 100.
OpStatus Kontrast(TDib& dib, int k, const TDib* mask = nullptr, const ProgressFn& progress = {});
// Each channel stretched around 128 by (s + 100) / 100.
OpStatus Saettigung(TDib& dib, int s, const TDib* mask = nullptr, const ProgressFn& progress = {});
// Luminance >= high gives white, <= shadow black, otherwise c + mid - 128.
OpStatus HighMidShadow(TDib& dib, int high, int mid, int shadow, const TDib* mask = nullptr,
                       const ProgressFn& progress = {});
// Each channel scaled by (p + 100) / 100.
OpStatus RedGreenBlue(TDib& dib, int r, int g, int b, const TDib* mask = nullptr, const ProgressFn& progress = {});
// The colour becomes HSLtoRGB(hue, sat, luminance).
OpStatus Colorize(TDib& dib, int hue, int sat, const TDib* mask = nullptr, const ProgressFn& progress = {});
// c' = round(2c - 256 (c / 256)^gamma): gamma > 1 brightens.
OpStatus Gamma(TDib& dib, double gamma, const TDib* mask = nullptr, const ProgressFn& progress = {});
// Luminance into all three channels.
OpStatus DibGrayscale(TDib& dib, const TDib* mask = nullptr, const ProgressFn& progress = {});
// Spreads the luminance range found in the picture (or selection) over 0 … 255.
OpStatus StretchHistogramm(TDib& dib, const TDib* mask = nullptr, const ProgressFn& progress = {});
// Clears the lowest n bits of every channel.
OpStatus DibPoster(TDib& dib, std::uint8_t n, const TDib* mask = nullptr, const ProgressFn& progress = {});
// Inverts colours whose R + G + B reaches 3 (255 - t).
OpStatus DibSolar(TDib& dib, int t, const TDib* mask = nullptr, const ProgressFn& progress = {});

} // namespace tapetra
