/*
 * Swaps the first and third byte of each three-byte pixel, either in place when in and out are the
 * same pointer or while copying into a separate buffer.
 */
#include "rgb_order.h"

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define TAPETRA_WIDE __attribute__((target_clones("arch=x86-64-v4", "arch=x86-64-v3", "default")))
#else
#define TAPETRA_WIDE
#endif

namespace tapetra::codecs {

TAPETRA_WIDE void SwapRedBlue(const std::uint8_t* in, std::uint8_t* out, std::size_t pixels)
{
    // In place, both bytes are read before either is written; the restrict loop below would alias
    // here.
    if (in == out) {
        for (std::size_t i = 0; i < pixels; ++i) {
            const std::uint8_t a = out[3 * i], c = out[3 * i + 2];
            out[3 * i] = c;
            out[3 * i + 2] = a;
        }
        return;
    }
    const std::uint8_t* __restrict s = in;
    std::uint8_t* __restrict d = out;
    for (std::size_t i = 0; i < pixels; ++i) {
        d[3 * i] = s[3 * i + 2];
        d[3 * i + 1] = s[3 * i + 1];
        d[3 * i + 2] = s[3 * i];
    }
}

} // namespace tapetra::codecs
