// Rows of three-byte pixels between the picture's order (blue, green, red)
// and the files' order (red, green, blue): the first and third byte of
// every pixel trade places, in wide vector code.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tapetra::codecs {

// out may equal in (the swap in place), but the two may not overlap otherwise.
void SwapRedBlue(const std::uint8_t* in, std::uint8_t* out, std::size_t pixels);

} // namespace tapetra::codecs
