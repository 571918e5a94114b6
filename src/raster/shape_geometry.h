// Pixel geometry shared by the picture shapes and the software device:
// which pixels an ellipse covers, row by row.
#pragma once

#include <vector>

namespace tapetra {

struct RowSpan {
    int left;
    int right; // inclusive
};

// Spans of the ellipse inscribed in the inclusive box left..right x top..bottom
// (left <= right, top <= bottom): one span per row from top to bottom. A pixel
// belongs to the ellipse when its centre lies inside; every row has at least
// its middle pixel.
std::vector<RowSpan> EllipseRows(int left, int top, int right, int bottom);

// The outline of those rows: for each row the left and right runs that close
// the outline towards the neighbouring rows, so the outline has no gaps.
// Returns pairs of spans (left run, right run) per row; they may overlap.
std::vector<std::pair<RowSpan, RowSpan>> EllipseOutlineRows(const std::vector<RowSpan>& rows);

} // namespace tapetra
