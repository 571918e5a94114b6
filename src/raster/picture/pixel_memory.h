// Allocation of pixel blocks.
//
// Large blocks are mapped fresh from the kernel at a 2 MiB boundary and marked
// for transparent huge pages: touching fresh memory page by page in 4 KiB
// pages is slower than the pixel work itself, with huge pages it is cheap.
// Fresh memory reads as zero, so every new picture starts black.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace tapetra {

class PixelBlock {
public:
    PixelBlock() = default;
    // Allocates `size` zeroed bytes; data() is nullptr when memory is short.
    explicit PixelBlock(std::size_t size) noexcept;
    ~PixelBlock();
    PixelBlock(PixelBlock&& other) noexcept;
    PixelBlock& operator=(PixelBlock&& other) noexcept;
    PixelBlock(const PixelBlock&) = delete;
    PixelBlock& operator=(const PixelBlock&) = delete;

    std::uint8_t* data() const { return data_; }
    std::size_t size() const { return size_; }
    bool hugePages() const { return mapped_ != nullptr; }

    // Blocks of at least this many bytes are mapped with huge pages.
    static constexpr std::size_t kHugeThreshold = std::size_t{2} << 20;

private:
    void release() noexcept;
    std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
    void* mapped_ = nullptr;      // start of the mapping (large blocks only)
    std::size_t mappedSize_ = 0;
};

} // namespace tapetra
