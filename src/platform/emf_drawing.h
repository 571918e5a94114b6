// Vector drawings in the Enhanced Metafile format: the file is checked
// record by record, turned into SVG by libemf2svg and drawn with QtSvg into a
// 24-bit picture on white.
#pragma once

#include "raster/base/progress.h"
#include "raster/picture/tdib.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tapetra {

// The bounds rectangle of the metafile header, inclusive, in device units.
struct EmfBounds {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    std::int64_t Width() const { return std::int64_t{right} - left + 1; }
    std::int64_t Height() const { return std::int64_t{bottom} - top + 1; }
};

// Checks that `data` is a complete metafile: a header record with the
// signature, records that follow each other inside the data, and an end
// record. Returns the length the metafile takes (its header's byte count), or
// 0 with a German reason in *error.
std::size_t CheckEmf(std::span<const std::uint8_t> data, EmfBounds* bounds, std::string* error);

class EmfDrawing {
public:
    // Reads and checks the file. nullopt with a German reason on failure.
    static std::optional<EmfDrawing> Open(const std::string& path, std::string* error = nullptr);
    static std::optional<EmfDrawing> FromBytes(std::vector<std::uint8_t> data, std::string* error = nullptr);

    // Size in pixels from the header's bounds.
    std::int64_t Width() const { return bounds_.Width(); }
    std::int64_t Height() const { return bounds_.Height(); }

    // The drawing stretched over a new 24-bit picture of width x height on a
    // white background. No pixels (Bits == nullptr) when the drawing cannot
    // be converted or memory is short.
    TDib Render(int width, int height, const ProgressFn& progress = {}) const;

    // The drawing as SVG text; nullopt when the converter fails. The
    // converter runs in a child process, so that a metafile that makes it
    // crash or hang costs only that process.
    std::optional<std::string> ToSvg() const;

private:
    std::vector<std::uint8_t> data_;
    EmfBounds bounds_;
};

} // namespace tapetra
