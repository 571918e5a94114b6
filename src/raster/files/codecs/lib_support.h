// Tools shared by the codecs that sit on the system's image libraries
// (libjpeg, libpng, giflib, libtiff, libopenjp2): size checks before
// allocation, making the output picture, progress by rows, expanding picture
// rows for writers, and checked file output.
#pragma once

#include "codec.h"
#include "raster/picture/standard_palettes.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace tapetra::codecs::lib {

// The most pixels a decoder will allocate for one picture. Normally every
// size up to 32767 x 32767; tools that feed hostile input in bulk (the
// fuzzers) lower it so that a forged header cannot make them allocate
// gigabytes.
void SetDecodePixelLimit(std::uint64_t pixels);
std::uint64_t DecodePixelLimit();

// Checks a size read from a file header before anything is allocated: empty
// when it is a size a picture can have, kErrCorrupt for zero or negative
// sides, kErrTooLarge above 32767 or the pixel limit.
std::string CheckSize(std::int64_t width, std::int64_t height);

// Makes the output picture (all pixels 0) with `count` colours from `colors`;
// the rest of the colour table stays black. Empty text on success, else
// kErrNoMemory (the record then holds no pixels).
std::string NewPicture(TDib& out, int width, int height, int bits, const Rgb* colors = nullptr, int count = 0);

// Pictures with at least this many pixels report progress while they are
// read or written; smaller ones are done before anybody could look.
inline constexpr std::int64_t kProgressPixels = 2'000'000;

// Progress by rows: each new percentage once, 100 at the end.
class RowProgress {
public:
    RowProgress(const ProgressFn& progress, int rows, std::int64_t pixels);
    // `doneRows` rows of `rows` are finished.
    void Rows(std::int64_t doneRows)
    {
        if (active_ && doneRows >= next_)
            Step(doneRows);
    }
    // The same for work that runs in several passes over all rows.
    void Passes(int pass, int passes, std::int64_t doneRows);

private:
    void Step(std::int64_t doneRows);
    const ProgressFn& progress_;
    std::int64_t rows_;
    bool active_;
    int last_ = -1;
    std::int64_t next_ = 0;
};

// Row y (from the top) as blue, green, red bytes, whatever the depth.
void RowToBgr(const TDib& dib, int y, std::uint8_t* bgr);
// Row y as red, green, blue bytes.
void RowToRgb(const TDib& dib, int y, std::uint8_t* rgb);
// Row y of a 1-, 4- or 8-bit picture as one palette index per byte.
void RowToIndices(const TDib& dib, int y, std::uint8_t* indices);
// Row y of a picture with a grey palette as grey levels, one byte per pixel.
void RowToGrey(const TDib& dib, int y, std::uint8_t* grey);

// Colour table entry i of a palette picture as an Rgb.
Rgb PaletteColor(const TDib& dib, int i);

// Composites a colour sample with coverage `alpha` onto white paper.
inline std::uint8_t OnWhite(unsigned value, unsigned alpha)
{
    return static_cast<std::uint8_t>((value * alpha + 255u * (255u - alpha) + 127u) / 255u);
}

// 16-bit sample to 8 bits, rounded.
inline std::uint8_t To8(unsigned v16) { return static_cast<std::uint8_t>((v16 * 255u + 32767u) / 65535u); }

// The error text for a failed write with errno `err`.
const char* WriteErrorText(int err);

// A file opened for writing with stdio. Close() flushes and closes and tells
// whether every byte reached the file; the destructor closes without asking.
class OutFile {
public:
    explicit OutFile(const std::string& path);
    ~OutFile();
    OutFile(const OutFile&) = delete;
    OutFile& operator=(const OutFile&) = delete;

    std::FILE* get() const { return file_; }
    // Error text of the open; empty when the file is open.
    const std::string& openError() const { return openError_; }
    // Empty when all went well, else the error text.
    std::string Close();

private:
    std::FILE* file_ = nullptr;
    std::string openError_;
};

} // namespace tapetra::codecs::lib
