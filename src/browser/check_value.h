// The check value of a picture file: a 32-bit checksum of its bytes, so that
// a file changed under the same name gets a new thumbnail. It is computed
// while the file is read for decoding, in the one read that the file gets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace tapetra {

// xxHash64 (seed 0) after its published description, computed piece by piece.
class CheckSum {
public:
    CheckSum();
    void Add(const std::uint8_t* data, std::size_t size);
    std::uint64_t Hash64() const;
    // The check value: the 64-bit hash folded to 32 bits, never 0 (0 is what
    // caches that store no checksum hold).
    std::uint32_t Value() const;

private:
    void Stripe(const std::uint8_t* p);
    std::uint64_t lanes_[4];
    std::uint64_t total_ = 0;
    std::uint8_t pending_[32];
    std::size_t pendingSize_ = 0;
};

// Memory for file contents, kept and reused from file to file.
class ReadBuffer {
public:
    // Room for `size` bytes (their content undefined); false when memory is short.
    bool Reserve(std::size_t size);
    std::uint8_t* data() const { return data_.get(); }

private:
    std::unique_ptr<std::uint8_t[]> data_;
    std::size_t capacity_ = 0;
};

struct CheckedFile {
    std::string error; // empty when the whole file was read
    std::size_t size = 0;
    std::uint32_t check = 0;
};

// Reads the whole file into `buffer` in blocks of 64 KB, adding each block to
// the checksum as it arrives. After every block `progress` (when set) gets
// the share read so far in percent, each value once.
CheckedFile ReadFileChecked(const std::string& path, ReadBuffer& buffer, const std::function<void(int)>& progress);

} // namespace tapetra
