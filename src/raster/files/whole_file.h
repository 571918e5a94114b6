// Reading a whole file into memory with plain reads (a mapping could fault if
// another program shortened the file meanwhile).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace tapetra {

// Reads the regular file `path` into memory that `allocate(size)` provides
// (nullptr: no memory). A file larger than `limit` bytes is refused; a file
// that shrinks while it is read gives what was there (`size` tells).
// Returns an empty string on success, else the German error text.
std::string ReadWholeFile(const std::string& path, const std::function<std::uint8_t*(std::size_t)>& allocate,
                          std::size_t& size, std::size_t limit = std::numeric_limits<std::size_t>::max());

// The same into a vector, which holds exactly the bytes read.
std::string ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes,
                          std::size_t limit = std::numeric_limits<std::size_t>::max());

} // namespace tapetra
