// The page view's sheet as a picture: one sheet of the poster composed into a
// white page image at a chosen resolution, and saved as a BMP file.
#pragma once

#include "poster_layout.h"
#include "poster_plan.h"
#include "raster/device/device.h"
#include "raster/picture/tdib.h"

#include <string>

namespace tapetra {

// Size of the page image of a sheet at `quality` DPI:
// Trunc(Trunc(quality) * PageWidth / dpiX) x Trunc(Trunc(quality) * PageHeight / dpiY).
Size PageImageSize(const PosterPlan& plan, double quality);

// Sheet n (print order) composed into a new white 24-bit page image at
// `quality` DPI; Bits is nullptr when the image cannot be made.
TDib RenderPageImage(const PosterPlan& plan, double quality, int n);

// PicSaveBtnClick after the file dialog: renders sheet thepageed at QualiED
// and writes it as a BMP file under exactly `path`, with the messages of the
// button. Returns whether the file was written.
bool SaveSheetImage(PosterLayout& layout, const std::string& path);

} // namespace tapetra
