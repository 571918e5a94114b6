// The editor's zoom and the mapping between paint-box points (pixels of the
// zoomed view, origin at the picture's top-left corner) and picture points.
//
// A zoom is ZoomNum:ZoomDen with one of the two equal to 1 and the other in
// 1 … 16: 31 levels from 1:16 to 16:1. All divisions truncate toward zero, so
// points left of or above the picture map toward 0, as the view computes them.
#pragma once

#include <string>

namespace tapetra {

struct Zoom {
    int num = 1; // ZoomNum
    int den = 1; // ZoomDen
    bool operator==(const Zoom&) const = default;

    // Paint-box coordinate to picture coordinate: v · den div num.
    int ToPicture(int v) const { return v * den / num; }
    // Picture coordinate to paint-box coordinate: v · num div den.
    int ToPaintBox(int v) const { return v * num / den; }
    // A picture of `pixels` in one direction is this many paint-box pixels.
    int Zoomed(int pixels) const { return pixels * num / den; }
};

inline constexpr int kMaxZoom = 16;
// Entries of the zoom selector ZoomBox: "16:1" … "1:1" … "1:16".
inline constexpr int kZoomBoxCount = 31;

// One step in: 1:16 → 1:15 … 1:2 → 1:1 → 2:1 … 16:1; 16:1 stays.
Zoom ZoomedIn(Zoom z);
// One step out; 1:16 stays.
Zoom ZoomedOut(Zoom z);
// True for the 31 levels.
bool IsZoomLevel(Zoom z);

// The ZoomBox entry of a zoom: 16 − n for n ≥ 2, d + 14 for d ≥ 2, else 15.
int ZoomBoxIndex(Zoom z);
// The zoom of a ZoomBox entry (ZoomBoxChange): n = 16 − i for i < 16 (else
// 1), d = i − 14 for i ≥ 15 (else 1). Entries outside 0 … 30 give 1:1.
Zoom ZoomFromIndex(int index);
// "N:D", as the caption, ZoomBox and the scripts write it.
std::string ZoomText(Zoom z);
// Reads "N:D"; false for anything that is not one of the 31 levels.
bool ParseZoom(const std::string& text, Zoom& z);

} // namespace tapetra
