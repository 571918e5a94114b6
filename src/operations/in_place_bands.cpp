/*
 * Plans bands of a 24-bit picture that can be filtered in place in any order: the constructor
 * saves the 2 * reach rows around each inner band boundary before anything is written, and
 * Original serves a band its own rows live from the picture and its neighbours' rows from that
 * save. WidenedRing holds one band's 2 * reach + 1 widened original rows; Start fills them, each
 * Advance replaces one, and Row finds a row by its slot.
 */
#include "in_place_bands.h"

#include <algorithm>
#include <cstring>

namespace tapetra::ops {

void WidenRow(std::uint8_t* dst, const std::uint8_t* src, int width, int reach)
{
    const auto rowBytes = static_cast<std::size_t>(width) * 3;
    std::uint8_t* middle = dst + static_cast<std::size_t>(reach) * 3;
    std::memcpy(middle, src, rowBytes);
    for (int i = 0; i < reach; ++i) {
        std::memcpy(dst + static_cast<std::size_t>(i) * 3, src, 3);
        std::memcpy(middle + rowBytes + static_cast<std::size_t>(i) * 3, src + rowBytes - 3, 3);
    }
}

InPlaceBands::InPlaceBands(const TDib& dib, int reach, int count)
    : dib_(dib), reach_(reach), rows_(DibHeight(dib)), rowBytes_(static_cast<std::size_t>(DibWidth(dib)) * 3)
{
    count = std::clamp(count, 1, std::max(1, rows_));
    bandRows_ = (rows_ + count - 1) / count;
    // Band length is rounded up and the count recomputed, so no band is empty: 10 rows asked for 6
    // bands give bandRows 2 and only 5 bands.
    count_ = (rows_ + bandRows_ - 1) / bandRows_;
    const auto perBoundary = static_cast<std::size_t>(2 * reach_) * rowBytes_;
    saved_.resize(static_cast<std::size_t>(count_ - 1) * perBoundary);
    for (int k = 1; k < count_; ++k) {
        const int boundary = k * bandRows_;
        std::uint8_t* out = saved_.data() + static_cast<std::size_t>(k - 1) * perBoundary;
        for (int i = 0; i < 2 * reach_; ++i) {
            // Where reach exceeds the rows on one side, the clamp repeats the top or bottom row,
            // as the widened rows do.
            const int y = std::clamp(boundary - reach_ + i, 0, rows_ - 1);
            std::memcpy(out + static_cast<std::size_t>(i) * rowBytes_, DibRow(dib_, y), rowBytes_);
        }
    }
}

int InPlaceBands::Begin(int band) const { return band * bandRows_; }

int InPlaceBands::End(int band) const { return std::min(rows_, (band + 1) * bandRows_); }

const std::uint8_t* InPlaceBands::Original(int y, int begin, int end) const
{
    y = std::clamp(y, 0, rows_ - 1);
    if (y >= begin && y < end)
        return DibRow(dib_, y);
    // Rows of a neighbour lie within `reach` of one of the band's boundaries.
    const int boundary = y < begin ? begin : end;
    // After the clamp the top band never looks above row 0 nor the bottom band below rows_, so
    // boundary is an inner one and k runs 1 … count_ - 1.
    const int k = boundary / bandRows_;
    const auto perBoundary = static_cast<std::size_t>(2 * reach_) * rowBytes_;
    const int i = y - (boundary - reach_);
    return saved_.data() + static_cast<std::size_t>(k - 1) * perBoundary + static_cast<std::size_t>(i) * rowBytes_;
}

WidenedRing::WidenedRing(int width, int reach)
    : width_(width), reach_(reach), slots_(2 * reach + 1),
      wideBytes_(static_cast<std::size_t>(width + 2 * reach) * 3),
      rows_(static_cast<std::size_t>(slots_) * wideBytes_)
{
}

void WidenedRing::load(const InPlaceBands& bands, int y)
{
    // Slots by y + reach, which is never negative.
    const int slot = (y + reach_) % slots_;
    WidenRow(rows_.data() + static_cast<std::size_t>(slot) * wideBytes_, bands.Original(y, begin_, end_), width_,
             reach_);
}

void WidenedRing::Start(const InPlaceBands& bands, int begin, int end)
{
    begin_ = begin;
    end_ = end;
    for (int y = begin - reach_; y <= begin + reach_; ++y)
        load(bands, y);
}

void WidenedRing::Advance(const InPlaceBands& bands, int y) { load(bands, y + reach_); }

const std::uint8_t* WidenedRing::Row(int y, int offset) const
{
    const int slot = (y + offset + reach_) % slots_;
    return rows_.data() + static_cast<std::size_t>(slot) * wideBytes_;
}

} // namespace tapetra::ops
