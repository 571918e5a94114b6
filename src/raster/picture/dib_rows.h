// Reading rows of a DIB given as bits plus header block, as they arrive in
// transfer calls: any of the 1, 4, 8 and 24 bit layouts, uncompressed.
#pragma once

#include "dib_types.h"

#include <cstdint>

namespace tapetra {

class DibRows {
public:
    // `bits` points at the first stored row; `firstScan` is that row's number
    // counted from the bottom (0 for a whole picture).
    DibRows(const void* bits, const BITMAPINFO* info, int firstScan = 0);

    bool valid() const { return valid_; }
    int width() const { return width_; }
    int height() const { return height_; }
    int bitCount() const { return bits_; }
    int stride() const { return stride_; }
    // The colour table (2^bitCount entries) of 1-, 4- and 8-bit rows.
    const RGBQUAD* colors() const { return colors_; }
    // Number (from the bottom) of the first row handed over.
    int firstScan() const { return firstScan_; }

    // The stored row with number `bottomRow` counted from the bottom; nullptr
    // when it is not among the stored rows (`numScans` of them).
    const std::uint8_t* row(int bottomRow, int numScans) const;

    // Writes the colours of the pixels at `columns[0..count)` of a row as
    // blue, green, red bytes.
    void expand(const std::uint8_t* row, const int* columns, int count, std::uint8_t* bgr) const;

private:
    const std::uint8_t* data_;
    const RGBQUAD* colors_;
    int width_ = 0, height_ = 0, bits_ = 0, stride_ = 0, firstScan_ = 0;
    bool valid_ = false;
};

} // namespace tapetra
