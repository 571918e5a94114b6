/*
 * Reads a regular file into memory that the caller provides, using a loop of plain reads into a
 * buffer sized once from fstat. The general overload takes an allocation callback and reports in
 * size the bytes actually read. The vector overload supplies a callback that resizes the vector,
 * turns a thrown bad_alloc into the no-memory error, and trims the vector to the bytes read, or
 * empties it when there is an error.
 */
#include "whole_file.h"

#include "codecs/errors.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>

namespace tapetra {

std::string ReadWholeFile(const std::string& path, const std::function<std::uint8_t*(std::size_t)>& allocate,
                          std::size_t& size, std::size_t limit)
{
    size = 0;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? codecs::kErrNotFound : codecs::kErrCannotRead;
    struct Closer {
        int fd;
        ~Closer() { close(fd); }
    } closer{fd};
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return codecs::kErrCannotRead;
    // An empty file succeeds without calling allocate, so size stays 0 and no memory is requested.
    if (st.st_size == 0)
        return {};
    const auto total = static_cast<std::size_t>(st.st_size);
    if (total > limit)
        return codecs::kErrTooLargeFile;
    std::uint8_t* data = allocate(total);
    if (!data)
        return codecs::kErrNoMemory;
    while (size < total) {
        // A short read simply continues from size; an EINTR repeats the same read.
        const ssize_t n = read(fd, data + size, total - size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return codecs::kErrCannotRead;
        }
        if (n == 0)
            break; // the file became shorter while we read it
        size += static_cast<std::size_t>(n);
    }
    return {};
}

std::string ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::size_t limit)
{
    bytes.clear();
    std::size_t size = 0;
    std::string error;
    try {
        error = ReadWholeFile(
            path,
            [&](std::size_t n) {
                bytes.resize(n);
                return bytes.data();
            },
            size, limit);
    } catch (const std::bad_alloc&) {
        error = codecs::kErrNoMemory;
    }
    bytes.resize(error.empty() ? size : 0);
    return error;
}

} // namespace tapetra
