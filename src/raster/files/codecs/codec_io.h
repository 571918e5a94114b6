// Small tools shared by the format codecs: byte order, size checks, making
// the output picture, progress by rows and buffered file output.
#pragma once

#include "codec.h"
#include "raster/picture/standard_palettes.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace tapetra::codecs {

inline std::uint16_t Le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
inline std::uint32_t Le32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
inline std::uint16_t Be16(const std::uint8_t* p) { return static_cast<std::uint16_t>((p[0] << 8) | p[1]); }
inline std::uint32_t Be32(const std::uint8_t* p)
{
    return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
           (static_cast<std::uint32_t>(p[2]) << 8) | static_cast<std::uint32_t>(p[3]);
}

// Checks a declared picture size before anything is allocated: an empty
// string when width x height is a size a picture can have, else the error.
std::string CheckPictureSize(std::int64_t width, std::int64_t height);

// Makes the output picture (all pixels 0) with `count` colours from `colors`
// (the rest of the table black). False when memory is short.
bool NewPicture(TDib& out, int width, int height, int bits, const Rgb* colors, int count);

// Ends a failed decode: the record holds no picture; returns the text.
std::string Fail(TDib& out, const char* text);

// 2-bit pixels (four to a byte) to 4-bit pixels: entry b holds the two
// output bytes for input byte b, the first in the low 8 bits.
const std::uint16_t* TwoBitToFourBit();

// Eight 1-bit pixels (most significant bit first) to eight 4-bit pixels in
// four bytes, each pixel's bit at the bottom of its nibble; the first output
// byte in the low 8 bits. Shifting an entry left by p puts the bits in plane p.
const std::uint32_t* SpreadBitsToNibbles();

// Clears every bit of each row beyond the last pixel (row padding and the
// unused part of the last byte), so that file padding leaves no trace.
void ClearRowTails(const TDib& dib);

// Progress by rows for pictures large enough to make the user wait; quiet
// for small ones. Reports 0 first, then each new percentage, 100 at done().
class RowProgress {
public:
    RowProgress(const ProgressFn& progress, int rows, std::int64_t pixels);
    void row(int finishedRows)
    {
        if (active_ && finishedRows >= next_)
            step(finishedRows);
    }
    void done();

private:
    void step(int finishedRows);
    const ProgressFn& progress_;
    int rows_;
    bool active_;
    int last_ = 0;
    int next_ = 0;
};

// Pictures with more pixels than this report progress.
inline constexpr std::int64_t kProgressPixels = 2'000'000;

// Buffered output to a file. Every write error is remembered; finish()
// flushes, closes and tells whether everything reached the file.
class FileWriter {
public:
    explicit FileWriter(const std::string& path);
    bool ok() const { return ok_; }
    void put(std::uint8_t b)
    {
        if (used_ == buffer_.size())
            flush();
        buffer_[used_++] = b;
    }
    void write(const void* data, std::size_t size);
    void le16(std::uint32_t v) { put(static_cast<std::uint8_t>(v)); put(static_cast<std::uint8_t>(v >> 8)); }
    void le32(std::uint32_t v) { le16(v & 0xFFFF); le16(v >> 16); }
    void be16(std::uint32_t v) { put(static_cast<std::uint8_t>(v >> 8)); put(static_cast<std::uint8_t>(v)); }
    void be32(std::uint32_t v) { be16(v >> 16); be16(v & 0xFFFF); }
    void bytes(const char* text, std::size_t n) { write(text, n); }
    // Bytes written so far.
    std::uint64_t position() const { return written_ + used_; }
    // Overwrites four bytes at an earlier position (file sizes known only
    // at the end).
    void patchBe32(std::uint64_t at, std::uint32_t v);
    void patchLe32(std::uint64_t at, std::uint32_t v);
    bool finish();

private:
    void flush();
    void patch(std::uint64_t at, const std::uint8_t (&b)[4]);
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, Closer> file_;
    std::vector<std::uint8_t> buffer_;
    std::size_t used_ = 0;
    std::uint64_t written_ = 0;
    bool ok_ = false;
};

// The colours of a palette picture's colour table.
std::vector<Rgb> PictureColors(const TDib& dib);

// Checks that a picture can be written at all (pixels, known depth).
std::string CheckWritable(const TDib& dib);

} // namespace tapetra::codecs
