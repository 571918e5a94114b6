/*
 * Hashes file contents piece by piece and reads whole files into a reusable buffer while hashing
 * them. CheckSum holds four 64-bit lanes fed in 32-byte stripes, up to 31 bytes not yet striped,
 * and the total length. Hash64 combines these without changing them, so it can be called at any
 * point. ReadFileChecked sizes the ReadBuffer from fstat, reads 64 KB blocks, feeds each one to
 * CheckSum::Add and reports progress in percent.
 */
#include "check_value.h"

#include "raster/files/codecs/errors.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

namespace tapetra {

namespace {

constexpr std::uint64_t kPrime1 = 0x9E3779B185EBCA87ull;
constexpr std::uint64_t kPrime2 = 0xC2B2AE3D27D4EB4Full;
constexpr std::uint64_t kPrime3 = 0x165667B19E3779F9ull;
constexpr std::uint64_t kPrime4 = 0x85EBCA77C2B2AE63ull;
constexpr std::uint64_t kPrime5 = 0x27D4EB2F165667C5ull;

// n is always between 1 and 63 in this file, where both shifts are defined.
inline std::uint64_t Rotl(std::uint64_t v, int n) { return (v << n) | (v >> (64 - n)); }

inline std::uint64_t Read64(const std::uint8_t* p)
{
    std::uint64_t v;
    std::memcpy(&v, p, 8); // little-endian machines only, as the whole program
    return v;
}

inline std::uint32_t Read32(const std::uint8_t* p)
{
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

inline std::uint64_t Round(std::uint64_t acc, std::uint64_t input)
{
    // Mixes one 64-bit input into a lane: multiply, add, rotate by 31, multiply.
    return Rotl(acc + input * kPrime2, 31) * kPrime1;
}

inline std::uint64_t MergeRound(std::uint64_t acc, std::uint64_t lane)
{
    return (acc ^ Round(0, lane)) * kPrime1 + kPrime4;
}

} // namespace

// Lane seeds for seed 0; the last one is minus kPrime1 modulo 2^64, written as 0 minus it because
// the type is unsigned.
CheckSum::CheckSum() : lanes_{kPrime1 + kPrime2, kPrime2, 0, 0ull - kPrime1}, pending_{} {}

void CheckSum::Stripe(const std::uint8_t* p)
{
    lanes_[0] = Round(lanes_[0], Read64(p));
    lanes_[1] = Round(lanes_[1], Read64(p + 8));
    lanes_[2] = Round(lanes_[2], Read64(p + 16));
    lanes_[3] = Round(lanes_[3], Read64(p + 24));
}

void CheckSum::Add(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return; // also for a null pointer, as an empty file's buffer may be
    total_ += size;
    // Bytes left from an earlier call are topped up to a full stripe first, so stripes follow
    // absolute positions however the calls split the data. With 20 pending and 50 new bytes: 12
    // complete a stripe, the other 38 give one more stripe, and 6 bytes remain pending.
    if (pendingSize_ > 0) {
        const std::size_t take = std::min(size, sizeof pending_ - pendingSize_);
        std::memcpy(pending_ + pendingSize_, data, take);
        pendingSize_ += take;
        data += take;
        size -= take;
        if (pendingSize_ < sizeof pending_)
            return;
        Stripe(pending_);
        pendingSize_ = 0;
    }
    // Four lanes side by side: the processor overlaps their multiplications.
    std::uint64_t a = lanes_[0], b = lanes_[1], c = lanes_[2], d = lanes_[3];
    for (; size >= 32; data += 32, size -= 32) {
        a = Round(a, Read64(data));
        b = Round(b, Read64(data + 8));
        c = Round(c, Read64(data + 16));
        d = Round(d, Read64(data + 24));
    }
    lanes_[0] = a, lanes_[1] = b, lanes_[2] = c, lanes_[3] = d;
    // The remaining 0 to 31 bytes wait in pending_ for the next call or for Hash64.
    std::memcpy(pending_, data, size);
    pendingSize_ = size;
}

std::uint64_t CheckSum::Hash64() const
{
    std::uint64_t h;
    // Inputs under 32 bytes never filled a stripe, so the lanes still hold their seeds and a fixed
    // start value is used instead.
    if (total_ >= 32) {
        h = Rotl(lanes_[0], 1) + Rotl(lanes_[1], 7) + Rotl(lanes_[2], 12) + Rotl(lanes_[3], 18);
        for (const std::uint64_t lane : lanes_)
            h = MergeRound(h, lane);
    } else {
        h = kPrime5; // the lanes never ran
    }
    h += total_;
    const std::uint8_t* p = pending_;
    std::size_t left = pendingSize_;
    // The pending tail is consumed in 8-byte, then 4-byte, then single-byte steps: 13 bytes take
    // one step of 8, one of 4 and one of 1.
    for (; left >= 8; p += 8, left -= 8)
        h = Rotl(h ^ Round(0, Read64(p)), 27) * kPrime1 + kPrime4;
    if (left >= 4) {
        h = Rotl(h ^ (static_cast<std::uint64_t>(Read32(p)) * kPrime1), 23) * kPrime2 + kPrime3;
        p += 4;
        left -= 4;
    }
    for (; left > 0; ++p, --left)
        h = Rotl(h ^ (*p * kPrime5), 11) * kPrime1;
    // Final shifts and multiplications spread every input bit over the whole result.
    h ^= h >> 33;
    h *= kPrime2;
    h ^= h >> 29;
    h *= kPrime3;
    h ^= h >> 32;
    return h;
}

std::uint32_t CheckSum::Value() const
{
    const std::uint64_t h = Hash64();
    const auto v = static_cast<std::uint32_t>(h ^ (h >> 32));
    // 0 becomes 1, so a computed value never equals the 0 that marks a missing checksum.
    return v != 0 ? v : 1;
}

bool ReadBuffer::Reserve(std::size_t size)
{
    // The buffer only grows; a smaller request reuses the memory already there.
    if (size <= capacity_ && data_)
        return true;
    // At least 1 byte is allocated, so an empty file still gets a buffer. If allocation fails, the
    // old memory is released too and capacity_ becomes 0.
    data_.reset(new (std::nothrow) std::uint8_t[size > 0 ? size : 1]);
    capacity_ = data_ ? size : 0;
    return data_ != nullptr;
}

CheckedFile ReadFileChecked(const std::string& path, ReadBuffer& buffer, const std::function<void(int)>& progress)
{
    constexpr std::size_t kBlock = 65536;
    CheckedFile result;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // A missing file, or a path component that is not a folder, maps to not-found; every other
        // open error maps to cannot-read.
        result.error = errno == ENOENT || errno == ENOTDIR ? codecs::kErrNotFound : codecs::kErrCannotRead;
        return result;
    }
    // Closes the descriptor on every return path below.
    struct Closer {
        int fd;
        ~Closer() { close(fd); }
    } closer{fd};
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        result.error = codecs::kErrCannotRead;
        return result;
    }
    // The size at open time fixes how much is read; bytes appended later are not read.
    const auto expected = static_cast<std::size_t>(st.st_size);
    if (!buffer.Reserve(expected)) {
        result.error = codecs::kErrNoMemory;
        return result;
    }
    posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    CheckSum sum;
    int shown = -1;
    while (result.size < expected) {
        const std::size_t want = std::min(kBlock, expected - result.size);
        const ssize_t n = read(fd, buffer.data() + result.size, want);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            result.error = codecs::kErrCannotRead;
            return result;
        }
        if (n == 0)
            break; // the file became shorter while it was read: what is there counts
        sum.Add(buffer.data() + result.size, static_cast<std::size_t>(n));
        result.size += static_cast<std::size_t>(n);
        // Percent of the bytes read so far: 70000 of 200000 gives 35. expected is nonzero here,
        // because an empty file never enters the loop.
        const int percent = static_cast<int>(result.size * 100 / expected);
        if (progress && percent != shown) {
            shown = percent;
            progress(percent);
        }
    }
    // The check covers only the bytes actually read, which matters when the file shrank.
    result.check = sum.Value();
    return result;
}

} // namespace tapetra
