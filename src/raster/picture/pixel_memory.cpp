/*
 * Owns one zeroed pixel buffer, taken from calloc below kHugeThreshold bytes and from an anonymous
 * mmap otherwise. For mapped blocks the constructor maps one extra 2 MiB page, unmaps the
 * unaligned head and tail, and asks for huge pages; mapped_ then tells release() to munmap instead
 * of free. Moves hand over all four fields and leave the source empty, and a failed allocation
 * leaves data() null and size() zero.
 */
#include "pixel_memory.h"

#include <sys/mman.h>

#include <cstdlib>
#include <utility>

namespace tapetra {

namespace {
constexpr std::size_t kHugePage = std::size_t{2} << 20;
}

PixelBlock::PixelBlock(std::size_t size) noexcept
{
    if (size == 0)
        return;
    if (size < kHugeThreshold) {
        data_ = static_cast<std::uint8_t*>(std::calloc(1, size));
        if (data_)
            size_ = size;
        return;
    }
    // Map one huge page more than needed so the block can start on a 2 MiB
    // boundary, then return the unused head and tail to the kernel.
    const std::size_t rounded = (size + kHugePage - 1) / kHugePage * kHugePage;
    // Gives up when rounding up, or adding the extra page, would wrap size_t.
    if (rounded < size || rounded + kHugePage < rounded)
        return;
    const std::size_t span = rounded + kHugePage;
    void* raw = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        return;
    const auto base = reinterpret_cast<std::uintptr_t>(raw);
    // Rounds base up to the next 2 MiB multiple: a base 1 MiB past a boundary gives a head of 1
    // MiB and a tail of 1 MiB.
    const std::uintptr_t aligned = (base + kHugePage - 1) & ~(kHugePage - 1);
    const std::size_t head = aligned - base;
    const std::size_t tail = span - head - rounded;
    if (head)
        munmap(raw, head);
    if (tail)
        munmap(reinterpret_cast<void*>(aligned + rounded), tail);
    mapped_ = reinterpret_cast<void*>(aligned);
    mappedSize_ = rounded;
    madvise(mapped_, mappedSize_, MADV_HUGEPAGE);
    data_ = static_cast<std::uint8_t*>(mapped_);
    // size_ keeps the requested size, while mappedSize_ keeps the rounded length that munmap
    // needs.
    size_ = size;
}

PixelBlock::~PixelBlock() { release(); }

PixelBlock::PixelBlock(PixelBlock&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)),
      mapped_(std::exchange(other.mapped_, nullptr)), mappedSize_(std::exchange(other.mappedSize_, 0))
{
}

PixelBlock& PixelBlock::operator=(PixelBlock&& other) noexcept
{
    if (this != &other) {
        release();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        mapped_ = std::exchange(other.mapped_, nullptr);
        mappedSize_ = std::exchange(other.mappedSize_, 0);
    }
    return *this;
}

void PixelBlock::release() noexcept
{
    if (mapped_)
        munmap(mapped_, mappedSize_);
    else
        std::free(data_);
    data_ = nullptr;
    mapped_ = nullptr;
    size_ = mappedSize_ = 0;
}

} // namespace tapetra
