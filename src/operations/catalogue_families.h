// The families of the operation catalogue, each in its own file, appended in
// the order of the editor's menus.
#pragma once

#include "operation.h"

#include <vector>

namespace tapetra {

// The twelve colour adjustments of the "F&arben" menu.
void AddColourOperations(std::vector<Operation>& catalogue);
// DibFilter with the fixed and the user filters, erode and dilate.
void AddFilterOperations(std::vector<Operation>& catalogue);
// Palette files and colour depth: the rest of the "F&arben" menu.
void AddDepthOperations(std::vector<Operation>& catalogue);
// Mirroring, rotation, borders, canvas, crop, resize and the deformations.
void AddGeometryOperations(std::vector<Operation>& catalogue);
// Shadow, button, mosaic, adding and removing noise.
void AddEffectOperations(std::vector<Operation>& catalogue);

} // namespace tapetra
